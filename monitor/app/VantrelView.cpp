/*
 * Feeds a plain graph through the series interface and keeps a history beside it. A sample goes
 * both ways: the history keeps a missing value as missing, while the graph, which takes plain
 * numbers, gets 0. Limits and format are read from the graph itself.
 */
#include "VantrelView.h"

#include <algorithm>

#include "ctl/Vantrel.h"

namespace mon {

std::string TVantrelView::SeriesName(int) const {
  return graph_.DescString();
}

void TVantrelView::AddSample(std::span<const TSample> values) {
  const TSample v = values.empty() ? TSample{} : values[0];
  history_.Push(std::span<const TSample>(&v, 1));
  graph_.AddValue(v.value_or(0));
}

void TVantrelView::SetHistory(const TSampleRing& history) {
  // The graph's entries stay: it scrolls only what it shows, and the hint reads them there.
  history_.Clear();
  // Oldest first, since each Push makes its sample the newest: with 3 samples, back runs 2, 1, 0.
  for (int back = history.Size() - 1; back >= 0; --back) {
    const TSample v = history.At(back);
    history_.Push(std::span<const TSample>(&v, 1));
  }
}

std::int64_t TVantrelView::Limit() const {
  return graph_.ValueMax();
}

void TVantrelView::SetLimit(std::int64_t value) {
  // Kept above ValueMin and within 32 bits before the cast, so a larger limit becomes INT32_MAX
  // instead of wrapping.
  graph_.SetValueMax(static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, std::int64_t{graph_.ValueMin()} + 1, INT32_MAX)));
}

std::int64_t TVantrelView::LargestShown() const {
  std::int64_t largest = 0;
  for (int i = 0; i < graph_.ValuesCount(); ++i) largest = std::max(largest, graph_.Value(i));
  return largest;
}

TValueFormat TVantrelView::Format() const {
  return TValueFormat{vuNumber, graph_.Divisor(), graph_.AfterString().View()};
}

}  // namespace mon
