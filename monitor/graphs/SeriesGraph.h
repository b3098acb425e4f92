// TSeriesGraph: a scrolling graph of one to four series that belong together, beside TVantrel:
// processor time as user, system and I/O wait stacked from the bottom (gsStacked), or traffic
// in above and out below a middle zero level (gsMirrored, two series). Its store is the
// history of the newest 1000 samples, values of 64 bits; it draws the newest that fit its
// width, as 1-pixel bars BetweenSpace apart, and hatches the time without samples. Like
// TVantrel it composes the whole picture off-screen on its background (the tiles of a
// TTileImage, shifted to its place, or ColorBg) within an optional bevel, and shows it in one
// copy (a composed bitmap: the paints are kept and written once, where it is shown); over the bars
// it writes the scale (faint round lines behind the bars, the limit in the left corners), the name
// and the newest values, and for stacked series a legend.
//
// Mirrored, both halves share ValueMax: in and out on one scale, each from the zero level
// outwards, where stacking them would add up two directions of a link into a sum that means
// nothing and bend the shape of the upper one over the lower.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "monitor/graphs/Overlay.h"
#include "monitor/graphs/SeriesView.h"
#include "rtl/ShortString.h"
#include "ui/controls/GraphicControl.h"
#include "ui/core/Collection.h"

namespace ctl {
class TTileImage;
}

namespace mon {

enum class TGraphStyle : std::uint8_t { gsStacked, gsMirrored };
using enum TGraphStyle;

// One series of a TSeriesGraph: its name and its colour. A change repaints the graph.
class TGraphSeries : public ui::TCollectionItem {
 public:
  explicit TGraphSeries(ui::TCollection* collection);
  std::string_view ClassName() const override { return "TGraphSeries"; }

  const std::string& Name() const { return name_; }
  void SetName(const std::string& value);  // compares, repaint
  ui::TColor Color() const { return color_; }
  void SetColor(ui::TColor value);  // compares, repaint

 private:
  std::string name_;
  ui::TColor color_;
};

class TSeriesGraph : public ui::TGraphicControl, public TSeriesView {
 public:
  // 150 × 72, lowered bevel, 1 pixel between bars, one series, limit 100, on black.
  explicit TSeriesGraph(ui::TComponent* owner);
  ~TSeriesGraph() override;
  std::string_view ClassName() const override { return "TSeriesGraph"; }

  // Published properties. Each compares first and stores; "layout" recomputes where the bars
  // go; then a repaint is requested.
  std::string AfterString() const { return after_string_.Str(); }
  void SetAfterString(const std::string& value);  // the unit for vuNumber
  std::uint8_t BetweenSpace() const { return between_space_; }
  void SetBetweenSpace(std::uint8_t value);  // 0 refused (rtl::EInvalidOperation); layout
  ui::TPanelBevel Bevel() const { return bevel_; }
  void SetBevel(ui::TPanelBevel value);  // layout
  ui::TColor ColorBg() const { return color_bg_; }
  void SetColorBg(ui::TColor value);
  ui::TColor ColorText() const { return color_text_; }
  void SetColorText(ui::TColor value);
  const std::string& DescString() const { return desc_string_; }
  void SetDescString(const std::string& value);  // the graph's name in its caption
  std::int32_t Divisor() const { return divisor_; }
  void SetDivisor(std::int32_t value);
  ui::TColor ScaleColor() const { return scale_color_; }
  void SetScaleColor(ui::TColor value);
  // The series, in stacking order (the first at the bottom; mirrored: the first above). A
  // change of their number empties the history.
  ui::TCollection& Series() { return *series_; }
  TGraphSeries& SeriesItem(int index) const;
  bool ShowScale() const { return show_scale_; }
  void SetShowScale(bool value);
  TGraphStyle Style() const { return style_; }
  void SetStyle(TGraphStyle value);
  ctl::TTileImage* TileImage() const { return tile_image_; }
  void SetTileImage(ctl::TTileImage* value);  // compares (same object)
  TValueUnits Units() const { return units_; }
  void SetUnits(TValueUnits value);
  // The value at the top (mirrored: at the top and at the bottom), 1 or more.
  std::int64_t ValueMax() const { return value_max_; }
  void SetValueMax(std::int64_t value);

  // How many bars fit, from the last layout (at most 1000).
  int ValuesCount() const { return values_count_; }

  // TSeriesView. AddSample draws at once when visible, unless the picture would not change.
  int SeriesCount() const override { return series_->Count() == 0 ? 1 : series_->Count(); }
  std::string SeriesName(int index) const override;
  void AddSample(std::span<const TSample> values) override;
  const TSampleRing& History() const override { return history_; }
  void SetHistory(const TSampleRing& history) override;
  std::int64_t Limit() const override { return value_max_; }
  void SetLimit(std::int64_t value) override { SetValueMax(value < 1 ? 1 : value); }
  std::int64_t LimitCeiling() const override { return INT64_MAX; }
  std::int64_t LargestShown() const override;
  TValueFormat Format() const override;
  void SetDataState(TDataState state) override;
  TDataState DataState() const { return state_; }
  std::optional<int> SampleAt(int x) const override;

  // The series changed (TGraphSeries and the collection call it).
  void SeriesChanged();

 protected:
  void Paint() override;
  void Notification(ui::TComponent* component, ui::TOperation operation) override;

 private:
  void CalcLayout();
  void Draw();
  // Whether the newest sample and all that were shown before it are alike.
  bool ScrolledAlike() const;
  // Draws the bars and notes what each covers and whether it has data.
  void DrawBars(ui::TCanvas& canvas, std::span<TCovered> covered, std::span<bool> data);
  void DrawOverlay(ui::TCanvas& canvas, std::span<const TCovered> covered,
                   std::span<const bool> data);
  // Pixel rows that `value` fills of a half (or whole) `rows` high.
  int RowsOf(std::int64_t value, int rows) const;
  ui::TColor SeriesColor(int index) const;

  rtl::ShortString after_string_;
  std::uint8_t between_space_ = 1;
  ui::TPanelBevel bevel_ = ui::bvLowered;
  ui::TColor color_bg_;
  ui::TColor color_text_;
  std::string desc_string_;
  std::int32_t divisor_ = 1;
  ui::TColor scale_color_;
  std::unique_ptr<ui::TCollection> series_;
  bool show_scale_ = true;
  TGraphStyle style_ = gsStacked;
  ctl::TTileImage* tile_image_ = nullptr;
  TValueUnits units_ = vuNumber;
  std::int64_t value_max_ = 100;
  TDataState state_ = dsLive;
  TSampleRing history_;
  // Layout: the area within the bevel, the bars that fit, the zero row.
  ui::TRect inner_;
  int values_count_ = 0;
  int zero_row_ = 0;
  int last_width_ = -1, last_height_ = -1;
};

}  // namespace mon
