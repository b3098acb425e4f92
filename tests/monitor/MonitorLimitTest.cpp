// Limits that follow the data: the round numbers, and a binding with AutoMax raising the
// graph's ValueMax above the largest value shown and lowering it once that has scrolled out.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "MonitorSource.h"
#include "RoundLimit.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Form.h"

namespace {

TEST(RoundLimit, TheNextOneTwoOrFiveInDisplayedUnits) {
  struct Case {
    std::int64_t value;
    std::int32_t divisor;
    std::int32_t limit;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const Case cases[] = {
      {0, 1, 1},
      {-50, 1, 1},
      {1, 1, 1},
      {2, 1, 2},
      {3, 1, 5},
      {6, 1, 10},
      {10, 1, 10},
      {11, 1, 20},
      {499, 1, 500},
      {501, 1, 1000},
      {1, 10, 1},  // 0.1 with one digit
      {3, 10, 5},
      {7, 10, 10},
      {1234, 10, 2000},  // 123.4 -> 200.0
      {1000, 10, 1000},
      {1, 1024, 512},
      {513, 1024, 1024},  // 0.5 of 1024, not 0.2
      {1025, 1024, 2048},
      {3000, 1024, 5120},
      {6000, 1024, 10240},
      {1, -10, 1},
      {25, 0, 50},
      {kMax, 1, kMax},
      {std::int64_t{kMax} + 1, 1, kMax},
      {1'500'000'000, 1, 2'000'000'000},
      {2'000'000'001, 1, kMax},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mon::RoundLimit(c.value, c.divisor), c.limit) << c.value << " / " << c.divisor;
}

// A source of one channel whose samples the test gives.
class TOneChannel : public mon::TSource {
 public:
  TOneChannel() : TSource("test", 0) { AddChannel({"v", "", 10}); }
  void Take(std::uint64_t, const mon::TSampleSink&) override {}
};

class AutoMax : public ::testing::Test {
 protected:
  AutoMax() {
    form.SetBounds(0, 0, 200, 100);
    graph.SetParent(&form);
    graph.SetBounds(0, 0, 2 + 5 * 3, 40);  // five bars, three pixels apart
    graph.SetDivisor(10);
    graph.SetValueMin(0);
    binding.SetGraph(&graph);
    binding.SetChannel("v");
  }
  void Feed(std::int64_t v) {
    const mon::TValue values[] = {v};
    binding.Resolve(source, values);
    binding.Feed(values);
  }

  TOneChannel source;
  ui::TForm form{nullptr};
  ctl::TVantrel graph{nullptr};
  mon::TMonitorSource binding{nullptr};
};

TEST_F(AutoMax, FollowsTheLargestValueShown) {
  binding.SetAutoMax(true);
  Feed(3);
  ASSERT_EQ(graph.ValuesCount(), 5);
  EXPECT_EQ(graph.ValueMax(), 5);  // 0.3 -> 0.5
  Feed(1234);
  EXPECT_EQ(graph.ValueMax(), 2000);  // 123.4 -> 200.0
  EXPECT_EQ(graph.Value(4), 1234);
  // Four more samples leave 1234 shown (at the oldest entry); the fifth scrolls it out.
  for (int i = 0; i < 4; ++i) Feed(15);
  EXPECT_EQ(graph.ValueMax(), 2000);
  Feed(15);
  EXPECT_EQ(graph.ValueMax(), 20);
}

TEST_F(AutoMax, StaysAboveValueMin) {
  binding.SetAutoMax(true);
  graph.SetValueMin(30);
  Feed(1);
  EXPECT_EQ(graph.ValueMax(), 50);
}

TEST_F(AutoMax, OffLeavesTheLimitsToTheGraph) {
  graph.SetValueMax(100);
  for (std::int64_t v : {3, 1234, 15}) Feed(v);
  EXPECT_EQ(graph.ValueMax(), 100);
  EXPECT_EQ(graph.Value(4), 15);
}

TEST_F(AutoMax, AMissingChannelHidesTheGraphUntilItComes) {
  binding.SetChannel("w");
  const mon::TValue values[] = {7};
  EXPECT_TRUE(binding.Resolve(source, values));
  EXPECT_FALSE(graph.Visible());
  EXPECT_FALSE(binding.Resolve(source, values));  // no change: nothing to lay out
  binding.SetChannel("v");
  EXPECT_TRUE(binding.Resolve(source, values));
  EXPECT_TRUE(graph.Visible());
}

// A binding freed while its graph lives on gives the graph back its own OnMouseMove.
TEST(MonitorBinding, AGraphOutlivesItsBinding) {
  ui::TForm form{nullptr};
  auto* graph = new ctl::TVantrel(&form);
  graph->SetParent(&form);
  int moves = 0;
  graph->OnMouseMove = [&moves](ui::TObject*, ui::TShiftState, int, int) { ++moves; };
  auto* binding = new mon::TMonitorSource(&form);
  binding->SetGraph(graph);
  graph->OnMouseMove(graph, {}, 1, 1);
  EXPECT_EQ(moves, 1);
  delete binding;
  ASSERT_TRUE(graph->OnMouseMove);
  graph->OnMouseMove(graph, {}, 1, 1);
  EXPECT_EQ(moves, 2);
}

}  // namespace
