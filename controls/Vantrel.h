#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/Numbers.h"
#include "rtl/Real48.h"
#include "rtl/ShortString.h"
#include "ui/controls/GraphicControl.h"

namespace ui {
class TCanvas;
class TImage;
}  // namespace ui

namespace ctl {

class TTileImage;

/// What a graph shows: bars with the newest value as caption (vsGraph), or the newest value as
/// three centred lines of text (vsLabels).
enum class TViewStyle : std::uint8_t { vsGraph, vsLabels };
using enum TViewStyle;

/// The layout's results, read back by tools and tests.
struct TVantrelLayout {
  rtl::Extended Scale = 0;       ///< pixel rows per value unit, as held (40 bits)
  rtl::Extended ZeroPos = 0;     ///< the zero level as a real row, as held (40 bits)
  std::int32_t ZeroLine = 0;     ///< pixel row of the zero level
  ui::TRect InnerRect;           ///< the area inside the bevel
  std::int32_t ValuesCount = 0;  ///< the entries shown: as many bars as fit
};

/// A compact scrolling value graph. It keeps 1000 integer samples, maps ValueMin to
/// ValueMax onto its height and draws the newest samples as bars from the zero level (vsGraph)
/// or as three centred text lines (vsLabels).
class TVantrel : public ui::TGraphicControl {
 public:
  static constexpr int kStoreSize = 1000;  ///< The samples kept, shown or not.

  /// Writes the defaults directly (88 × 65, raised bevel, -20 to 100, 3 pixels between bars) and
  /// computes the layout; draws nothing, so a graph can be created without a parent.
  explicit TVantrel(ui::TComponent* owner);
  /// Frees the line pen; the Image and TileImage controls are borrowed and stay.
  ~TVantrel() override;
  std::string_view ClassName() const override { return "TVantrel"; }

  /// Scrolls the shown entries one place towards the oldest end and stores `value` as the
  /// newest; draws at once when visible. Without a shown entry (ValuesCount <= 0) the sample is
  /// kept nowhere and the graph only draws.
  void AddValue(std::int64_t value);
  /// Replaces entry `index` (0 is the oldest) and draws at once, visible or not, but only when
  /// the stored value differs from `value`.
  void SetValue(std::uint8_t index, std::int32_t value);

  // Published properties. Refresh rules: "repaint" requests one (Invalidate), "draws" draws at
  // once; "compares" means that assigning the value already held does nothing.

  /// The unit after the value: in the caption (with DispAfter) and as the labels' third line.
  const rtl::ShortString& AfterString() const { return after_string_; }
  void SetAfterString(const rtl::ShortString& value);  ///< compares, repaint
  /// Pixels from one bar to the next (3), which decides how many entries show.
  std::uint8_t BetweenSpace() const { return between_space_; }
  /// 0 is refused (an error box while designing, silently otherwise); compares, layout, draws.
  void SetBetweenSpace(std::uint8_t value);
  /// The frame: none, lowered or raised (bvRaised); a bevel takes one pixel on each side.
  ui::TPanelBevel Bevel() const { return bevel_; }
  void SetBevel(ui::TPanelBevel value);  ///< compares, layout, repaint
  /// The background where no picture lies under the graph (clBtnFace).
  ui::TColor ColorBg() const { return color_bg_; }
  void SetColorBg(ui::TColor value);  ///< compares, repaint
  /// The colour of the bars (clRed).
  ui::TColor ColorFg() const { return color_fg_; }
  void SetColorFg(ui::TColor value);  ///< compares, repaint
  /// The colour of the caption and the labels (clWindowText).
  ui::TColor ColorText() const { return color_text_; }
  void SetColorText(ui::TColor value);  ///< draws
  /// The first line of the labels view, UTF-8.
  const std::string& DescString() const { return desc_string_; }
  void SetDescString(const std::string& value);  ///< repaint only in the labels view
  /// Whether the bar view shows the newest value as a caption at its top (True).
  bool DispUpper() const { return disp_upper_; }
  void SetDispUpper(bool value);  ///< compares, repaint
  /// Whether the caption ends with AfterString (True).
  bool DispAfter() const { return disp_after_; }
  void SetDispAfter(bool value);  ///< compares, repaint
  /// The shown value is the sample divided by it (1); 0 shows no value (see ValueText).
  std::int32_t Divisor() const { return divisor_; }
  void SetDivisor(std::int32_t value);  ///< compares, repaint
  /// An image control whose picture is the background, where it lies under the graph; borrowed,
  /// cleared when it goes. TileImage comes first.
  ui::TImage* Image() const { return image_; }
  void SetImage(ui::TImage* value);  ///< compares (same object), repaint
  /// The graph's own pen, never null; changes made to it directly show at the next drawing.
  ui::TPen* LinePen() const { return line_pen_.get(); }
  void SetLinePen(const ui::TPen* value);  ///< copies the attributes (Assign), draws
  /// The value at which the reference line lies across the bars (0).
  std::int32_t LinePos() const { return line_pos_; }
  void SetLinePos(std::int32_t value);  ///< draws
  /// Whether the reference line shows, in LinePen (False).
  bool ShowLine() const { return show_line_; }
  void SetShowLine(bool value);  ///< draws
  /// A tile strip whose tiles, where they lie under the graph, are its background; borrowed,
  /// cleared when it goes.
  TTileImage* TileImage() const { return tile_image_; }
  void SetTileImage(TTileImage* value);                       ///< compares (same object), repaint
  std::int32_t ValuesCount() const { return values_count_; }  ///< read-only, set by the layout
  /// The value at the top of the graph (100); higher samples show as this.
  std::int32_t ValueMax() const { return value_max_; }
  void SetValueMax(std::int32_t value);  ///< compares, layout, repaint
  /// The value at the bottom of the graph (-20); lower samples show as this.
  std::int32_t ValueMin() const { return value_min_; }
  void SetValueMin(std::int32_t value);  ///< compares, layout, repaint
  /// Bars or labels (vsGraph).
  TViewStyle ViewStyle() const { return view_style_; }
  void SetViewStyle(TViewStyle value);  ///< compares, repaint

  /// The layout's results.
  TVantrelLayout Layout() const;
  /// The entry `index` of the store (0 is the oldest, ValuesCount() - 1 the newest shown);
  /// std::out_of_range outside 0 to kStoreSize - 1.
  std::int64_t Value(int index) const { return values_.at(static_cast<std::size_t>(index)); }

  /// The text of the newest value as `view` shows it, or nothing when Divisor is 0 or no entry
  /// is shown. Raises EInvalidOp when the number to write lies outside the 32-bit range.
  std::optional<std::string> ValueText(TViewStyle view) const;

 protected:
  /// Draws the whole graph, as the setters that draw do.
  void Paint() override;
  /// Clears the Image or TileImage reference when the control it names goes away.
  void Notification(ui::TComponent* component, ui::TOperation operation) override;

 private:
  /// The tests' view of how often the graph has drawn and at which size it drew last
  /// (tests/support/VantrelProbe.h).
  friend struct TVantrelProbe;

  bool Bevelled() const { return bevel_ != ui::bvNone; }
  /// Maps the value range and size onto FScale, FZeroPos, FZeroLine, FInnerRect and ValuesCount,
  /// in that order, and narrows the control so that no more bars fit than the store holds.
  void CalcLayout();
  /// Composes the whole picture and shows it before returning; recomputes the layout first when
  /// the size changed since the previous drawing.
  void DrawGraph();
  /// The parts of one drawing, each on the off-screen canvas.
  void DrawBackground(ui::TCanvas& canvas);
  void DrawBevel(ui::TCanvas& canvas);
  void DrawBars(ui::TCanvas& canvas);
  void DrawLine(ui::TCanvas& canvas);
  void DrawLabels(ui::TCanvas& canvas);
  /// The pixel row of value difference `diff` from ValueMax: FScale × diff, rounded, one row
  /// higher without a bevel.
  std::int32_t RowOf(std::int64_t diff) const;

  std::array<std::int64_t, kStoreSize> values_{};
  std::int32_t value_max_ = 0;
  std::int32_t value_min_ = 0;
  ui::TColor color_bg_ = 0;
  ui::TColor color_fg_ = 0;
  ui::TColor color_text_ = 0;
  std::uint8_t between_space_ = 0;
  rtl::ShortString after_string_;
  std::int32_t divisor_ = 0;
  TViewStyle view_style_ = vsGraph;
  std::string desc_string_;
  ui::TPanelBevel bevel_ = ui::bvNone;
  bool disp_upper_ = false;
  bool disp_after_ = false;
  ui::TImage* image_ = nullptr;
  std::int32_t line_pos_ = 0;
  std::unique_ptr<ui::TPen> line_pen_;
  bool show_line_ = false;
  TTileImage* tile_image_ = nullptr;
  rtl::Real48 scale_;
  rtl::Real48 zero_pos_;
  std::int32_t zero_line_ = 0;
  ui::TRect inner_rect_;
  std::int32_t values_count_ = 0;
  std::int32_t last_width_ = 0;
  std::int32_t last_height_ = 0;
  std::uint64_t drawings_ = 0;  ///< completed drawings, read by the tests' TVantrelProbe
};

}  // namespace ctl
