// TMonitorSource: binds one graph of the monitor's form to one channel of a source of values.
// The graph keeps exactly its own properties; the binding only feeds it (AddValue) and, with
// AutoMax, sets its ValueMax to the round number above the largest value it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "monitor/sources/Source.h"
#include "ui/controls/ControlEvents.h"
#include "ui/core/Component.h"

namespace ctl {
class TVantrel;
}

namespace mon {

class TMonitorSource : public ui::TComponent {
 public:
  static constexpr std::uint32_t kMaxInterval = 86'400'000;  // a day

  explicit TMonitorSource(ui::TComponent* owner);
  // Gives the graph back the OnMouseMove it had.
  ~TMonitorSource() override;
  std::string_view ClassName() const override { return "TMonitorSource"; }

  // Published properties.
  ctl::TVantrel* Graph() const { return graph_; }
  void SetGraph(ctl::TVantrel* value);
  // The name of a /proc source (kProcSourceNames) or "input", the command line's stream;
  // rtl::EReadError for any other.
  const std::string& Source() const { return source_; }
  void SetSource(const std::string& value);
  // The channel's name in its source ("cpu", "eth0 rx", "column 2").
  const std::string& Channel() const { return channel_; }
  void SetChannel(const std::string& value) { channel_ = value; }
  // Milliseconds between samples of a /proc source, 1 to kMaxInterval (default 1000);
  // rtl::EReadError otherwise. A stream is read as its lines come.
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t value);
  // Whether ValueMax follows the values shown (off: the graph's limits are its own).
  bool AutoMax() const { return auto_max_; }
  void SetAutoMax(bool value) { auto_max_ = value; }

  // Looks for the channel in `source`'s sample `values`: a channel the source does not have
  // (yet) hides the graph, and its appearance shows it again. Returns true when the graph's
  // visibility changed, so that the strip is laid out anew before the value goes in.
  bool Resolve(const TSource& source, std::span<const TValue> values);
  // Adds the channel's value of the sample resolved, when it has one, to the graph.
  void Feed(std::span<const TValue> values);
  // True while the source has the channel, as of the latest sample.
  bool Found() const { return found_; }
  // What the hint over the graph says with the pointer at `x` (graph coordinates): the
  // source, the channel, and the value of the bar nearest to `x` with how long ago it came
  // ("cpu, cpu: 14.1 % cpu, 3 s ago"); empty where no bar is shown. The graph's OnMouseMove
  // puts it into the graph's Hint, after any handler the graph had.
  std::string HintAt(int x) const;

 protected:
  void Notification(ui::TComponent* component, ui::TOperation operation) override;

 private:
  bool SetHidden(bool hidden);
  void PointerMoved(int x);

  ctl::TVantrel* graph_ = nullptr;
  ui::TMouseMoveEvent graph_moved_;  // the graph's own OnMouseMove, called first
  std::string source_ = "cpu";
  std::string channel_ = "cpu";
  std::uint32_t interval_ = 1000;
  bool auto_max_ = false;
  std::optional<std::size_t> index_;  // of the channel, once found: it keeps it
  bool found_ = false;
  bool hidden_ = false;  // the graph was hidden here, not by the form
};

}  // namespace mon
