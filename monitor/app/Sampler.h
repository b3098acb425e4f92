// TSampler: runs the sources of a monitor's form on the message loop. For each /proc source and
// interval that bindings name it makes one source and one timer, and it watches the stream of
// the command line ("input") on the loop; every sample goes to the bindings of its source.
// Owned by the form, it goes with it: its timers stop and the stream is no longer watched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
  // Receives each problem once, as one line: a file that cannot be read, a stream that ended,
  // a channel that a source does not have.
  std::function<void(const std::string&)> report;
  // Whether a binding whose channel its source lacks is reported (a form of the user's; the
  // built-in strip for a stream has graphs for more columns than most streams give).
  bool report_missing = true;
};

class TSampler : public ui::TComponent {
 public:
  // Takes the bindings of `form` as they are now; `form` owns the sampler.
  TSampler(TMonitorForm& form, TSamplerOptions options);
  ~TSampler() override;
  std::string_view ClassName() const override { return "TSampler"; }

  // Takes a first sample of every /proc source, then starts the timers and the watch.
  void Start();
  // The sources made, in the order the bindings first name them.
  std::vector<const TSource*> Sources() const;

 private:
  struct TFeed {
    std::unique_ptr<TSource> source;
    TStreamSource* stream = nullptr;  // the same object, when it is the stream
    ui::TTimer* timer = nullptr;
    std::vector<TMonitorSource*> bindings;
    std::uint64_t samples = 0;
    int watched = -1;  // the descriptor watched on the loop
    bool stopped = false;
    std::string last_error;
    std::vector<bool> missing_told;  // per binding: its missing channel was reported
  };

  void Take(TFeed& feed);
  void Stop(TFeed& feed);
  void Report(TFeed& feed, const std::string& problem);

  TMonitorForm& form_;
  TSamplerOptions options_;
  std::vector<std::unique_ptr<TFeed>> feeds_;
  bool done_ = false;
};

}  // namespace mon
