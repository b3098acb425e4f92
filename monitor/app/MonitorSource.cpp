/*
 * Carries one channel's values into one graph. For each sample Resolve has to come before Feed: it
 * finds the channel's index and hides or shows the graph, and Feed then adds the value at that
 * index. Meanwhile the binding sits in the graph's OnMouseMove to keep the hint on the value under
 * the pointer. The earlier handler is kept aside and put back when the binding changes graphs or
 * dies, and a free notification drops the pointer if the graph dies first.
 */
#include "MonitorSource.h"

#include <algorithm>
#include <cstdio>

#include "RoundLimit.h"
#include "ctl/Vantrel.h"
#include "monitor/sources/ProcSources.h"
#include "rtl/Exceptions.h"

namespace mon {

TMonitorSource::TMonitorSource(ui::TComponent* owner) : TComponent(owner) {}

TMonitorSource::~TMonitorSource() {
  // The graph may outlive its binding; its handler must not call into a freed one.
  if (graph_ == nullptr) return;
  graph_->OnMouseMove = std::move(graph_moved_);
  graph_->RemoveFreeNotification(this);
}

void TMonitorSource::SetGraph(ctl::TVantrel* value) {
  if (value == graph_) return;
  if (graph_ != nullptr) {
    // Must run while graph_ is still the old graph, so that one hidden for a missing channel does
    // not stay hidden after the binding leaves it.
    SetHidden(false);
    graph_->OnMouseMove = std::move(graph_moved_);
    graph_->RemoveFreeNotification(this);
  }
  graph_ = value;
  index_.reset();
  found_ = false;
  graph_moved_ = nullptr;
  if (graph_ == nullptr) return;
  graph_->FreeNotification(this);
  graph_moved_ = std::move(graph_->OnMouseMove);
  // Captures `this`, which is why SetGraph and the destructor take the handler out again. The
  // graph's former handler runs first, so the hint set here is the one that stays.
  graph_->OnMouseMove = [this](ui::TObject* sender, ui::TShiftState shift, int x, int y) {
    if (graph_moved_) graph_moved_(sender, shift, x, y);
    PointerMoved(x);
  };
}

void TMonitorSource::PointerMoved(int x) {
  if (graph_ != nullptr) graph_->SetHint(HintAt(x));
}

std::string TMonitorSource::HintAt(int x) const {
  if (graph_ == nullptr || !found_ || graph_->ValuesCount() <= 0) return {};
  const int step = graph_->BetweenSpace();
  const int first = graph_->Bevel() == ui::bvNone ? 0 : 1;
  const int count = graph_->ValuesCount();
  // Adding half a step rounds to the nearest bar: with step 4, first 1 and x 10, (9 + 2) / 4 gives
  // bar 2. Positions beyond either end take the end bar, and a step of 0 does not divide.
  const int index = std::clamp((x - first + step / 2) / std::max(step, 1), 0, count - 1);
  const std::int64_t value = graph_->Value(index);
  const std::int32_t divisor = graph_->Divisor();
  char number[64];
  // A divisor of 0 counts as 1. A value of 141 with divisor 10 reads "14.1".
  if (divisor == 0 || divisor == 1)
    std::snprintf(number, sizeof number, "%lld", static_cast<long long>(value));
  else
    std::snprintf(number, sizeof number, "%.1Lf",
                  static_cast<long double>(value) / static_cast<long double>(divisor));
  // The newest value is the last entry. Three entries back reads "3 s ago" at an interval of 1000
  // and "1500 ms ago" at 500.
  const int back = count - 1 - index;
  std::string age;
  if (back == 0)
    age = "now";
  else if (source_ == "input")
    age = std::to_string(back) + (back == 1 ? " line ago" : " lines ago");
  else if (interval_ % 1000 == 0)
    age = std::to_string(std::int64_t{back} * (interval_ / 1000)) + " s ago";
  else
    age = std::to_string(std::int64_t{back} * interval_) + " ms ago";
  return source_ + ", " + channel_ + ": " + number + graph_->AfterString().Str() + ", " + age;
}

void TMonitorSource::SetSource(const std::string& value) {
  if (value != "input" && std::find(std::begin(kProcSourceNames), std::end(kProcSourceNames),
                                    value) == std::end(kProcSourceNames))
    throw rtl::EReadError("unknown source '" + value +
                          "': expected cpu, memory, net, disk, load or input");
  if (value == source_) return;
  source_ = value;
  // The old index means nothing in another source; until Resolve finds the channel there, Feed
  // adds nothing.
  index_.reset();
  found_ = false;
}

void TMonitorSource::SetInterval(std::uint32_t value) {
  if (value < 1 || value > kMaxInterval)
    throw rtl::EReadError("interval " + std::to_string(value) + " out of range 1 to " +
                          std::to_string(kMaxInterval) + " ms");
  interval_ = value;
}

// Returns true only when the visibility was changed here. hidden_ stays false for a graph that was
// already invisible, so a later SetHidden(false) does not show it.
bool TMonitorSource::SetHidden(bool hidden) {
  if (graph_ == nullptr || hidden == hidden_) return false;
  // Only a graph that was shown is hidden, and only a graph hidden here is shown again.
  if (hidden && !graph_->Visible()) return false;
  hidden_ = hidden;
  graph_->SetVisible(!hidden);
  return true;
}

bool TMonitorSource::Resolve(const TSource& source, std::span<const TValue> values) {
  if (graph_ == nullptr) return false;
  // Asked again at each sample until the channel appears, then kept.
  if (!index_) index_ = source.FindChannel(channel_);
  // An index beyond a shorter sample counts as not found for that sample, but is not forgotten.
  found_ = index_ && *index_ < values.size();
  // The application decides whether a control has a hint as the pointer comes onto it, before
  // OnMouseMove gives the value under the pointer; until then the hint names the channel.
  if (graph_->Hint().empty()) graph_->SetHint(source_ + ", " + channel_);
  return SetHidden(!found_);
}

void TMonitorSource::Feed(std::span<const TValue> values) {
  // `values` must be the sample given to Resolve, since the index was checked against that one's
  // size. An entry without a value adds nothing to the graph.
  if (graph_ == nullptr || !found_ || !values[*index_]) return;
  const std::int64_t value = *values[*index_];
  if (auto_max_) {
    // The entries shown once the new value is in: all but the oldest, and the new one.
    std::int64_t largest = std::max<std::int64_t>(value, std::int64_t{graph_->ValueMin()} + 1);
    for (int i = 1; i < graph_->ValuesCount(); ++i) largest = std::max(largest, graph_->Value(i));
    // With a largest value of 730 and a divisor of 10 the limit becomes 1000, which is 100.0 as
    // displayed.
    graph_->SetValueMax(RoundLimit(largest, graph_->Divisor()));
  }
  graph_->AddValue(value);
}

void TMonitorSource::Notification(ui::TComponent* component, ui::TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == ui::opRemove && component == graph_) {
    // The graph is going away, so neither its handler nor its visibility is touched. With graph_
    // null the destructor leaves it alone too.
    graph_ = nullptr;
    hidden_ = false;
  }
}

}  // namespace mon
