// TNumberLine: a line of decimal numbers separated by blanks, read strictly into integers
// scaled by a divisor: with divisor 10, "12.34 -5 1e3" gives 123, -50 and 10000.
//
// A number is an optional sign, digits with an optional point ("12", "12.5", ".5", "5."), and
// an optional exponent ("1e3", "2.5E-2"). It is scaled exactly and rounded to the nearest
// integer, a half to the even one, as a graph rounds its value text. Anything else in the line
// (a word, a unit, "nan", "0x10", "1,5", a number whose scaled value does not fit in 64 bits)
// makes the whole line not numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mon {

class TNumberLine {
 public:
  // `divisor` from 1 to 2^31 - 1; at most `max_columns` numbers in a line.
  TNumberLine(std::int32_t divisor, std::size_t max_columns);

  std::int32_t Divisor() const { return divisor_; }

  // Reads `line` (without its line end) into `values`. Returns nothing when it is numbers (or
  // blank: no values), otherwise why not ("not a number: \"abc\"", "more than 64 columns").
  std::optional<std::string> Read(std::string_view line, std::vector<std::int64_t>& values);
  // The scaled value of one number, or nothing when `field` is not one or does not fit.
  std::optional<std::int64_t> Scale(std::string_view field);

 private:
  // As the public Scale; `fits` is false when the field is a number too large.
  std::optional<std::int64_t> Scale(std::string_view field, bool& fits);

  std::int32_t divisor_;
  std::size_t max_columns_;
  std::string digits_;  // scratch: the digits of the number times the divisor
};

}  // namespace mon
