// A binding feeding its graph: the limit following the values shown (AutoMax) or a channel of
// the source (MaxChannel), 64-bit values held only where the graph's own limits demand it,
// several channels for a graph of several series, missing channels hiding the graph, and the
// names a stream gives its columns.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MonitorSource.h"
#include "ctl/Vantrel.h"
#include "monitor/graphs/ScaledVantrel.h"
#include "monitor/graphs/SeriesGraph.h"
#include "rtl/Exceptions.h"
#include "ui/controls/GraphicControl.h"
#include "ui/forms/Form.h"

namespace {

// A source whose channels and samples the test gives.
class TChannels : public mon::TSource {
 public:
  explicit TChannels(std::vector<mon::TChannel> channels) : TSource("test", 0) {
    for (mon::TChannel& c : channels) AddChannel(std::move(c));
  }
  void Take(std::uint64_t, const mon::TSampleSink&) override {}
};

class Binding : public ::testing::Test {
 protected:
  Binding() { form.SetBounds(0, 0, 400, 200); }
  void Feed(std::vector<mon::TValue> values) {
    binding.Resolve(source, values);
    binding.Feed(values);
  }
  template <class G>
  G& Graph(int bars) {
    auto* g = new G(&form);
    g->SetParent(&form);
    g->SetBounds(0, 0, 2 + bars, 40);  // `bars` bars a pixel apart, within a bevel
    g->SetBetweenSpace(1);
    binding.SetGraph(g);
    return *g;
  }

  TChannels source{{{"v", "", 10, "volts"}, {"w", "", 10}, {"top", "", 10}}};
  ui::TForm form{nullptr};
  mon::TMonitorSource binding{nullptr};
};

TEST_F(Binding, TheLimitFollowsTheLargestValueShown) {
  auto& graph = Graph<mon::TScaledVantrel>(5);
  graph.SetValueMin(0);
  graph.SetDivisor(10);
  binding.SetChannel("v");
  binding.SetAutoMax(true);
  Feed({3});
  EXPECT_EQ(graph.ValueMax(), 5);  // 0.3 -> 0.5
  Feed({1234});
  EXPECT_EQ(graph.ValueMax(), 2000);  // 123.4 -> 200.0
  // Four more samples leave 1234 shown (the oldest bar); the fifth scrolls it out.
  for (int i = 0; i < 4; ++i) Feed({15});
  EXPECT_EQ(graph.ValueMax(), 2000);
  Feed({15});
  EXPECT_EQ(graph.ValueMax(), 20);
  // Without AutoMax the limit is the graph's own.
  binding.SetAutoMax(false);
  Feed({999});
  EXPECT_EQ(graph.ValueMax(), 20);
}

TEST_F(Binding, ALimitChannelSetsTheLimitAtEachSample) {
  auto& graph = Graph<mon::TScaledVantrel>(5);
  graph.SetValueMin(0);
  binding.SetChannel("v");
  binding.SetMaxChannel("top");
  Feed({5, 0, 800});
  EXPECT_EQ(graph.ValueMax(), 800);
  Feed({5, 0, 900});
  EXPECT_EQ(graph.ValueMax(), 900);
}

// Values of 64 bits go to the graph's store as they are; only TVantrel's 32-bit limits hold
// the limit, and a graph of the monitor's own takes a 64-bit one.
TEST_F(Binding, SixtyFourBitValuesReachTheStore) {
  constexpr std::int64_t kBig = 5'000'000'000;  // 5 GB/s
  auto& vantrel = Graph<mon::TScaledVantrel>(5);
  binding.SetChannel("v");
  binding.SetAutoMax(true);
  Feed({kBig});
  EXPECT_EQ(vantrel.Value(4), kBig);
  EXPECT_EQ(vantrel.History().At(0), kBig);
  EXPECT_EQ(vantrel.ValueMax(), INT32_MAX);

  auto& series = Graph<mon::TSeriesGraph>(5);
  series.SetUnits(mon::vuBytesPerSecond);
  Feed({kBig});
  EXPECT_EQ(series.History().At(0), kBig);
  EXPECT_EQ(series.ValueMax(), 5ll << 30);
}

TEST_F(Binding, SeveralChannelsFeedTheSeriesInOrder) {
  auto& graph = Graph<mon::TSeriesGraph>(5);
  graph.Series().Add();
  binding.SetChannel("w, v");
  Feed({1, 2, 3});
  EXPECT_EQ(graph.History().At(0, 0), 2);
  EXPECT_EQ(graph.History().At(0, 1), 1);
  // A channel the sample lacks is missing, and the series has no value there.
  Feed({1});
  EXPECT_EQ(graph.History().At(0, 0), std::nullopt);
  EXPECT_EQ(graph.History().At(0, 1), 1);
  // Series without a name take the source's labels.
  EXPECT_EQ(graph.SeriesItem(1).Name(), "volts");
  EXPECT_EQ(graph.SeriesItem(0).Name(), "");
  EXPECT_THROW(binding.SetChannel("a, , b"), rtl::EReadError);
  EXPECT_THROW(binding.SetChannel("a,b,c,d,e"), rtl::EReadError);
}

TEST_F(Binding, AMissingChannelHidesTheGraphUntilItComes) {
  auto& graph = Graph<ctl::TVantrel>(5);
  binding.SetChannel("x");
  const std::vector<mon::TValue> values = {7};
  EXPECT_TRUE(binding.Resolve(source, values));
  EXPECT_FALSE(graph.Visible());
  EXPECT_FALSE(binding.Resolve(source, values));  // no change: nothing to lay out
  binding.SetChannel("v");
  EXPECT_TRUE(binding.Resolve(source, values));
  EXPECT_TRUE(graph.Visible());
}

// A plain TVantrel is fed as ever: a missing value goes in as 0; its history is kept beside it.
TEST_F(Binding, APlainVantrelIsFedAsBefore) {
  auto& graph = Graph<ctl::TVantrel>(3);
  binding.SetChannel("v");
  Feed({4});
  Feed({std::nullopt});
  EXPECT_EQ(graph.Value(1), 4);
  EXPECT_EQ(graph.Value(2), 0);
  EXPECT_EQ(binding.View()->History().Size(), 2);
  EXPECT_EQ(graph.DescString(), "volts");
}

TEST_F(Binding, OnlyGraphsCanBeBound) {
  auto* other = new ui::TGraphicControl(&form);
  other->SetName("Box");
  EXPECT_THROW(binding.SetGraph(other), rtl::EInvalidOperation);
  EXPECT_EQ(binding.Graph(), nullptr);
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
