/*
 * Checks how a stored value and a divisor become the caption text. A table runs the same numbers
 * through the bar and the labels formats, further tests cover the range limits and the appended
 * unit, and the last ones ask a real graph for the text of its newest shown entry. The formats
 * differ at divisor 1, where bars print the whole number and labels keep one decimal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "VantrelFixture.h"
#include "ctl/ValueText.h"
#include "rtl/Exceptions.h"

namespace {

struct TextCase {
  std::int64_t value;
  std::int32_t divisor;
  const char* bar;
  const char* labels;  // null: out of range
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.value << " / " << c.divisor;
}

class ValueTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueTexts, BothViews) {
  const TextCase& c = GetParam();
  // The flag is false, so the unit passed beside it must not appear in the text.
  EXPECT_EQ(ctl::BarValueText(c.value, c.divisor, false, "unused"), c.bar);
  if (c.labels != nullptr) {
    EXPECT_EQ(ctl::LabelsValueText(c.value, c.divisor), c.labels);
  } else {
    EXPECT_THROW(ctl::LabelsValueText(c.value, c.divisor), rtl::EInvalidOp);
  }
}

// Ties go to the even tenth: 25 / 100 is 2.5 tenths and gives 0.2, while 15 / 100 is 1.5 tenths
// and gives 0.2 as well. A result that rounds to zero loses its minus sign, as -5 / 100 shows.
INSTANTIATE_TEST_SUITE_P(
    Rows, ValueTexts,
    ::testing::Values(TextCase{0, 100, "0.0", "0.0"}, TextCase{5, 100, "0.0", "0.0"},
                      TextCase{15, 100, "0.2", "0.2"}, TextCase{25, 100, "0.2", "0.2"},
                      TextCase{50, 100, "0.5", "0.5"}, TextCase{-5, 100, "0.0", "0.0"},
                      TextCase{-15, 100, "-0.2", "-0.2"}, TextCase{-50, 100, "-0.5", "-0.5"},
                      TextCase{99, 100, "1.0", "1.0"}, TextCase{985, 100, "9.8", "9.8"},
                      TextCase{995, 100, "10.0", "10.0"}, TextCase{12345, 100, "123.4", "123.4"},
                      TextCase{-12345, 100, "-123.4", "-123.4"}, TextCase{2, 3, "0.7", "0.7"},
                      TextCase{7, -10, "-0.7", "-0.7"}, TextCase{-7, -10, "0.7", "0.7"},
                      TextCase{5, 1, "5", "5.0"}, TextCase{-5, 1, "-5", "-5.0"},
                      TextCase{0, 1, "0", "0.0"}, TextCase{2147483647, 1, "2147483647", nullptr},
                      TextCase{-2147483648LL, 1, "-2147483648", nullptr},
                      // Needs more than double precision: a double quotient gives "...49.2".
                      TextCase{26382217205268806LL, 512073726, "51520349.3", "51520349.3"},
                      TextCase{1234, 100, "12.3", "12.3"}, TextCase{-12, 10, "-1.2", "-1.2"}));

// The bar text at divisor 1 is limited to the signed 32-bit range. The one-decimal text needs its
// tenths in that range, so its limit is ten times lower: 214748364 gives 2147483640 tenths and
// still fits.
TEST(ValueText, OutOfRangeNumbersRaiseInvalidOp) {
  EXPECT_THROW(ctl::BarValueText(2147483648LL, 1, false, ""), rtl::EInvalidOp);
  EXPECT_THROW(ctl::BarValueText(-2147483649LL, 1, true, "x"), rtl::EInvalidOp);
  EXPECT_THROW(ctl::FixedPointText(214748365, 1), rtl::EInvalidOp);  // R = 2147483650
  EXPECT_EQ(ctl::FixedPointText(214748364, 1), "214748364.0");
  EXPECT_THROW(ctl::FixedPointText(INT64_MAX, 2), rtl::EInvalidOp);
}

// Exactly one space separates number and unit: it is added before "%", not doubled before " mV",
// and left out when the unit is empty.
TEST(ValueText, AfterStringInTheBarView) {
  EXPECT_EQ(ctl::BarValueText(50, 100, true, "AfterString"), "0.5 AfterString");
  EXPECT_EQ(ctl::BarValueText(50, 100, true, ""), "0.5");
  EXPECT_EQ(ctl::BarValueText(50, 100, true, " mV"), "0.5 mV");
  EXPECT_EQ(ctl::BarValueText(50, 100, false, "AfterString"), "0.5");
  EXPECT_EQ(ctl::BarValueText(-5, 1, true, "%"), "-5 %");
}

class GraphValueText : public vantrel_test::GraphTest {};

// The text is worked out on each request, so a changed divisor shows at once for a value stored
// earlier.
TEST_F(GraphValueText, NewestShownEntryInEachView) {
  graph->SetDivisor(100);
  graph->SetAfterString("AfterString");
  graph->AddValue(1234);
  EXPECT_EQ(graph->ValueText(ctl::vsGraph), "12.3 AfterString");
  EXPECT_EQ(graph->ValueText(ctl::vsLabels), "12.3") << "labels never append the unit";
  graph->SetDivisor(1);
  EXPECT_EQ(graph->ValueText(ctl::vsGraph), "1234 AfterString");
  EXPECT_EQ(graph->ValueText(ctl::vsLabels), "1234.0");
  graph->SetDivisor(0);
  EXPECT_EQ(graph->ValueText(ctl::vsGraph), std::nullopt);
  EXPECT_EQ(graph->ValueText(ctl::vsLabels), std::nullopt);
}

TEST_F(GraphValueText, DivisorZeroDoesNotReadTheValue) {
  // Must come before AddValue, which draws at once and would need a caption for a number that has
  // none.
  graph->SetDivisor(0);
  graph->AddValue(INT64_MAX);  // would be out of range for any text
  EXPECT_EQ(graph->ValueText(ctl::vsGraph), std::nullopt);
  // Only requests a repaint, so the error first appears when the text is asked for.
  graph->SetDivisor(1);
  EXPECT_THROW(graph->ValueText(ctl::vsGraph), rtl::EInvalidOp);
}

}  // namespace
