// The short string: a length byte and up to 255 characters, held by value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

class ShortString {
 public:
  static constexpr std::size_t kMaxLength = 255;

  constexpr ShortString() = default;
  // Longer input is cut silently to its first 255 characters, as an assignment to the platform's
  // short string does; nothing is raised.
  ShortString(std::string_view text);  // implicit, like the platform's assignment
  ShortString(const char* text) : ShortString(std::string_view(text)) {}
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}

  std::size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  std::string_view View() const { return std::string_view(chars_.data(), length_); }
  std::string Str() const { return std::string(View()); }
  // Equal when the lengths and all characters are equal (case-sensitive).
  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.View() == b.View();
  }

 private:
  std::uint8_t length_ = 0;
  std::array<char, kMaxLength> chars_{};
};

}  // namespace rtl
