// Lines of numbers read strictly and scaled exactly by a divisor.
#include <gtest/gtest.h>

#include <string>

#include "monitor/sources/NumberLine.h"

namespace {

// The divisor multiplies the field: 12.345 by 1024 is 12641.28, so 12641. The result must fit
// int64 after scaling: 4294967296 x 2147483647 is 2^63 - 2^32 and fits, while 4294967300 adds
// 8589934588 more and gives nothing.
TEST(NumberLine, ScalesEachNumberExactlyAndRoundsHalvesToEven) {
  struct TCase {
    std::string field;
    std::int32_t divisor;
    std::optional<std::int64_t> value;
  };
  const TCase cases[] = {
      {"12", 10, 120},
      {"12.34", 10, 123},
      {"12.35", 10, 124},  // a half: to the even
      {"12.25", 10, 122},
      {"-12.35", 10, -124},
      {"+5", 1, 5},
      {".5", 1, 0},
      {"1.5", 1, 2},
      {"2.5", 1, 2},
      {"5.", 1, 5},
      {"007", 1, 7},
      {"-0", 1, 0},
      {"0.045", 1000, 45},
      {"12.345", 1024, 12641},
      {"1e3", 10, 10000},
      {"2.5E-2", 1000, 25},
      {"2.5e+2", 1, 250},
      {"1e-400", 1, 0},
      {"0.000000000000000000000000000000001e33", 1, 1},
      // Digits far beyond any double's still decide a rounding.
      {"0.50000000000000000000000000000000000001", 1, 1},
      {"2.49999999999999999999999999999999999999", 1, 2},
      {"9223372036854775807", 1, INT64_MAX},
      {"-9223372036854775808", 1, INT64_MIN},
      {"922337203685477580.7", 10, INT64_MAX},
      {"9223372036854775808", 1, std::nullopt},
      {"922337203685477580.8", 10, std::nullopt},
      {"1e400", 1, std::nullopt},
      {"1e19", 1, std::nullopt},
      {"4294967296", 2147483647, 9223372032559808512},
      {"4294967300", 2147483647, std::nullopt},
  };
  for (const TCase& c : cases) {
    // A line object per case, since the divisor is fixed when it is built.
    mon::TNumberLine line(c.divisor, 64);
    EXPECT_EQ(line.Scale(c.field), c.value) << c.field << " x " << c.divisor;
  }
}

// The mantissa and a begun exponent each need a digit, and the field has to be used up to its end,
// so "1e", "12a" and "1 " are refused instead of read as far as they go.
TEST(NumberLine, RefusesWhatIsNotANumber) {
  mon::TNumberLine line(10, 64);
  for (std::string field : {"", "-", "+", ".", "-.", "e5", "1e", "1e+", "0x10", "1,5", "nan", "inf",
                            "12a", "1..2", "1e5.5", "--1", "1 ", "\xd9\xa1"})
    EXPECT_EQ(line.Scale(field), std::nullopt) << field;
}

TEST(NumberLine, ReadsALineOrSaysWhyNot) {
  struct TCase {
    std::string text;
    std::vector<std::int64_t> values;
    std::optional<std::string> problem;
  };
  // 65 columns, one more than the 64 the line below accepts.
  const std::string many = [] {
    std::string s;
    for (int i = 0; i < 65; ++i) s += "1 ";
    return s;
  }();
  const TCase cases[] = {
      {"1 2 3", {10, 20, 30}, std::nullopt},
      {"  4\t-0.55  ", {40, -6}, std::nullopt},
      {"", {}, std::nullopt},
      {" \t ", {}, std::nullopt},
      {"1 abc 3", {}, "not a number: \"abc\""},
      {"64 bytes from host: icmp_seq=1", {}, "not a number: \"bytes\""},
      {"1 99999999999999999999", {}, "out of range: \"99999999999999999999\""},
      // Bytes of the stream reach a terminal only as codes: an escape sequence does nothing.
      {"\x1b]0;owned\x07", {}, "not a number: \"\\x1b]0;owned\\x07\""},
      {std::string(40, 'x'), {}, "not a number: \"" + std::string(32, 'x') + "...\""},
      {many, {}, "more than 64 columns"},
  };
  // One object reads each text in turn, so anything left over from an earlier line would show in a
  // later case.
  mon::TNumberLine line(10, 64);
  for (const TCase& c : cases) {
    // Starts out filled, so that a good line has to replace old values and not add to them; a
    // blank line must leave none. After a problem the values are not looked at.
    std::vector<std::int64_t> values = {999};
    std::optional<std::string> problem = line.Read(c.text, values);
    EXPECT_EQ(problem, c.problem) << c.text;
    if (!c.problem) {
      EXPECT_EQ(values, c.values) << c.text;
    }
  }
}

}  // namespace
