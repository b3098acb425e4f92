/// @file
/// Form descriptions carried by the program, found by the form's class name as the resources
/// of the class library are ("TFORM1" for TForm1; names compare case-insensitively).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ui {

/// The bytes must outlive the registration (they are normally static data of the program).
void RegisterFormResource(std::string name, std::span<const std::uint8_t> stream);
/// A form description in the text form, as the program holds it (a string literal): the form
/// loader reads a resource that does not begin with the binary stream's signature as text.
void RegisterFormResource(std::string name, std::string_view text);
/// The stream registered under that name; empty when there is none.
std::span<const std::uint8_t> FindFormResource(std::string_view name);

}  // namespace ui
