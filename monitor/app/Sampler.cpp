/*
 * Takes samples from the sources and hands them to the bindings of the attached form. Attach
 * groups the bindings into feeds, one per source and interval, starts new feeds and sets up the
 * tickers; from then on a ticker, or the stream's descriptor becoming readable, leads to Take,
 * which lays out the strip if needed and feeds the graphs. Feeds outlive a form: Detach keeps the
 * graphs' histories by key, and the next Attach puts them back. With a sample limit each feed
 * stops by itself, and the done callback runs once when all have stopped.
 */
#include "Sampler.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "MonitorForm.h"
#include "MonitorSource.h"
#include "monitor/sources/ProcSources.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"

namespace mon {

namespace {

// Kinds of problem told apart per source; any more count as one.
constexpr std::size_t kMaxKinds = 32;
constexpr char kOtherKinds[] = "other problems";

}  // namespace

// The turns of the sources of one interval: a timer of the loop, or a timer of the real clock
// whose descriptor the loop watches.
struct TSampler::TTicker {
  std::uint32_t interval = 0;
  ui::TTimer* timer = nullptr;
  int fd = -1;

  ~TTicker() {
    delete timer;
    if (fd < 0) return;
    // The loop must let go of the descriptor before it is closed, since the system may give the
    // same number to another file.
    if (ui::TApplication::WindowSystem() != nullptr) ui::TApplication::WindowSystem()->Unwatch(fd);
    ::close(fd);
  }
};

TSampler::TSampler(ui::TComponent* owner, TSamplerOptions options)
    : TComponent(owner), options_(std::move(options)) {
  if (options_.input != nullptr) {
    auto feed = std::make_unique<TFeed>();
    // The plain pointer is taken before the move empties options_.input; source owns the object,
    // and stream marks the feed as the stream's.
    feed->stream = options_.input.get();
    feed->source = std::move(options_.input);
    feeds_.push_back(std::move(feed));
  }
}

TSampler::~TSampler() {
  Detach();
  tickers_.clear();
  for (auto& feed : feeds_) {
    if (feed->watched >= 0 && ui::TApplication::WindowSystem() != nullptr)
      ui::TApplication::WindowSystem()->Unwatch(feed->watched);
    if (!feed->stopped) Summarize(*feed);
  }
}

std::vector<const TSource*> TSampler::Sources() const {
  std::vector<const TSource*> out;
  for (const auto& feed : feeds_) out.push_back(feed->source.get());
  return out;
}

// Bindings with the same source and interval share a feed, so "cpu" at 1000 ms twice is read once
// per turn, while "cpu" at 500 ms gets a feed of its own. For "input" the interval plays no part.
TSampler::TFeed* TSampler::FeedFor(const TMonitorSource& binding) {
  const bool input = binding.Source() == "input";
  for (auto& f : feeds_)
    if (input ? f->stream != nullptr
              : f->stream == nullptr && f->source->Name() == binding.Source() &&
                    f->source->Interval() == binding.Interval())
      return f.get();
  if (input)
    throw rtl::EInvalidOperation(binding.Name() + " reads 'input', which needs - or --command");
  auto feed = std::make_unique<TFeed>();
  // The network's source with its totals over the interfaces ("net rx", "net tx").
  feed->source = MakeProcSource(binding.Source(), options_.proc_root, true);
  if (feed->source == nullptr)
    throw rtl::EInvalidOperation("no /proc source '" + binding.Source() + "'");
  feed->source->SetInterval(binding.Interval());
  feeds_.push_back(std::move(feed));
  return feeds_.back().get();
}

void TSampler::Attach(TMonitorForm& form) {
  Detach();
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* binding = dynamic_cast<TMonitorSource*>(form.Components(i));
    if (binding == nullptr || binding->View() == nullptr) continue;
    TFeed* feed = FeedFor(*binding);
    feed->bindings.push_back(binding);
    feed->missing_told.push_back(false);
    const auto kept = kept_.find(binding->Key());
    // The number of series has to match as well as the key before a history goes into the new
    // graph.
    if (kept != kept_.end() && kept->second.Series() == binding->View()->SeriesCount())
      binding->View()->SetHistory(kept->second);
  }
  kept_.clear();
  form_ = &form;
  // Sources no binding names any more go; the stream stays, read or not. The others hear which
  // of their channels are shown.
  std::erase_if(feeds_, [](const auto& f) { return f->bindings.empty() && f->stream == nullptr; });
  for (auto& feed : feeds_) {
    std::vector<std::string> shown;
    for (const TMonitorSource* b : feed->bindings) {
      shown.insert(shown.end(), b->Channels().begin(), b->Channels().end());
      if (!b->MaxChannel().empty()) shown.push_back(b->MaxChannel());
    }
    feed->source->Want(shown);
  }
  for (auto& feed : feeds_) {
    // The graphs of a new form have not heard that the stream ended earlier, so they are told
    // here.
    if (feed->stopped && feed->stream != nullptr && feed->stream->Ended()) SetState(*feed, dsEnded);
    // A feed carried over from the form before is not started again and keeps its sample count.
    if (!feed->started) Start(*feed);
  }
  UpdateTickers();
  if (options_.pulse && pulse_ == nullptr &&
      std::any_of(feeds_.begin(), feeds_.end(), [](const auto& f) { return f->stream; })) {
    pulse_ = new ui::TTimer(this);
    pulse_->SetInterval(1000);
    pulse_->SetOnTimer([this](ui::TObject*) { Pulse(); });
  }
  // Covers a form after which no running feed is left, so that no later Stop would call done; with
  // no feeds at all, all_of is true as well.
  if (!done_ && options_.limit > 0 && options_.done &&
      std::all_of(feeds_.begin(), feeds_.end(), [](const auto& f) { return f->stopped; })) {
    done_ = true;
    options_.done();
  }
}

void TSampler::Detach() {
  if (form_ == nullptr) return;
  for (auto& feed : feeds_) {
    for (TMonitorSource* b : feed->bindings)
      if (b->View() != nullptr) kept_.insert_or_assign(b->Key(), b->View()->History());
    feed->bindings.clear();
    feed->missing_told.clear();
  }
  form_ = nullptr;
}

// The form is going away, so the pointers to its bindings are dropped without reading their
// histories, unlike in Detach.
void TSampler::Notification(ui::TComponent* component, ui::TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != ui::opRemove || component != form_) return;
  for (auto& feed : feeds_) {
    feed->bindings.clear();
    feed->missing_told.clear();
  }
  form_ = nullptr;
}

void TSampler::Start(TFeed& feed) {
  feed.started = true;
  feed.last_sample = options_.clock();
  if (feed.stream == nullptr) {
    Take(feed);  // the base of rates and processor shares
    return;
  }
  // Without a descriptor there is nothing to watch, so the feed counts as finished at once and
  // cannot hold up done.
  if (feed.stream->Fd() < 0) {
    Stop(feed);
    return;
  }
  feed.watched = feed.stream->Fd();
  // The handler may keep this pointer: feeds_ holds its feeds by unique_ptr, so they stay put when
  // the vector grows, and Attach never erases the stream's feed.
  TFeed* f = &feed;
  ui::TApplication::WindowSystem()->Watch(feed.watched, [this, f] { Take(*f); });
}

void TSampler::UpdateTickers() {
  std::set<std::uint32_t> wanted;
  for (const auto& feed : feeds_)
    if (feed->stream == nullptr && !feed->stopped) wanted.insert(feed->source->Interval());
  // Tickers whose interval is still wanted are kept, so attaching a form again does not restart
  // their period.
  std::erase_if(tickers_, [&](const auto& t) { return !wanted.contains(t->interval); });
  for (std::uint32_t interval : wanted) {
    if (std::any_of(tickers_.begin(), tickers_.end(),
                    [&](const auto& t) { return t->interval == interval; }))
      continue;
    auto ticker = std::make_unique<TTicker>();
    ticker->interval = interval;
    if (options_.real_time) {
      ticker->fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
      if (ticker->fd < 0) throw rtl::EOutOfResources("Cannot make a timer of the real clock");
      // An interval of 1500 ms becomes 1 s and 500,000,000 ns. The first expiry comes after one
      // full interval, like the later ones.
      const timespec every{static_cast<time_t>(interval / 1000),
                           static_cast<long>(interval % 1000) * 1'000'000};
      const itimerspec period{every, every};
      ::timerfd_settime(ticker->fd, 0, &period, nullptr);
      const int fd = ticker->fd;
      ui::TApplication::WindowSystem()->Watch(fd, [this, fd, interval] {
        std::uint64_t expirations = 0;
        // The read also clears the descriptor's readiness, without which the loop would wake again
        // at once. Several missed periods come as one count and give a single Tick.
        if (::read(fd, &expirations, sizeof expirations) == sizeof expirations) Tick(interval);
      });
    } else {
      ticker->timer = new ui::TTimer(this);
      ticker->timer->SetInterval(interval);
      ticker->timer->SetOnTimer([this, interval](ui::TObject*) { Tick(interval); });
    }
    tickers_.push_back(std::move(ticker));
  }
}

void TSampler::Tick(std::uint32_t interval) {
  for (auto& feed : feeds_)
    if (feed->stream == nullptr && !feed->stopped && feed->source->Interval() == interval)
      Take(*feed);
}

void TSampler::Take(TFeed& feed) {
  if (feed.stopped) return;
  const std::uint64_t now = options_.clock();
  feed.source->Take(now, [&](std::span<const TValue> values) {
    if (feed.stopped) return;
    // The strip is laid out before the values go in, so that each lands where it is shown.
    bool layout = false;
    // `|=` does not short-circuit, so each binding resolves its channels even after one has asked
    // for a new layout; Feed below relies on that.
    for (TMonitorSource* b : feed.bindings) layout |= b->Resolve(*feed.source, values);
    if (layout && form_ != nullptr) form_->LayOut();
    for (TMonitorSource* b : feed.bindings) b->Feed(values);
    ++feed.samples;
    if (feed.stream != nullptr) {
      const std::uint64_t gap = now > feed.last_sample ? now - feed.last_sample : 0;
      // A running average with a weight of 1/8 for the newest gap: after 1000 ms, a gap of 200
      // gives (7000 + 200) / 8 = 900. The first gap counts from Start and is taken whole.
      feed.gap = feed.samples == 1 ? gap : (feed.gap * 7 + gap) / 8;
      feed.last_sample = now;
      if (feed.silent) SetState(feed, dsLive);
    }
    if (options_.limit > 0 && feed.samples >= options_.limit) Stop(feed);
  });
  if (!feed.source->Error().empty()) Report(feed, feed.source->ErrorKind(), feed.source->Error());
  for (std::size_t i = 0; i < feed.bindings.size(); ++i) {
    const TMonitorSource* b = feed.bindings[i];
    if (b->Found() || feed.samples == 0 || feed.missing_told[i] || !options_.report_missing)
      continue;
    // missing_told runs parallel to bindings, so a missing channel is reported once for each
    // binding, and not before a first sample has come.
    feed.missing_told[i] = true;
    const std::string text =
        b->Name() + ": " + feed.source->Name() + " has no channel '" + b->Channel() + "'";
    Report(feed, text, text);
  }
  // A stream that ended has no descriptor any more.
  if (feed.stream != nullptr && feed.stream->Ended()) {
    const std::string text = feed.source->Name() + ": " + feed.stream->EndReason();
    Report(feed, text, text);
    // The state is set before Stop, because Stop may call done at once and the graphs should show
    // the end by then.
    SetState(feed, dsEnded);
    Stop(feed);
  }
}

void TSampler::Pulse() {
  const std::uint64_t now = options_.clock();
  for (auto& feed : feeds_) {
    if (feed->stream == nullptr || feed->stopped || feed->silent) continue;
    // The allowance grows with the stream's own pace: at an average gap of 5000 ms it counts as
    // silent after more than 20,000 ms, or after kSilenceMs where that is longer.
    if (now - feed->last_sample > std::max(kSilenceMs, 4 * feed->gap)) SetState(*feed, dsNoData);
  }
}

void TSampler::SetState(TFeed& feed, TDataState state) {
  feed.silent = state == dsNoData;
  for (TMonitorSource* b : feed.bindings)
    if (b->View() != nullptr) b->View()->SetDataState(state);
}

void TSampler::Stop(TFeed& feed) {
  if (feed.stopped) return;
  feed.stopped = true;
  if (feed.watched >= 0) {
    ui::TApplication::WindowSystem()->Unwatch(feed.watched);
    feed.watched = -1;
  }
  Summarize(feed);
  if (done_ || options_.limit == 0 || !options_.done) return;
  if (std::all_of(feeds_.begin(), feeds_.end(), [](const auto& f) { return f->stopped; })) {
    // Set before the call, so that done cannot run a second time if it leads back here.
    done_ = true;
    options_.done();
  }
}

void TSampler::Report(TFeed& feed, const std::string& kind, const std::string& text) {
  // Each kind of problem once: a file that stays unreadable, or a flood of lines that are not
  // numbers, is counted, not reported every time.
  auto found = feed.problems.find(kind);
  // Beyond kMaxKinds a new kind is counted under the common entry, so the map holds at most 33
  // entries however varied the texts are.
  if (found == feed.problems.end() && feed.problems.size() >= kMaxKinds)
    found = feed.problems.try_emplace(kOtherKinds, 0).first;
  if (found == feed.problems.end()) found = feed.problems.emplace(kind, 0).first;
  if (found->second++ == 0 && options_.report)
    options_.report(found->first == kOtherKinds ? kOtherKinds + (": " + text) : text);
}

void TSampler::Summarize(TFeed& feed) {
  if (!options_.report) return;
  // A problem that came once has been reported in full already; only repeats get a total. Clearing
  // the map keeps a second call from repeating them.
  for (const auto& [kind, count] : feed.problems)
    if (count > 1) options_.report(kind + " (" + std::to_string(count) + " times in all)");
  feed.problems.clear();
}

}  // namespace mon
