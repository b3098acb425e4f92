#include "MonitorSource.h"

#include <algorithm>

#include "RoundLimit.h"
#include "ctl/Vantrel.h"
#include "rtl/Exceptions.h"

namespace mon {

TMonitorSource::TMonitorSource(ui::TComponent* owner) : TComponent(owner) {}

void TMonitorSource::SetGraph(ctl::TVantrel* value) {
  if (value == graph_) return;
  if (graph_ != nullptr) {
    SetHidden(false);
    graph_->RemoveFreeNotification(this);
  }
  graph_ = value;
  index_.reset();
  found_ = false;
  if (graph_ != nullptr) graph_->FreeNotification(this);
}

void TMonitorSource::SetSource(const std::string& value) {
  if (std::find(std::begin(kSourceNames), std::end(kSourceNames), value) == std::end(kSourceNames))
    throw rtl::EReadError("unknown source '" + value +
                          "': expected cpu, memory, net, disk, load or input");
  if (value == source_) return;
  source_ = value;
  index_.reset();
  found_ = false;
}

void TMonitorSource::SetInterval(std::uint32_t value) {
  if (value < 1 || value > kMaxInterval)
    throw rtl::EReadError("interval " + std::to_string(value) + " out of range 1 to " +
                          std::to_string(kMaxInterval) + " ms");
  interval_ = value;
}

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
  if (!index_) index_ = source.FindChannel(channel_);
  found_ = index_ && *index_ < values.size();
  return SetHidden(!found_);
}

void TMonitorSource::Feed(std::span<const TValue> values) {
  if (graph_ == nullptr || !found_ || !values[*index_]) return;
  const std::int64_t value = *values[*index_];
  if (auto_max_) {
    // The entries shown once the new value is in: all but the oldest, and the new one.
    std::int64_t largest = std::max<std::int64_t>(value, std::int64_t{graph_->ValueMin()} + 1);
    for (int i = 1; i < graph_->ValuesCount(); ++i) largest = std::max(largest, graph_->Value(i));
    graph_->SetValueMax(RoundLimit(largest, graph_->Divisor()));
  }
  graph_->AddValue(value);
}

void TMonitorSource::Notification(ui::TComponent* component, ui::TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == ui::opRemove && component == graph_) {
    graph_ = nullptr;
    hidden_ = false;
  }
}

}  // namespace mon
