/*
 * Groups the form's bindings into feeds and carries each feed's samples to its bindings. The
 * constructor only builds the feeds; Start samples the /proc ones and leaves further calls of Take
 * to timers or, for the stream, to a watch on its descriptor. Take delivers values and reports
 * problems, while Stop retires a feed and, under a limit, runs `done` once no feed is left
 * running.
 */
#include "Sampler.h"

#include <algorithm>

#include "MonitorForm.h"
#include "MonitorSource.h"
#include "monitor/sources/ProcSources.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/forms/Timer.h"

namespace mon {
TSampler::TSampler(TMonitorForm& form, TSamplerOptions options)
    : TComponent(&form), form_(form), options_(std::move(options)) {
  // Kept as a raw pointer because options_.input is moved into the first feed that needs it; later
  // "input" bindings still pass the null check and find that feed.
  TStreamSource* const stream = options_.input.get();
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* binding = dynamic_cast<TMonitorSource*>(form.Components(i));
    if (binding == nullptr || binding->Graph() == nullptr) continue;
    const bool input = binding->Source() == "input";
    if (input && stream == nullptr)
      throw rtl::EInvalidOperation(binding->Name() + " reads 'input', which needs - or --command");
    // Two "cpu" bindings with equal intervals share a feed, a third with another interval gets its
    // own; "input" bindings share the stream whatever their interval.
    auto same = std::find_if(feeds_.begin(), feeds_.end(), [&](const auto& f) {
      return input ? f->stream != nullptr
                   : f->stream == nullptr && f->source->Name() == binding->Source() &&
                         f->source->Interval() == binding->Interval();
    });
    if (same == feeds_.end()) {
      auto feed = std::make_unique<TFeed>();
      if (input) {
        feed->stream = stream;
        feed->source = std::move(options_.input);
      } else {
        // The network's source with its totals over the interfaces ("net rx", "net tx").
        feed->source = MakeProcSource(binding->Source(), options_.proc_root, true);
        if (feed->source == nullptr)
          throw rtl::EInvalidOperation("no /proc source '" + binding->Source() + "'");
        feed->source->SetInterval(binding->Interval());
      }
      same = feeds_.insert(feeds_.end(), std::move(feed));
    }
    (*same)->bindings.push_back(binding);
    (*same)->missing_told.push_back(false);
  }
}

TSampler::~TSampler() {
  // The watch's callback holds this object and the feed, so it must go before they do.
  for (auto& feed : feeds_)
    if (feed->watched >= 0 && ui::TApplication::WindowSystem() != nullptr)
      ui::TApplication::WindowSystem()->Unwatch(feed->watched);
}

std::vector<const TSource*> TSampler::Sources() const {
  std::vector<const TSource*> out;
  for (const auto& feed : feeds_) out.push_back(feed->source.get());
  return out;
}

void TSampler::Start() {
  for (auto& owned : feeds_) {
    TFeed* feed = owned.get();
    if (feed->stream == nullptr) {
      Take(*feed);
      // A limit of 1 is reached by the first sample, and then no timer is made.
      if (feed->stopped) continue;
      feed->timer = new ui::TTimer(this);
      feed->timer->SetInterval(feed->source->Interval());
      feed->timer->SetOnTimer([this, feed](ui::TObject*) { Take(*feed); });
    } else if (feed->stream->Fd() >= 0) {
      feed->watched = feed->stream->Fd();
      ui::TApplication::WindowSystem()->Watch(feed->watched, [this, feed] { Take(*feed); });
    } else {
      Stop(*feed);
    }
  }
  // Without feeds Stop is never called, so `done` has to run from here.
  if (feeds_.empty() && options_.limit > 0 && options_.done) {
    done_ = true;
    options_.done();
  }
}

void TSampler::Take(TFeed& feed) {
  if (feed.stopped) return;
  feed.source->Take(options_.clock(), [&](std::span<const TValue> values) {
    // If one Take delivers several samples, those past the limit are dropped: with a limit of 3, a
    // fourth is ignored.
    if (feed.stopped) return;
    // The strip is laid out before the values go in, so that each lands where it is shown.
    bool layout = false;
    // `|=` does not short-circuit, so each binding resolves even after one has asked for a layout.
    for (TMonitorSource* b : feed.bindings) layout |= b->Resolve(*feed.source, values);
    if (layout) form_.LayOut();
    for (TMonitorSource* b : feed.bindings) b->Feed(values);
    ++feed.samples;
    if (options_.limit > 0 && feed.samples >= options_.limit) Stop(feed);
  });
  if (!feed.source->Error().empty()) Report(feed, feed.source->Error());
  for (std::size_t i = 0; i < feed.bindings.size(); ++i) {
    const TMonitorSource* b = feed.bindings[i];
    // A channel counts as missing only after a sample has arrived.
    if (b->Found() || feed.samples == 0 || feed.missing_told[i] || !options_.report_missing)
      continue;
    feed.missing_told[i] = true;
    if (options_.report)
      options_.report(b->Name() + ": " + feed.source->Name() + " has no channel '" + b->Channel() +
                      "'");
  }
  // A stream that ended has no descriptor any more.
  if (feed.stream != nullptr && feed.stream->Ended()) {
    // Reported before Stop, which may run `done`.
    Report(feed, feed.source->Name() + ": " + feed.stream->EndReason());
    Stop(feed);
  }
}

void TSampler::Stop(TFeed& feed) {
  if (feed.stopped) return;
  feed.stopped = true;
  if (feed.timer != nullptr) feed.timer->SetEnabled(false);
  if (feed.watched >= 0) {
    ui::TApplication::WindowSystem()->Unwatch(feed.watched);
    // Keeps the destructor from unwatching the descriptor again.
    feed.watched = -1;
  }
  if (done_ || options_.limit == 0 || !options_.done) return;
  if (std::all_of(feeds_.begin(), feeds_.end(), [](const auto& f) { return f->stopped; })) {
    // Set before the call, so that `done` cannot run twice if it leads back here.
    done_ = true;
    options_.done();
  }
}

void TSampler::Report(TFeed& feed, const std::string& problem) {
  // Each problem once in a row: a file that stays unreadable is not reported every second.
  if (problem == feed.last_error) return;
  // Success does not clear this: an error that goes away and returns unchanged stays silent, while
  // A, B, A gives three reports.
  feed.last_error = problem;
  if (options_.report) options_.report(problem);
}

}  // namespace mon
