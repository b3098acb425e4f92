// Form descriptions carried by the program, found by the form's class name as the resources
// of the class library are ("TFORM1" for TForm1; names compare case-insensitively).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ui {

// The bytes must outlive the registration (they are normally static data of the program).
void RegisterFormResource(std::string name, std::span<const std::uint8_t> stream);
// The stream registered under that name; empty when there is none.
std::span<const std::uint8_t> FindFormResource(std::string_view name);

}  // namespace ui
