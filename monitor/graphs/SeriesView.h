// TSeriesView: what the monitor's bindings feed and ask of a graph, whatever kind it is: its
// samples with their history, its upper limit, how it writes values, the state of its source,
// and which sample lies under the pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "monitor/graphs/SampleRing.h"
#include "monitor/graphs/Units.h"

namespace mon {

// How the source of a graph is doing, shown on the graph itself.
enum class TDataState : std::uint8_t {
  dsLive,    // samples come
  dsNoData,  // the source gives none (a file unreadable, a stream silent for a while)
  dsEnded,   // the stream ended: no more will come
};
using enum TDataState;

class TSeriesView {
 public:
  virtual ~TSeriesView() = default;

  // How many series the graph shows, 1 to TSampleRing::kMaxSeries.
  virtual int SeriesCount() const = 0;
  // What series `index` is called, for hints ("user", "in"); may be empty.
  virtual std::string SeriesName(int index) const = 0;
  // Adds a sample (a value per series, missing where the source had none) as the newest and,
  // when the graph is visible, draws at once.
  virtual void AddSample(std::span<const TSample> values) = 0;
  // The samples held, newest last; the graph draws the newest that fit its width.
  virtual const TSampleRing& History() const = 0;
  // Takes another graph's history (of as many series), as the newest samples; repaint requested.
  virtual void SetHistory(const TSampleRing& history) = 0;

  // The value (raw) at the top of the graph, and the largest the graph can take.
  virtual std::int64_t Limit() const = 0;
  virtual void SetLimit(std::int64_t value) = 0;
  virtual std::int64_t LimitCeiling() const = 0;
  // The largest height the samples shown reach (stacked series summed), for limits that follow
  // the data.
  virtual std::int64_t LargestShown() const = 0;
  virtual TValueFormat Format() const = 0;

  // What its caption shows in place of the newest value while the source gives nothing.
  virtual void SetDataState(TDataState state) = 0;
  // The sample under the pointer at `x` (control coordinates): how many samples it lies before
  // the newest, counted in the history; nothing outside the bars.
  virtual std::optional<int> SampleAt(int x) const = 0;
};

}  // namespace mon
