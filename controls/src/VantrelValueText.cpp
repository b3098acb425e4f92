#include <string>

#include "ctl/ValueText.h"
#include "rtl/Numbers.h"
#include "rtl/Strings.h"

namespace ctl {

std::string FixedPointText(std::int64_t value, std::int32_t divisor) {
  // Both conversions are exact; a double quotient would lose the last digit for |value| >= 2^47.
  const rtl::Extended quotient =
      rtl::Divide(static_cast<rtl::Extended>(value), static_cast<rtl::Extended>(divisor));
  const rtl::Extended tenfold = quotient * rtl::kTen;
  std::string text = rtl::IntToStr(rtl::Round(tenfold));
  text.insert(text.size() - 1, ".");
  if (text.size() == 2 || (text.size() == 3 && text[0] == '-')) text.insert(text.size() - 2, "0");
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
