// TScaledVantrel: a TVantrel that says what its height means. Over the graph's own drawing,
// which stays exactly TVantrel's, it paints in the bar view faint dotted scale lines at round
// values (behind the bars, around the texts), the upper limit in the top-left corner (and the
// lower one in the bottom-left corner where it is not zero), and a caption of its own after
// it: the graph's name (DescString) and the newest value, in a unit chosen from the value
// (Units), shortened to fit. It keeps the history of its samples, so that a graph made wider
// shows the older ones that exist, and hatches the time without samples. The labels view is
// TVantrel's alone.
//
// Feed it through AddSample, which keeps the history; TVantrel's own AddValue does not. Of
// TVantrel's setters, those that draw at once draw without the overlay; it is back with the
// next sample or repaint.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ctl/Vantrel.h"
#include "monitor/graphs/Overlay.h"
#include "monitor/graphs/SeriesView.h"

namespace mon {

// The bar of a TVantrel nearest to `x` (control coordinates), as how many bars it stands before
// the newest; nothing without bars or outside the control.
std::optional<int> BarAt(const ctl::TVantrel& graph, int x);

class TScaledVantrel : public ctl::TVantrel, public TSeriesView {
 public:
  // TVantrel's defaults, but DispUpper False: the overlay's caption takes the place of
  // TVantrel's own.
  explicit TScaledVantrel(ui::TComponent* owner);
  std::string_view ClassName() const override { return "TScaledVantrel"; }

  // Published properties; each compares first, stores and requests a repaint.
  // The scale lines and the limits written in the corners (default True).
  bool ShowScale() const { return show_scale_; }
  void SetShowScale(bool value);
  // What the samples count; with Divisor and, for vuNumber, AfterString as the unit.
  TValueUnits Units() const { return units_; }
  void SetUnits(TValueUnits value);
  // The colour of the scale, the limits and all that is greyed (default clGray).
  ui::TColor ScaleColor() const { return scale_color_; }
  void SetScaleColor(ui::TColor value);
  // The caption gives the value as part of the limit ("4.21 of 23.5 GiB") in place of the
  // corner's upper limit (default False): for a limit that is a total, not a scale.
  bool LimitInCaption() const { return limit_in_caption_; }
  void SetLimitInCaption(bool value);

  // TSeriesView, of one series.
  int SeriesCount() const override { return 1; }
  std::string SeriesName(int) const override { return DescString(); }
  void AddSample(std::span<const TSample> values) override;
  const TSampleRing& History() const override { return history_; }
  void SetHistory(const TSampleRing& history) override;
  // ValueMax; held to ValueMin + 1 to 2^31 - 1, what the graph's limits can take.
  std::int64_t Limit() const override { return ValueMax(); }
  void SetLimit(std::int64_t value) override;
  std::int64_t LimitCeiling() const override { return INT32_MAX; }
  std::int64_t LargestShown() const override;
  TValueFormat Format() const override;
  void SetDataState(TDataState state) override;
  TDataState DataState() const { return state_; }
  std::optional<int> SampleAt(int x) const override { return BarAt(*this, x); }

 protected:
  void Paint() override;

 private:
  // Fills TVantrel's entries anew from the history once the number of bars shown has changed.
  void Refill();
  void DrawOverlay();
  // The row TVantrel draws the value `v` at: its bar ends there.
  int RowOf(std::int64_t v) const;

  bool show_scale_ = true;
  TValueUnits units_ = vuNumber;
  ui::TColor scale_color_;
  bool limit_in_caption_ = false;
  TDataState state_ = dsLive;
  TSampleRing history_;
  int filled_;  // the ValuesCount that TVantrel's entries were filled for
};

}  // namespace mon
