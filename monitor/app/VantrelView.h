// TVantrelView: a plain TVantrel seen as a TSeriesView, so that a form of graphs of the class
// library's own kind is fed as the monitor's graphs are. The graph keeps its own drawing and
// properties: a sample without a value goes in as 0, and the state of its source is not shown
// on it; the history is kept here, for the hint and a form read again.
#pragma once

#include "monitor/graphs/ScaledVantrel.h"
#include "monitor/graphs/SeriesView.h"

namespace mon {

class TVantrelView : public TSeriesView {
 public:
  explicit TVantrelView(ctl::TVantrel& graph) : graph_(graph) {}

  int SeriesCount() const override { return 1; }
  std::string SeriesName(int) const override;
  void AddSample(std::span<const TSample> values) override;
  const TSampleRing& History() const override { return history_; }
  void SetHistory(const TSampleRing& history) override;
  std::int64_t Limit() const override;
  void SetLimit(std::int64_t value) override;
  std::int64_t LimitCeiling() const override { return INT32_MAX; }
  std::int64_t LargestShown() const override;
  TValueFormat Format() const override;
  void SetDataState(TDataState) override {}
  std::optional<int> SampleAt(int x) const override { return BarAt(graph_, x); }

 private:
  ctl::TVantrel& graph_;
  TSampleRing history_;
};

}  // namespace mon
