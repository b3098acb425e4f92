/*
 * Checks how samples enter the graph's store and which calls draw. AddValue shifts the shown
 * entries down by one and puts the sample in the last of them, using the count from the latest
 * layout, while SetValue writes one entry by index, shown or not. Tests that change the width
 * therefore call DrawNow or another drawing setter before they rely on the count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "VantrelFixture.h"

namespace {

using vantrel_test::GraphTest;

// Entries 0 .. 40 hold 100 + index; the rest stay 0.
void Fill(ctl::TVantrel& g) {
  for (int i = 0; i <= 40; ++i) g.SetValue(static_cast<std::uint8_t>(i), 100 + i);
}

// With 28 shown, entry 0 takes 101 from entry 1, entry 26 takes 127, and entry 27 takes the
// sample. Entry 28 keeps 128.
TEST_F(GraphTest, AddValueScrollsTheShownEntriesOnly) {
  Fill(*graph);
  graph->SetDivisor(0);  // no caption: the newest value lies outside the text's range
  Reset();
  // The low 32 bits of this number are just 3, so a store that cut values to 32 bits would be
  // noticed.
  const std::int64_t big = std::numeric_limits<std::int64_t>::min() + 3;
  graph->AddValue(big);
  for (int i = 0; i < 27; ++i) EXPECT_EQ(graph->Value(i), 101 + i) << i;
  EXPECT_EQ(graph->Value(27), big) << "all 64 bits kept";
  for (int i = 28; i <= 40; ++i) EXPECT_EQ(graph->Value(i), 100 + i) << i;
  EXPECT_EQ(graph->Value(41), 0);
  EXPECT_EQ(NewDrawings(), 1);
  EXPECT_EQ(Invalidations(), 0);
}

TEST_F(GraphTest, AddValueWithOneShownEntryReplacesIt) {
  graph->SetBevel(ui::bvNone);
  graph->SetWidth(4);
  DrawNow();
  ASSERT_EQ(graph->ValuesCount(), 1);
  Fill(*graph);
  graph->AddValue(-9);
  EXPECT_EQ(graph->Value(0), -9);
  EXPECT_EQ(graph->Value(1), 101);
}

TEST_F(GraphTest, AddValueWithoutShownEntriesKeepsTheSampleNowhere) {
  graph->SetWidth(4);  // bevelled: no bar fits
  DrawNow();
  ASSERT_EQ(graph->ValuesCount(), 0);
  Fill(*graph);
  Reset();
  graph->AddValue(-9);
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(graph->Value(i), 100 + i) << i;
  EXPECT_EQ(NewDrawings(), 1);
  EXPECT_EQ(graph->ValueText(ctl::vsGraph), std::nullopt);
  EXPECT_EQ(graph->ValueText(ctl::vsLabels), std::nullopt);

  graph->SetWidth(0);  // a negative count
  // A new spacing draws at once and so renews the layout for width 0: (0 - 2) / 1 = -2.
  graph->SetBetweenSpace(1);
  ASSERT_EQ(graph->ValuesCount(), -2);
  graph->AddValue(-9);
  EXPECT_EQ(graph->Value(0), 100);
}

TEST_F(GraphTest, AddValueUsesTheCountOfTheLastLayout) {
  Fill(*graph);
  graph->SetWidth(169);  // 55 entries once drawn; AddValue still scrolls 28
  graph->AddValue(7);
  EXPECT_EQ(graph->Value(27), 7);
  EXPECT_EQ(graph->Value(28), 128);
  EXPECT_EQ(graph->ValuesCount(), 55) << "the drawing renewed the layout";
}

TEST_F(GraphTest, InvisibleGraphStoresWithoutDrawing) {
  graph->SetVisible(false);
  Reset();
  graph->AddValue(42);
  EXPECT_EQ(graph->Value(27), 42);
  EXPECT_EQ(NewDrawings(), 0);
  EXPECT_EQ(Invalidations(), 0);
  graph->SetVisible(true);
  EXPECT_GT(Invalidations(), 0) << "showing the graph repaints it";
}

TEST_F(GraphTest, SetValueComparesAllSixtyFourBits) {
  graph->SetBevel(ui::bvNone);
  graph->SetWidth(18);
  DrawNow();
  ASSERT_EQ(graph->ValuesCount(), 6);
  graph->SetDivisor(0);  // no caption: the newest value lies outside the text's range
  // Its low 32 bits equal 7, so a 32-bit comparison would take the next assignment for unchanged
  // and skip it.
  graph->AddValue(7 + (std::int64_t{1} << 32));  // lands in entry 5
  Reset();
  graph->SetValue(5, 7);
  EXPECT_EQ(graph->Value(5), 7);
  EXPECT_EQ(NewDrawings(), 1);
  graph->SetValue(5, 7);
  EXPECT_EQ(NewDrawings(), 1) << "the same value draws nothing";
  graph->SetValue(5, -1);
  EXPECT_EQ(graph->Value(5), -1) << "sign-extended";
  EXPECT_EQ(Invalidations(), 0);
}

// Unlike AddValue, SetValue ignores visibility when it draws. Index 255 is the highest its 8-bit
// parameter can carry.
TEST_F(GraphTest, SetValueDrawsEvenWhenInvisibleAndReachesHiddenEntries) {
  graph->SetVisible(false);
  Reset();
  graph->SetValue(255, 3);
  EXPECT_EQ(graph->Value(255), 3);
  EXPECT_EQ(NewDrawings(), 1);
}

}  // namespace
