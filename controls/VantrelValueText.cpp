#include <string>
#include <string_view>

#include "ctl/ValueText.h"
#include "rtl/Numbers.h"
#include "rtl/Strings.h"

namespace ctl {

std::string FixedPointText(std::int64_t value, std::int32_t divisor) {
  // Both conversions are exact; a double quotient would lose the last digit for |value| >= 2^47.
  const rtl::Extended quotient =
      rtl::Divide(static_cast<rtl::Extended>(value), static_cast<rtl::Extended>(divisor));
  const rtl::Extended tenfold = quotient * rtl::kTen;
  const std::string digits = rtl::IntToStr(rtl::Round(tenfold));
  // A point in front of the last digit, and a "0" in front of the point when nothing else
  // would stand there: 1234 -> "123.4", 5 -> "0.5", -5 -> "-0.5".
  const bool negative = digits.front() == '-';
  const std::string_view magnitude = std::string_view(digits).substr(negative ? 1 : 0);
  std::string text = negative ? "-" : "";
  if (magnitude.size() == 1)
    text += '0';
  else
    text += magnitude.substr(0, magnitude.size() - 1);
  text += '.';
  text += magnitude.back();
  return text;
}

std::string BarValueText(std::int64_t value, std::int32_t divisor, bool disp_after,
                         const rtl::ShortString& after_string) {
  // The integer form goes through the same 32-bit rounding, so its range is the same.
  std::string text = divisor == 1 ? rtl::IntToStr(rtl::Round(static_cast<rtl::Extended>(value)))
                                  : FixedPointText(value, divisor);
  if (disp_after) {
    const std::string_view after = after_string.View();
    if (!after.empty() && after.front() != ' ') text += ' ';
    text += after;
  }
  return text;
}

std::string LabelsValueText(std::int64_t value, std::int32_t divisor) {
  return FixedPointText(value, divisor);
}

}  // namespace ctl
