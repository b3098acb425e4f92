// Text helpers of the run-time library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// Decimal text: an optional "-", the digits, no leading zeros or separators.
std::string IntToStr(std::int64_t value);

// Names (components, classes, colours, font families, keywords) compare without regard to the
// case of the ASCII letters.
bool SameText(std::string_view a, std::string_view b);
// The order of names under that comparison, for sorted tables of names.
bool TextLess(std::string_view a, std::string_view b);
struct TTextLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return TextLess(a, b); }
};

}  // namespace rtl
