/*
 * Turns text into scaled integers by arithmetic on decimal digits instead of floating point, so no
 * precision is lost before the rounding. Read splits a line into fields and hands each to the
 * private Scale, which collects digits and exponent, multiplies by the divisor, then cuts and
 * rounds at the point. Both forms of Scale overwrite digits_, so two threads must not use one
 * object at once.
 */
#include "monitor/sources/NumberLine.h"

#include <algorithm>
#include <stdexcept>

#include "monitor/sources/TextScan.h"
#include "rtl/Strings.h"
#include "rtl/Utf8.h"

namespace mon {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Exponents beyond this give 0 or no fit whatever the digits; holding them here keeps the
// arithmetic in range.
constexpr long kExponentLimit = 100000;

// The field as it may appear in a message: short, and printable.
std::string Shown(std::string_view field) {
  constexpr std::size_t kShown = 32;
  const std::size_t shown = rtl::PrefixBytes(field, kShown);
  std::string text = rtl::PrintableText(field.substr(0, shown));
  if (shown < field.size()) text += "...";
  return "\"" + text + "\"";
}

}  // namespace

TNumberLine::TNumberLine(std::int32_t divisor, std::size_t max_columns)
    : divisor_(divisor), max_columns_(max_columns) {
  // Scale multiplies in unsigned arithmetic, where a negative divisor would turn into a huge one.
  if (divisor < 1) throw std::invalid_argument("the divisor of a number line must be positive");
}

std::optional<std::int64_t> TNumberLine::Scale(std::string_view field) {
  bool fits = true;
  return Scale(field, fits);
}

// An empty result means a malformed field when fits is true, and a number too large when it is
// false.
std::optional<std::int64_t> TNumberLine::Scale(std::string_view field, bool& fits) {
  fits = true;
  std::size_t i = 0;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  // All digits of the number, without the point: number = digits * 10^exponent.
  digits_.clear();
  long exponent = 0;
  bool any = false;
  // Leading zeros are dropped but still count as digits seen, so "0" is a number and "." is not.
  for (; i < field.size() && IsDigit(field[i]); ++i, any = true)
    if (!digits_.empty() || field[i] != '0') digits_ += field[i];
  if (i < field.size() && field[i] == '.') {
    for (++i; i < field.size() && IsDigit(field[i]); ++i, any = true) {
      if (!digits_.empty() || field[i] != '0') digits_ += field[i];
      // Counts down for a dropped zero too: ".05" becomes the digit 5 with exponent -2.
      --exponent;
    }
  }
  if (!any) return std::nullopt;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    bool down = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) down = field[i++] == '-';
    long power = 0;
    if (i == field.size() || !IsDigit(field[i])) return std::nullopt;
    for (; i < field.size() && IsDigit(field[i]); ++i)
      power = std::min(kExponentLimit, power * 10 + (field[i] - '0'));
    exponent += down ? -power : power;
  }
  if (i != field.size()) return std::nullopt;
  if (digits_.empty()) return 0;

  // Multiply the digits by the divisor, from the last digit up, in place.
  std::uint64_t carry = 0;
  for (auto it = digits_.rbegin(); it != digits_.rend(); ++it) {
    std::uint64_t product = static_cast<std::uint64_t>(*it - '0') * divisor_ + carry;
    *it = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  for (; carry != 0; carry /= 10)
    digits_.insert(digits_.begin(), static_cast<char>('0' + carry % 10));

  // The digits before the point form the integer; the first one after it decides the rounding.
  long whole = static_cast<long>(digits_.size()) + exponent;
  // The field is known to be a number from here on, so an empty result now means too large.
  fits = false;
  if (whole > 19) return std::nullopt;  // at least 10^19, beyond any 64-bit value
  std::uint64_t magnitude = 0;
  // Places past the last digit are zeros. With divisor 10, "12.34" is now 12340 with exponent -2,
  // so 5 - 2 = 3 digits are whole: 123, and the 4 after them rounds down.
  for (long d = 0; d < whole; ++d) {
    std::uint64_t digit = d < static_cast<long>(digits_.size()) ? digits_[d] - '0' : 0;
    if (magnitude > (UINT64_MAX - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // A negative whole means a value below 0.1, which is 0 without a look at its digits.
  if (whole >= 0 && whole < static_cast<long>(digits_.size())) {
    char first = digits_[whole];
    bool beyond = digits_.find_first_not_of('0', whole + 1) != std::string::npos;
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.51 gives 3.
    if (first > '5' || (first == '5' && (beyond || magnitude % 2 == 1))) ++magnitude;
  }
  std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0);
  if (magnitude > limit) return std::nullopt;
  fits = true;
  if (!negative) return static_cast<std::int64_t>(magnitude);
  // The lowest 64-bit value has no positive counterpart, so negation cannot produce it.
  return magnitude == limit ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
}

std::optional<std::string> TNumberLine::Read(std::string_view line,
                                             std::vector<std::int64_t>& values) {
  values.clear();
  for (std::string_view field = NextField(line); !field.empty(); field = NextField(line)) {
    // Tested before the field is parsed, so a word beyond the last column is reported as a column
    // too many.
    if (values.size() == max_columns_)
      return "more than " + std::to_string(max_columns_) + " columns";
    bool fits = true;
    std::optional<std::int64_t> value = Scale(field, fits);
    if (!value) return (fits ? "not a number: " : "out of range: ") + Shown(field);
    values.push_back(*value);
  }
  return std::nullopt;
}

}  // namespace mon
