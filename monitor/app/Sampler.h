// TSampler: runs the sources that the bindings of a monitor's form name, on the message loop.
// For each /proc source and interval it makes one source, and one timer takes every source of
// an interval at once (one drawing and one present a tick); it watches the stream of the
// command line ("input") on the loop. Every sample goes to the bindings of its source.
//
// It lives beside the form, not in it (the application owns it), so that the form can be read again
// (Detach, load, Attach) without losing the sources, a running command, or the history of the
// graphs: each graph of the new form gets the samples that the graph of the same binding had.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monitor/graphs/SampleRing.h"
#include "monitor/graphs/SeriesView.h"
#include "monitor/sources/Source.h"
#include "monitor/sources/StreamSource.h"
#include "ui/core/Component.h"

namespace ui {
class TTimer;
}

namespace mon {

class TMonitorForm;
class TMonitorSource;

struct TSamplerOptions {
  std::string proc_root = "/proc";
  // The command line's stream, for bindings to "input"; may be null when none names it.
  std::unique_ptr<TStreamSource> input;
  // Milliseconds on a steady clock: rates are measured with it.
  std::function<std::uint64_t()> clock;
  // With a limit, each source stops after that many samples, and `done` runs once every
  // source has stopped or its stream ended.
  std::uint64_t limit = 0;
  std::function<void()> done;
  // Takes the sources' turns from timers of the real clock (timerfd) watched on the loop,
  // instead of the loop's timers: a snapshot on the headless system's virtual clock samples as
  // a window would.
  bool real_time = false;
  // Whether a stream that has fallen silent is shown as such: it is measured on `clock`, so
  // not on a virtual one.
  bool pulse = true;
  // Receives each kind of problem once, as one line (a file that cannot be read, a line of a
  // stream that is not numbers, a stream that ended, a channel that a source does not have),
  // and when the source stops, how often it came.
  std::function<void(const std::string&)> report;
  // Whether a binding whose channel its source lacks is reported (a form of the user's; the
  // built-in strip for a stream has graphs for more columns than most streams give).
  bool report_missing = true;
};

class TSampler : public ui::TComponent {
 public:
  // A stream silent this long, and four times as long as its lines usually are apart, is shown
  // as without data.
  static constexpr std::uint64_t kSilenceMs = 3000;

  // `owner` is to be the application (or a component it owns): the loop finds the timers there.
  TSampler(ui::TComponent* owner, TSamplerOptions options);
  ~TSampler() override;
  std::string_view ClassName() const override { return "TSampler"; }

  // Feeds the bindings of `form` from now on: makes the sources and timers they need, takes a
  // first sample of each new /proc source at once (rates and processor shares measure from
  // it), gives each graph the history of its binding before the last Detach, and drops the
  // sources no binding names any more. Raises rtl::EInvalidOperation when a binding reads
  // "input" without a stream.
  void Attach(TMonitorForm& form);
  // Stops feeding the form and keeps the history of each of its graphs for the next Attach.
  void Detach();
  // The sources made, in the order the bindings first named them.
  std::vector<const TSource*> Sources() const;
  // Samples taken of the source `index` (as Sources()).
  std::uint64_t Samples(std::size_t index) const { return feeds_[index]->samples; }

 protected:
  // A form freed while attached: its bindings go with it, and nothing is read of them.
  void Notification(ui::TComponent* component, ui::TOperation operation) override;

 private:
  struct TFeed {
    std::unique_ptr<TSource> source;
    TStreamSource* stream = nullptr;  // the same object, when it is the stream
    std::vector<TMonitorSource*> bindings;
    std::vector<bool> missing_told;  // per binding: its missing channel was reported
    std::uint64_t samples = 0;
    bool started = false;
    bool stopped = false;
    int watched = -1;                               // the descriptor watched on the loop
    std::map<std::string, std::uint64_t> problems;  // by kind: how often
    std::uint64_t last_sample = 0;                  // ms, of the stream's latest sample
    std::uint64_t gap = 0;                          // ms, usual between the stream's samples
    bool silent = false;
  };
  struct TTicker;

  TFeed* FeedFor(const TMonitorSource& binding);
  void Start(TFeed& feed);
  void Tick(std::uint32_t interval);
  void Take(TFeed& feed);
  void Stop(TFeed& feed);
  void Pulse();
  void Report(TFeed& feed, const std::string& kind, const std::string& text);
  void Summarize(TFeed& feed);
  void SetState(TFeed& feed, TDataState state);
  void UpdateTickers();

  TSamplerOptions options_;
  TMonitorForm* form_ = nullptr;
  std::vector<std::unique_ptr<TFeed>> feeds_;
  std::vector<std::unique_ptr<TTicker>> tickers_;
  ui::TTimer* pulse_ = nullptr;
  std::map<std::string, TSampleRing> kept_;  // histories by binding key, between forms
  bool done_ = false;
};

}  // namespace mon
