/// @file
/// The short string: up to 255 characters, held by value without taking memory of its own.
/// Its text is UTF-8, like every text; the limit counts characters, not bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

/// A text of up to 255 characters, kept in the object itself, as the graph's AfterString is.
class ShortString {
 public:
  static constexpr std::size_t kMaxLength = 255;  ///< In characters.
  /// Room for 255 characters of the longest UTF-8 form, four bytes each.
  static constexpr std::size_t kMaxBytes = 4 * kMaxLength;

  constexpr ShortString() = default;
  /// Longer input is cut silently after its 255th character, as an assignment to the platform's
  /// short string does; the cut never splits a character, and nothing is raised.
  ShortString(std::string_view text);  ///< Implicit, like the platform's assignment.
  /// The same for a C string (not null).
  ShortString(const char* text) : ShortString(std::string_view(text)) {}
  /// The same for a std::string.
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}

  /// Characters, as rtl::CodePointCount counts them.
  std::size_t Length() const { return length_; }
  /// No character.
  bool Empty() const { return length_ == 0; }
  /// The UTF-8 bytes.
  std::string_view View() const { return std::string_view(bytes_.data(), size_); }
  /// The UTF-8 bytes as a std::string.
  std::string Str() const { return std::string(View()); }
  /// Equal when the lengths and all characters are equal (case-sensitive).
  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.View() == b.View();
  }

 private:
  std::uint16_t size_ = 0;
  std::uint8_t length_ = 0;
  std::array<char, kMaxBytes> bytes_{};
};

}  // namespace rtl
