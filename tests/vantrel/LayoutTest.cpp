/*
 * Checks how a graph turns its size, bevel, bar spacing and value limits into a layout: the rows
 * per value, the row of the zero level, the inner rectangle and the number of bars that fit. A
 * table of setups runs through one parameterised test, and single tests take the edges of the
 * arithmetic. Setters for limits, bevel and spacing work the layout out at once and can throw from
 * it, while a new width or height waits for the next drawing. Results are stored one after
 * another, so the failure tests can tell which were replaced and which were kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "VantrelFixture.h"
#include "VantrelProbe.h"
#include "rtl/Exceptions.h"
#include "rtl/Real48.h"

namespace {

using ctl::TVantrel;
using rtl::Extended;
using vantrel_test::GraphTest;

// One setup and the layout it must give. With rows as the height inside the bevel, the scale is
// rows / (value_max - value_min + 1), and the zero level is scale × (value_max + 1), less 1
// without a bevel. For the defaults that is 63 / 121 × 101 = 52.59.
struct LayoutCase {
  const char* what;
  int width, height;
  ui::TPanelBevel bevel;
  int value_min, value_max, between_space;
  double scale, zero_pos;  // decimal approximations of the held values
  double tolerance;        // of the scale; ten times more for the zero level
  // The zero level rounded to a whole row. It may lie outside the control: upside-down limits give
  // -64.
  int zero_line;
  // Right and bottom are exclusive and are not clamped: width 0 with a bevel ends at -1.
  ui::TRect inner;
  // Inner width / between_space in whole numbers, so 86 / 3 gives 28; a negative inner width gives
  // a negative count.
  int values_count;
  // Differs from width where the limit of 1000 spacings has narrowed the graph.
  int final_width;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its text instead
// of dumping the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.what;
}

class LayoutRows : public GraphTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutRows, GivesTheRowsResults) {
  const LayoutCase& c = GetParam();
  graph->SetBounds(0, 0, c.width, c.height);
  graph->SetBevel(c.bevel);
  graph->SetBetweenSpace(static_cast<std::uint8_t>(c.between_space));
  graph->SetValueMax(c.value_max);
  graph->SetValueMin(c.value_min);
  // A new size alone reaches the layout only with a drawing, so draw before reading it.
  DrawNow();

  const ctl::TVantrelLayout l = graph->Layout();
  EXPECT_NEAR(static_cast<double>(l.Scale), c.scale, c.tolerance) << c.what;
  // The zero level is the scale times as much as 101 in these rows, which magnifies an error in
  // the scale, hence the wider margin.
  EXPECT_NEAR(static_cast<double>(l.ZeroPos), c.zero_pos, c.tolerance * 100) << c.what;
  // Both are held to 40 bits.
  EXPECT_EQ(rtl::Real48(l.Scale).Value(), l.Scale);
  // Checked apart from the scale because the product of a 40-bit scale and a whole number can need
  // more than 40 bits, so it has to be rounded again.
  EXPECT_EQ(rtl::Real48(l.ZeroPos).Value(), l.ZeroPos);
  EXPECT_EQ(l.ZeroLine, c.zero_line) << c.what;
  EXPECT_EQ(l.InnerRect, c.inner) << c.what;
  EXPECT_EQ(l.ValuesCount, c.values_count) << c.what;
  EXPECT_EQ(graph->ValuesCount(), c.values_count);
  EXPECT_EQ(graph->Width(), c.final_width) << c.what;
}

constexpr double kS121 = 0.520661157024733;  // 63 / 121 as held
// Near 0.5 a 40-bit value can be up to about 4.5e-13 off the exact quotient. This margin is finer
// than that, so a row using it must give the held decimals, not a quotient such as 63.0 / 121.
constexpr double kTight = 1e-14;             // the decimals given are those of the held values
constexpr double kLoose = 1e-11;             // derived from the exact quotient
// The width limit goes by the whole width / between_space, bevel or not: 3002 / 3 is 1000 and
// stays, while 3003 / 3 is 1001 and makes the width 1000 / 3 = 333. The count then comes from the
// new inner width, 333 / 3 = 111 plain and 331 / 3 = 110 bevelled. Rows with a tolerance of 0 have
// whole results that 40 bits hold exactly.
INSTANTIATE_TEST_SUITE_P(
    Rows, LayoutRows,
    ::testing::Values(
        LayoutCase{"defaults",
                   88,
                   65,
                   ui::bvRaised,
                   -20,
                   100,
                   3,
                   kS121,
                   52.586776859476,
                   kTight,
                   53,
                   {1, 1, 87, 64},
                   28,
                   88},
        LayoutCase{"Vantrel1",
                   169,
                   65,
                   ui::bvRaised,
                   -100,
                   100,
                   3,
                   0.313432835821004,
                   31.656716417929,
                   kTight,
                   32,
                   {1, 1, 168, 64},
                   55,
                   169},
        LayoutCase{"Vantrel2",
                   57,
                   41,
                   ui::bvNone,
                   -20,
                   100,
                   3,
                   0.338842975206717,
                   33.223140495887,
                   kTight,
                   33,
                   {0, 0, 57, 41},
                   19,
                   57},
        LayoutCase{"Vantrel3",
                   88,
                   65,
                   ui::bvLowered,
                   -20,
                   100,
                   3,
                   kS121,
                   52.586776859476,
                   kTight,
                   53,
                   {1, 1, 87, 64},
                   28,
                   88},
        LayoutCase{"3002 stays, plain",
                   3002,
                   65,
                   ui::bvNone,
                   -20,
                   100,
                   3,
                   65.0 / 121,
                   65.0 / 121 * 101 - 1,
                   kLoose,
                   53,
                   {0, 0, 3002, 65},
                   1000,
                   3002},
        LayoutCase{"3002 stays, bevelled",
                   3002,
                   65,
                   ui::bvRaised,
                   -20,
                   100,
                   3,
                   kS121,
                   52.586776859476,
                   kTight,
                   53,
                   {1, 1, 3001, 64},
                   1000,
                   3002},
        LayoutCase{"3003 becomes 333, plain",
                   3003,
                   65,
                   ui::bvNone,
                   -20,
                   100,
                   3,
                   65.0 / 121,
                   65.0 / 121 * 101 - 1,
                   kLoose,
                   53,
                   {0, 0, 333, 65},
                   111,
                   333},
        LayoutCase{"3003 becomes 333, bevelled",
                   3003,
                   65,
                   ui::bvRaised,
                   -20,
                   100,
                   3,
                   kS121,
                   52.586776859476,
                   kTight,
                   53,
                   {1, 1, 332, 64},
                   110,
                   333},
        LayoutCase{"1001 by 1, plain",
                   1001,
                   65,
                   ui::bvNone,
                   -20,
                   100,
                   1,
                   65.0 / 121,
                   65.0 / 121 * 101 - 1,
                   kLoose,
                   53,
                   {0, 0, 1000, 65},
                   1000,
                   1000},
        LayoutCase{"1001 by 1, bevelled",
                   1001,
                   65,
                   ui::bvRaised,
                   -20,
                   100,
                   1,
                   kS121,
                   52.586776859476,
                   kTight,
                   53,
                   {1, 1, 999, 64},
                   998,
                   1000},
        LayoutCase{
            "one value", 88, 65, ui::bvRaised, 0, 0, 3, 63, 63, 0, 63, {1, 1, 87, 64}, 28, 88},
        LayoutCase{"one row per value",
                   88,
                   101,
                   ui::bvNone,
                   0,
                   100,
                   3,
                   1,
                   100,
                   0,
                   100,
                   {0, 0, 88, 101},
                   29,
                   88},
        LayoutCase{"width 4, bevelled",
                   4,
                   65,
                   ui::bvRaised,
                   -20,
                   100,
                   3,
                   kS121,
                   52.586776859476,
                   kTight,
                   53,
                   {1, 1, 3, 64},
                   0,
                   4},
        LayoutCase{"width 4, plain",
                   4,
                   65,
                   ui::bvNone,
                   -20,
                   100,
                   3,
                   65.0 / 121,
                   65.0 / 121 * 101 - 1,
                   kLoose,
                   53,
                   {0, 0, 4, 65},
                   1,
                   4},
        LayoutCase{"width 0 by 1, bevelled",
                   0,
                   65,
                   ui::bvRaised,
                   -20,
                   100,
                   1,
                   kS121,
                   52.586776859476,
                   kTight,
                   53,
                   {1, 1, -1, 64},
                   -2,
                   0},
        LayoutCase{"upside down",
                   88,
                   65,
                   ui::bvRaised,
                   200,
                   100,
                   3,
                   -63.0 / 99,
                   -63.0 / 99 * 101,
                   kLoose,
                   -64,
                   {1, 1, 87, 64},
                   28,
                   88}));

// 63 rows over 22 values have no finite binary quotient, and the held scale falls just below the
// exact one. Times 11 it gives 31.499999999996, which rounds to 31, so working in double would
// move this bar by a row.
TEST_F(GraphTest, FortyBitScaleDecidesARowThatDoubleWouldNot) {
  graph->SetBounds(0, 0, 88, 65);
  graph->SetValueMin(0);
  graph->SetValueMax(21);
  const ctl::TVantrelLayout l = graph->Layout();
  EXPECT_NEAR(static_cast<double>(l.Scale), 2.863636363636033, 1e-15);
  EXPECT_LT(l.Scale, Extended{63} / 22);
  EXPECT_EQ(l.ZeroLine, 63);
  // The bar row of the value 10: scale × (ValueMax − 10).
  EXPECT_EQ(rtl::Round(l.Scale * 11), 31);
  EXPECT_EQ(63.0 / 22 * 11, 31.5);  // a double scale lands on the half ...
  EXPECT_EQ(rtl::Round(static_cast<Extended>(63.0 / 22 * 11)), 32);  // ... and rounds to 32
}

// Raised and lowered both take one pixel from each side. Without a bevel the full 88 pixels count,
// and 88 / 3 gives 29 bars instead of 28.
TEST_F(GraphTest, BevelOnlyMattersAgainstNone) {
  const ctl::TVantrelLayout raised = graph->Layout();
  graph->SetBevel(ui::bvLowered);
  const ctl::TVantrelLayout lowered = graph->Layout();
  EXPECT_EQ(raised.Scale, lowered.Scale);
  EXPECT_EQ(raised.ZeroPos, lowered.ZeroPos);
  EXPECT_EQ(raised.InnerRect, lowered.InnerRect);
  EXPECT_EQ(raised.ValuesCount, lowered.ValuesCount);
  graph->SetBevel(ui::bvNone);
  EXPECT_EQ(graph->ValuesCount(), 29);
}

TEST_F(GraphTest, WrappedLimitsDoNotFail) {
  // ValueMax + 1 wraps to -2^31: the zero level lies far above the control.
  graph->SetValueMax(std::numeric_limits<std::int32_t>::max());
  // The range itself is an ordinary 121 values, so the scale is that of the defaults; only the
  // zero level, about 0.52 × -2^31, is extreme.
  graph->SetValueMin(std::numeric_limits<std::int32_t>::max() - 120);
  EXPECT_NEAR(static_cast<double>(graph->Layout().Scale), 0.520661157024733, 1e-15);
  EXPECT_LT(graph->Layout().ZeroLine, -1000000000);
}

// With ValueMax at 100, a minimum of 101 makes the range 100 - 101 + 1 = 0. The setter stores its
// value before the layout is worked out, and the division fails before any layout result is
// replaced.
TEST_F(GraphTest, EmptyRangeRaisesDivisionByZeroAndKeepsTheLayout) {
  const ctl::TVantrelLayout before = graph->Layout();
  try {
    graph->SetValueMin(101);
    FAIL() << "no error";
  } catch (const rtl::EZeroDivide& e) {
    EXPECT_EQ(e.Message(), "Floating point division by zero");
  }
  EXPECT_EQ(graph->ValueMin(), 101) << "the new value stays stored";
  EXPECT_EQ(graph->Layout().Scale, before.Scale);
  EXPECT_EQ(graph->Layout().ZeroLine, before.ZeroLine);
  EXPECT_EQ(graph->ValuesCount(), before.ValuesCount);
  EXPECT_EQ(Invalidations(), 0) << "a failed setter requests no repaint";
}

// 2^31 - 1 + 2^31 + 1 is 2^32, which wraps to 0 in 32 bits. The first setter does not throw,
// because its range wraps to a value other than 0.
TEST_F(GraphTest, FullRangeWrapsToAnEmptyOne) {
  graph->SetValueMin(std::numeric_limits<std::int32_t>::min());
  EXPECT_THROW(graph->SetValueMax(std::numeric_limits<std::int32_t>::max()), rtl::EZeroDivide);
}

// 0 / 0 is an invalid operation, while a nonzero number of rows over 0 is a division by zero, so
// the error's type depends on the height and the bevel.
TEST_F(GraphTest, EmptyRangeWithoutRowsIsAnInvalidOperation) {
  graph->SetHeight(2);  // bevelled: no rows inside
  EXPECT_THROW(graph->SetValueMin(101), rtl::EInvalidOp);
  EXPECT_THROW(graph->SetBevel(ui::bvNone), rtl::EZeroDivide);  // now 2 rows over 0 values
  EXPECT_EQ(graph->Bevel(), ui::bvNone);
}

// 3003 / 2 is 1501 spacings, over the limit of 1000, so the width becomes 1000 / 2 = 500 before
// the scale is divided. The count belongs to a later step and keeps its 28.
TEST_F(GraphTest, WidthLimitTakesEffectBeforeTheRangeFails) {
  EXPECT_THROW(graph->SetValueMin(101), rtl::EZeroDivide);
  graph->SetWidth(3003);
  EXPECT_THROW(graph->SetBetweenSpace(2), rtl::EZeroDivide);
  EXPECT_EQ(graph->Width(), 500);
  EXPECT_EQ(graph->ValuesCount(), 28);
}

// The size record changes only when a drawing succeeds. While the range is empty it stays at 88 ×
// 65, and each further attempt to draw throws again instead of showing the graph with an outdated
// layout.
TEST_F(GraphTest, FailedDrawingKeepsItsSizeRecordAndFailsAgain) {
  DrawNow();
  EXPECT_EQ(ctl::TVantrelProbe::LastSize(*graph), (ctl::TVantrelSize{88, 65}));
  EXPECT_THROW(graph->SetValueMin(101), rtl::EZeroDivide);
  graph->SetWidth(100);
  Reset();
  EXPECT_THROW(DrawNow(), rtl::EZeroDivide);
  EXPECT_THROW(graph->AddValue(1), rtl::EZeroDivide);
  EXPECT_EQ(NewDrawings(), 0);
  EXPECT_EQ(ctl::TVantrelProbe::LastSize(*graph), (ctl::TVantrelSize{88, 65}));
  // A valid range ends the failures: the next drawing records the new size, and (100 - 2) / 3
  // gives 32 bars.
  graph->SetValueMin(0);
  DrawNow();
  EXPECT_EQ(NewDrawings(), 1);
  EXPECT_EQ(ctl::TVantrelProbe::LastSize(*graph), (ctl::TVantrelSize{100, 65}));
  EXPECT_EQ(graph->ValuesCount(), 32);
}

// One value over 63 rows gives a scale of 63 and a zero level of 63 × 40000001 = 2520000063, above
// the largest 32-bit integer, so rounding it to a row fails. Scale and ZeroPos are stored by then;
// the results that follow them keep their earlier values.
TEST_F(GraphTest, ZeroLevelOutOfRangeKeepsTheLaterResults) {
  graph->SetValueMax(40000000);
  const ctl::TVantrelLayout before = graph->Layout();
  try {
    graph->SetValueMin(40000000);
    FAIL() << "no error";
  } catch (const rtl::EInvalidOp& e) {
    EXPECT_EQ(e.Message(), "Invalid floating point operation");
  }
  const ctl::TVantrelLayout after = graph->Layout();
  EXPECT_EQ(after.Scale, 63);
  EXPECT_EQ(after.ZeroPos, 63.0L * 40000001);
  EXPECT_EQ(after.ZeroLine, before.ZeroLine);
  EXPECT_EQ(after.InnerRect, before.InnerRect);
  EXPECT_EQ(after.ValuesCount, before.ValuesCount);
}

// The count stays at 28 until the drawing, which lays out the new width, (169 - 2) / 3 = 55, and
// records the size. Code that needs the count right after a resize has to draw first.
TEST_F(GraphTest, SizeChangeAloneWaitsForTheNextDrawing) {
  graph->SetWidth(169);
  EXPECT_EQ(graph->ValuesCount(), 28);
  DrawNow();
  EXPECT_EQ(graph->ValuesCount(), 55);
  EXPECT_EQ(ctl::TVantrelProbe::LastSize(*graph), (ctl::TVantrelSize{169, 65}));
}

}  // namespace
