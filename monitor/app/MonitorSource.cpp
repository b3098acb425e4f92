/*
 * Binds one graph to channels of a source. SetGraph hooks the graph's pointer handler and gets a
 * TSeriesView for it, either the graph itself or an adapter. Resolve turns channel names into
 * indexes and hides a graph that has none of its channels; Feed then passes values on by those
 * indexes, and does nothing before the first Resolve. The hint under the pointer is read back from
 * the view's history.
 */
#include "MonitorSource.h"

#include <algorithm>
#include <array>

#include "VantrelView.h"
#include "ctl/Vantrel.h"
#include "monitor/graphs/SeriesGraph.h"
#include "monitor/sources/ProcSources.h"
#include "rtl/Exceptions.h"

namespace mon {

namespace {

std::string Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(" \t") + 1 - start));
}

// "now", "1 line ago", "3 s ago", "2 min 5 s ago", "500 ms ago".
std::string Age(int back, bool lines, std::uint32_t interval) {
  if (back == 0) return "now";
  if (lines) return std::to_string(back) + (back == 1 ? " line ago" : " lines ago");
  // In 64 bits, since samples times interval may exceed an int. At 1000 ms, 125 samples back give
  // "2 min 5 s ago"; at 500 ms, 3 back give "1500 ms ago".
  const std::int64_t ms = std::int64_t{back} * interval;
  if (ms % 1000 != 0) return std::to_string(ms) + " ms ago";
  const std::int64_t s = ms / 1000;
  if (s < 120) return std::to_string(s) + " s ago";
  return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s ago";
}

}  // namespace

TMonitorSource::TMonitorSource(ui::TComponent* owner) : TComponent(owner) {}

TMonitorSource::~TMonitorSource() {
  Release();
}

void TMonitorSource::Release() {
  // The graph may outlive its binding; its handler must not call into a freed one.
  if (graph_ == nullptr) return;
  // Done while graph_ is still set, as SetHidden does nothing without a graph; the graph goes back
  // visible if this binding had hidden it.
  SetHidden(false);
  graph_->OnMouseMove = std::move(graph_moved_);
  graph_->RemoveFreeNotification(this);
  graph_ = nullptr;
  view_ = nullptr;
  adapter_.reset();
}

void TMonitorSource::SetGraph(ui::TGraphicControl* value) {
  if (value == graph_) return;
  TSeriesView* view = dynamic_cast<TSeriesView*>(value);
  auto* vantrel = dynamic_cast<ctl::TVantrel*>(value);
  // Checked before Release, so that a refused value leaves the present binding whole.
  if (value != nullptr && view == nullptr && vantrel == nullptr)
    throw rtl::EInvalidOperation(value->Name() + " is no graph: a TVantrel or a TSeriesGraph is");
  Release();
  graph_ = value;
  resolved_ = false;
  found_ = false;
  // A moved-from std::function holds an unspecified value, so it is cleared before the test in the
  // handler can rely on it.
  graph_moved_ = nullptr;
  if (graph_ == nullptr) return;
  if (view == nullptr) {
    // A TVantrel is not a TSeriesView, so an adapter owned here serves as its view; view_ never
    // owns what it points to.
    adapter_ = std::make_unique<TVantrelView>(*vantrel);
    view = adapter_.get();
  }
  view_ = view;
  // Has Notification called when the graph is freed first, so that graph_ does not dangle.
  graph_->FreeNotification(this);
  graph_moved_ = std::move(graph_->OnMouseMove);
  // The graph's earlier handler still runs, ahead of the hint. The lambda holds `this`, which is
  // why Release must put the earlier one back.
  graph_->OnMouseMove = [this](ui::TObject* sender, ui::TShiftState shift, int x, int y) {
    if (graph_moved_) graph_moved_(sender, shift, x, y);
    PointerMoved(x);
  };
}

void TMonitorSource::SetSource(const std::string& value) {
  if (value != "input" && std::find(std::begin(kProcSourceNames), std::end(kProcSourceNames),
                                    value) == std::end(kProcSourceNames))
    throw rtl::EReadError("unknown source '" + value +
                          "': expected cpu, memory, net, disk, load or input");
  if (value == source_) return;
  source_ = value;
  // Indexes belong to one source's channel list; the next Resolve looks them up afresh, and Feed
  // waits for it.
  resolved_ = false;
  found_ = false;
}

void TMonitorSource::SetChannel(const std::string& value) {
  std::vector<std::string> names;
  for (std::size_t start = 0;;) {
    const std::size_t comma = value.find(',', start);
    // Without a further comma the length runs past the end and substr cuts it there. "user,
    // system" gives "user" and "system"; an empty value gives one empty name, which is refused
    // below.
    names.push_back(Trimmed(std::string_view(value).substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (names.size() > static_cast<std::size_t>(TSampleRing::kMaxSeries) ||
      std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); }))
    throw rtl::EReadError("channels '" + value + "': one to four names, separated by commas");
  // Reached only with valid names, so a refused value changes nothing. The limit of kMaxSeries
  // names also keeps Feed within its fixed array.
  channel_ = value;
  channels_ = std::move(names);
  resolved_ = false;
  found_ = false;
}

void TMonitorSource::SetInterval(std::uint32_t value) {
  if (value < 1 || value > kMaxInterval)
    throw rtl::EReadError("interval " + std::to_string(value) + " out of range 1 to " +
                          std::to_string(kMaxInterval) + " ms");
  interval_ = value;
}

// Built from the trimmed names, so "a,b" and "a, b" give the same key, such as "cpu/1000/a/b"; the
// order of the channels counts.
std::string TMonitorSource::Key() const {
  std::string key = source_ + "/" + std::to_string(interval_);
  for (const std::string& c : channels_) key += "/" + c;
  return key;
}

// Returns true only when the graph's visibility was really switched, which Resolve hands on to its
// caller.
bool TMonitorSource::SetHidden(bool hidden) {
  if (graph_ == nullptr || hidden == hidden_) return false;
  // Only a graph that was shown is hidden, and only a graph hidden here is shown again.
  if (hidden && !graph_->Visible()) return false;
  hidden_ = hidden;
  graph_->SetVisible(!hidden);
  return true;
}

// Fills in only names that are empty, so those already given stay. A channel not found yet has an
// empty label, and a later Resolve tries again.
void TMonitorSource::Label(const TSource& source) {
  auto label = [&](std::size_t i) -> std::string {
    if (!indexes_[i]) return {};
    return source.Channels()[*indexes_[i]].Label;
  };
  if (auto* series = dynamic_cast<TSeriesGraph*>(graph_)) {
    for (int i = 0; i < series->Series().Count() && static_cast<std::size_t>(i) < channels_.size();
         ++i)
      if (series->SeriesItem(i).Name().empty()) series->SeriesItem(i).SetName(label(i));
  } else if (auto* vantrel = dynamic_cast<ctl::TVantrel*>(graph_)) {
    if (vantrel->DescString().empty() && !label(0).empty()) vantrel->SetDescString(label(0));
  }
}

bool TMonitorSource::Resolve(const TSource& source, std::span<const TValue> values) {
  if (graph_ == nullptr) return false;
  // Starts the lookup over after a change of graph, source or channels; otherwise indexes found
  // earlier are kept.
  if (!resolved_) {
    indexes_.assign(channels_.size(), std::nullopt);
    max_index_.reset();
    resolved_ = true;
  }
  found_ = false;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    // Names still missing are looked up again at each call, so a channel that appears later is
    // picked up.
    if (!indexes_[i]) indexes_[i] = source.FindChannel(channels_[i]);
    // One channel with a place in `values` keeps the graph shown, even if the value there is
    // empty.
    found_ = found_ || (indexes_[i] && *indexes_[i] < values.size());
  }
  if (!max_index_ && !max_channel_.empty()) max_index_ = source.FindChannel(max_channel_);
  Label(source);
  // The application decides whether a control has a hint as the pointer comes onto it, before
  // OnMouseMove gives the value under the pointer; until then the hint names the channels.
  if (graph_->Hint().empty()) graph_->SetHint(source_ + ", " + channel_);
  return SetHidden(!found_);
}

void TMonitorSource::Feed(std::span<const TValue> values) {
  if (view_ == nullptr || !resolved_) return;
  auto value = [&](const std::optional<std::size_t>& index) -> TSample {
    return index && *index < values.size() ? values[*index] : std::nullopt;
  };
  std::array<TSample, TSampleRing::kMaxSeries> sample{};
  // Channels beyond the graph's series are dropped: three channels on a graph of two series feed
  // the first two.
  const std::size_t series = std::min<std::size_t>(channels_.size(), view_->SeriesCount());
  for (std::size_t i = 0; i < series; ++i) sample[i] = value(indexes_[i]);
  view_->AddSample(std::span<const TSample>(sample.data(), series));
  // An empty limit value leaves the limit as it was.
  if (const TSample limit = value(max_index_)) view_->SetLimit(*limit);
  // Comes after AddSample, so the new sample is already with the view when its largest value is
  // asked for; it also has the last word over a limit channel.
  if (auto_max_)
    view_->SetLimit(
        FollowLimit(view_->Format(), view_->Limit(), view_->LargestShown(), view_->LimitCeiling()));
}

void TMonitorSource::PointerMoved(int x) {
  if (graph_ != nullptr) graph_->SetHint(HintAt(x));
}

// Gives "cpu, user: <value>, now" for one series and "cpu: user <value>, system <value>, now" for
// several; empty where no sample lies under x.
std::string TMonitorSource::HintAt(int x) const {
  if (view_ == nullptr) return {};
  const std::optional<int> back = view_->SampleAt(x);
  if (!back) return {};
  const TSampleRing& history = view_->History();
  const TValueFormat format = view_->Format();
  const int series = std::min<int>(static_cast<int>(channels_.size()), view_->SeriesCount());
  auto name = [&](int i) {
    const std::string n = view_->SeriesName(i);
    // A single series goes by its channel name even if the view has a name for it.
    return n.empty() || series == 1 ? channels_[static_cast<std::size_t>(i)] : n;
  };
  const std::string age = Age(*back, source_ == "input", interval_);
  // Must precede HasData and At, which are asked only about samples the history holds.
  if (*back >= history.Size()) return source_ + ", " + channel_ + ": no data yet";
  std::string text = series == 1 ? source_ + ", " + name(0) + ": " : source_ + ": ";
  if (!history.HasData(*back)) return text + "no data, " + age;
  for (int i = 0; i < series; ++i) {
    if (series > 1) text += name(i) + " ";
    const TSample v = history.At(*back, i);
    text += v ? format.Text(*v) : "no data";
    // Also follows the last value, where it leads into the age.
    text += ", ";
  }
  return text + age;
}

void TMonitorSource::Notification(ui::TComponent* component, ui::TOperation operation) {
  TComponent::Notification(component, operation);
  // The graph is going away, so it is only forgotten: Release would still call into it. Clearing
  // hidden_ lets the next graph start as shown.
  if (operation == ui::opRemove && component == graph_) {
    graph_ = nullptr;
    view_ = nullptr;
    adapter_.reset();
    hidden_ = false;
  }
}

}  // namespace mon
