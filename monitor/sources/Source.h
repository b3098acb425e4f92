// TSource: where a monitor's values come from. A source reads one place (a file below /proc, a
// command's output) and yields samples; each sample holds one value per channel, and each
// channel is one series a graph can show: a name, a unit and a divisor.
//
// The loop drives a source in one of two ways. A polled source (Fd() is -1) is sampled by Take
// every Interval() milliseconds on the loop's own timer. A stream source exposes a descriptor;
// the loop waits for it to become readable and then calls Take, which reads what arrived
// without blocking and yields a sample for each complete line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mon {

// One value of a sample, in units of 1 / the channel's divisor; empty where the channel had
// none this time (a rate's first reading, an interface that has gone, a short line).
using TValue = std::optional<std::int64_t>;

// An unsigned count as a value, held to 2^63 - 1.
inline std::int64_t ClampToValue(std::uint64_t count) {
  return count > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX
                                                       : static_cast<std::int64_t>(count);
}

// What one series of values means: a graph shows Value / Divisor followed by Unit.
struct TChannel {
  std::string Name;
  std::string Unit;
  std::int32_t Divisor = 1;
  // What the series is called where it is shown, when the source knows better than its name
  // (a stream's columns named by its first line); empty otherwise.
  std::string Label = {};
};

// Receives one sample: a value for each channel, in the order of TSource::Channels().
using TSampleSink = std::function<void(std::span<const TValue>)>;

class TSource {
 public:
  virtual ~TSource() = default;
  TSource(const TSource&) = delete;
  TSource& operator=(const TSource&) = delete;

  // What is read, for example "cpu" or "command".
  const std::string& Name() const { return name_; }
  // The channels found so far. A channel keeps its index for the source's life; channels that
  // appear later (a new interface, a longer line) are added at the end.
  const std::vector<TChannel>& Channels() const { return channels_; }
  // The index of the channel called `name`, or nothing.
  std::optional<std::size_t> FindChannel(std::string_view name) const;

  // Milliseconds between samples when the loop polls the source; 0: it is not polled.
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t ms) { interval_ = ms; }
  // The descriptor the loop waits on for readability, or -1 for a polled source (and for a
  // stream that has ended).
  virtual int Fd() const { return -1; }

  // Tells the source which channels are shown: it may then read and parse only what they need
  // (the others may have no values). Without it, every channel is.
  virtual void Want(std::span<const std::string> channels) { (void)channels; }

  // Takes the samples available now and passes each to `sink`: a polled source takes one, a
  // stream source one for each complete line that has arrived. `now` is the time in
  // milliseconds on a steady clock of the caller's choice; rates are measured with it. Never
  // blocks. Raises rtl::EOutOfMemory when memory runs out; the counters behind rates are then
  // as they were.
  virtual void Take(std::uint64_t now, const TSampleSink& sink) = 0;
  // What went wrong in the latest Take ("<file>: line 3: ..."), empty when nothing did. A
  // problem in one line costs only that line's values.
  const std::string& Error() const { return error_; }
  // The kind of that problem, the same for the same problem in other lines or with other
  // words: the message without its line number and the texts quoted in it
  // ("stdin: not a number").
  std::string ErrorKind() const;

 protected:
  TSource(std::string name, std::uint32_t interval) : name_(std::move(name)), interval_(interval) {}

  // Adds a channel and returns its index; the values of the next sample grow with it.
  std::size_t AddChannel(TChannel channel);
  // The channel at `index`, to change how it is shown.
  TChannel& ChannelAt(std::size_t index) { return channels_[index]; }
  // Makes room for `count` more channels, so that adding them cannot fail.
  void ReserveChannels(std::size_t count);
  // The index of the channel `name`, looked up first at `hint` (where it was last time).
  std::optional<std::size_t> FindChannel(std::string_view name, std::size_t hint) const;

  // The values of the sample being taken, one per channel; ClearValues empties them all.
  std::span<TValue> Values() { return values_; }
  void ClearValues();
  // Passes the values of the sample being taken to `sink`.
  void Deliver(const TSampleSink& sink) const { sink(std::span<const TValue>(values_)); }

  void ClearError() { error_.clear(); }
  // Keeps the first problem of a Take; later ones add nothing.
  void SetError(std::string message);

 private:
  std::string name_;
  std::uint32_t interval_;
  std::vector<TChannel> channels_;
  std::vector<TValue> values_;
  std::string error_;
};

}  // namespace mon
