// TMonitorSource: binds one graph of the monitor's form to channels of a source of values, one
// channel for each series of the graph. The graph keeps exactly its own properties; the binding
// feeds it (AddSample), sets its limit from a channel (MaxChannel) or, with AutoMax, lets the
// limit follow the largest value shown, names it after the source's labels where the form left
// it without a name, and writes its hint. Graphs are the monitor's own (TScaledVantrel,
// TSeriesGraph) or plain TVantrel graphs, which it feeds through a TVantrelView.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/graphs/SeriesView.h"
#include "monitor/sources/Source.h"
#include "ui/controls/ControlEvents.h"
#include "ui/core/Component.h"

namespace ui {
class TGraphicControl;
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
  // A TVantrel (the monitor's TScaledVantrel among them) or a TSeriesGraph;
  // rtl::EInvalidOperation for another control.
  ui::TGraphicControl* Graph() const { return graph_; }
  void SetGraph(ui::TGraphicControl* value);
  // The name of a /proc source (kProcSourceNames) or "input", the command line's stream;
  // rtl::EReadError for any other.
  const std::string& Source() const { return source_; }
  void SetSource(const std::string& value);
  // The channels of the graph's series in their order, separated by commas ("cpu user, cpu
  // system, cpu iowait"; "eth0 rx"; "column 2").
  const std::string& Channel() const { return channel_; }
  void SetChannel(const std::string& value);
  // The names of Channel, one per series.
  const std::vector<std::string>& Channels() const { return channels_; }
  // A channel whose value becomes the graph's limit at each sample ("mem total"); empty: none.
  const std::string& MaxChannel() const { return max_channel_; }
  void SetMaxChannel(const std::string& value) { max_channel_ = value; }
  // Milliseconds between samples of a /proc source, 1 to kMaxInterval (default 1000);
  // rtl::EReadError otherwise. A stream is read as its lines come.
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t value);
  // Whether the limit follows the values shown, with room above them and without flickering
  // (off: the graph's limit is its own, or MaxChannel's).
  bool AutoMax() const { return auto_max_; }
  void SetAutoMax(bool value) { auto_max_ = value; }

  // The graph as it is fed; null without a graph.
  TSeriesView* View() const { return view_; }
  // What the binding shows, for handing a graph's history to the graph of the same binding in a
  // form read again: the source, the interval and the channels.
  std::string Key() const;
  // Looks for the channels in `source`'s sample `values`: a graph none of whose channels the
  // source has (yet) is hidden, and is shown again once one appears. Returns true when the
  // graph's visibility changed, so that the strip is laid out anew before the value goes in.
  bool Resolve(const TSource& source, std::span<const TValue> values);
  // Adds the channels' values of the sample resolved to the graph (missing ones as such).
  void Feed(std::span<const TValue> values);
  // True while the source has at least one of the channels, as of the latest sample.
  bool Found() const { return found_; }
  // What the hint over the graph says with the pointer at `x` (graph coordinates): the source,
  // what the graph shows and its values at the bar nearest to `x`, with how long ago they came
  // ("memory, mem: 734 MiB, 3 s ago"; "cpu: user 10.2 %, system 3.1 %, iowait 0 %, now"), or
  // that there is no data there; empty without a graph. The graph's OnMouseMove puts it into
  // the graph's Hint, after any handler the graph had.
  std::string HintAt(int x) const;

 protected:
  void Notification(ui::TComponent* component, ui::TOperation operation) override;

 private:
  bool SetHidden(bool hidden);
  void PointerMoved(int x);
  void Release();
  // Names the graph (or its series) after the source's labels where the form gave no name.
  void Label(const TSource& source);

  ui::TGraphicControl* graph_ = nullptr;
  TSeriesView* view_ = nullptr;
  std::unique_ptr<TSeriesView> adapter_;  // for a plain TVantrel
  ui::TMouseMoveEvent graph_moved_;       // the graph's own OnMouseMove, called first
  std::string source_ = "cpu";
  std::string channel_ = "cpu";
  std::vector<std::string> channels_{"cpu"};
  std::string max_channel_;
  std::uint32_t interval_ = 1000;
  bool auto_max_ = false;
  std::vector<std::optional<std::size_t>> indexes_;  // of the channels, once found: kept
  std::optional<std::size_t> max_index_;
  bool resolved_ = false;
  bool found_ = false;
  bool hidden_ = false;  // the graph was hidden here, not by the form
};

}  // namespace mon
