/*
 * Draws one or more series as bars from a sample history and answers which sample lies under a
 * pixel. AddSample stores first, then goes straight to Draw when the graph is visible; the
 * property setters only store and invalidate, so their drawing comes later through Paint. Draw
 * refreshes the layout if the size changed, then DrawBars records what each bar covers and
 * DrawOverlay uses those records for texts, hatching and scale lines. Bars, scale lines and the
 * zero level share RowsOf and the layout fields set by CalcLayout, so a change to either moves
 * them together.
 */
#include "monitor/graphs/SeriesGraph.h"

#include <algorithm>
#include <array>

#include "ctl/TileImage.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Color.h"

namespace mon {

namespace {

constexpr int kScaleSpacing = 12;  // pixels at least between scale lines

// The series of a graph, which hears of every change to them.
class TSeriesList : public ui::TCollection {
 public:
  explicit TSeriesList(TSeriesGraph* graph) : TCollection(graph, ItemsOf<TGraphSeries>()) {}

 protected:
  // The changed item is ignored, as any change is handled for the graph as a whole. The cast
  // relies on the constructor having passed the graph as owner.
  void Update(ui::TCollectionItem*) override {
    static_cast<TSeriesGraph*>(Owner())->SeriesChanged();
  }
};

// Adds without overflow by testing against INT64_MAX - b before the sum is formed. The test itself
// needs b to be zero or more: with a = INT64_MAX - 5 and b = 10 the result is INT64_MAX.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  return a > INT64_MAX - b ? INT64_MAX : a + b;
}

}  // namespace

TGraphSeries::TGraphSeries(ui::TCollection* collection)
    : TCollectionItem(collection), color_(ui::clLime) {}

void TGraphSeries::SetName(const std::string& value) {
  if (name_ == value) return;
  name_ = value;
  Changed(false);
}

void TGraphSeries::SetColor(ui::TColor value) {
  if (color_ == value) return;
  color_ = value;
  Changed(false);
}

TSeriesGraph::TSeriesGraph(ui::TComponent* owner)
    : TGraphicControl(owner),
      color_bg_(ui::clBlack),
      color_text_(ui::clWhite),
      scale_color_(ui::clGray),
      series_(std::make_unique<TSeriesList>(this)) {
  // A new graph starts with one item, so that series 0 has a name and a colour to edit. CalcLayout
  // runs last because it reads the bounds set just before.
  series_->Add();
  SetBounds(0, 0, 150, 72);
  CalcLayout();
}

TSeriesGraph::~TSeriesGraph() = default;

TGraphSeries& TSeriesGraph::SeriesItem(int index) const {
  return static_cast<TGraphSeries&>(*series_->Items(index));
}

// SeriesCount reports 1 even for an empty collection, so index 0 may have no item behind it. The
// check here and in SeriesColor gives such a series an empty name and a default colour.
std::string TSeriesGraph::SeriesName(int index) const {
  return index < series_->Count() ? SeriesItem(index).Name() : std::string();
}

ui::TColor TSeriesGraph::SeriesColor(int index) const {
  return index < series_->Count() ? SeriesItem(index).Color() : ui::clLime;
}

// Replaces the history only when the number of series differs, so renaming or recolouring a series
// keeps its samples. The count is held to what the ring can store per sample.
void TSeriesGraph::SeriesChanged() {
  const int count = std::clamp(SeriesCount(), 1, TSampleRing::kMaxSeries);
  if (count != history_.Series()) history_ = TSampleRing(count);
  Invalidate();
}

void TSeriesGraph::SetAfterString(const std::string& value) {
  const rtl::ShortString text(value);
  // Compared after conversion, so a text that converts to the stored one causes no repaint.
  if (after_string_ == text) return;
  after_string_ = text;
  Invalidate();
}

void TSeriesGraph::SetBetweenSpace(std::uint8_t value) {
  // CalcLayout and SampleAt divide by this value, so zero must never be stored.
  if (value == 0) throw rtl::EInvalidOperation("BetweenSpace must be 1 or more");
  if (between_space_ == value) return;
  between_space_ = value;
  CalcLayout();
  Invalidate();
}

void TSeriesGraph::SetBevel(ui::TPanelBevel value) {
  if (bevel_ == value) return;
  bevel_ = value;
  CalcLayout();
  Invalidate();
}

void TSeriesGraph::SetColorBg(ui::TColor value) {
  if (color_bg_ == value) return;
  color_bg_ = value;
  Invalidate();
}

void TSeriesGraph::SetColorText(ui::TColor value) {
  if (color_text_ == value) return;
  color_text_ = value;
  Invalidate();
}

void TSeriesGraph::SetDescString(const std::string& value) {
  if (desc_string_ == value) return;
  desc_string_ = value;
  Invalidate();
}

void TSeriesGraph::SetDivisor(std::int32_t value) {
  if (divisor_ == value) return;
  divisor_ = value;
  Invalidate();
}

void TSeriesGraph::SetScaleColor(ui::TColor value) {
  if (scale_color_ == value) return;
  scale_color_ = value;
  Invalidate();
}

void TSeriesGraph::SetShowScale(bool value) {
  if (show_scale_ == value) return;
  show_scale_ = value;
  Invalidate();
}

void TSeriesGraph::SetStyle(TGraphStyle value) {
  if (style_ == value) return;
  style_ = value;
  CalcLayout();
  Invalidate();
}

// The graph does not own the image. It registers for the image's removal so that Notification can
// clear the pointer, and withdraws from the old image before taking the new one.
void TSeriesGraph::SetTileImage(ctl::TTileImage* value) {
  if (tile_image_ == value) return;
  if (tile_image_ != nullptr) RemoveFreeNotification(tile_image_);
  tile_image_ = value;
  if (tile_image_ != nullptr) FreeNotification(tile_image_);
  Invalidate();
}

void TSeriesGraph::SetUnits(TValueUnits value) {
  if (units_ == value) return;
  units_ = value;
  Invalidate();
}

void TSeriesGraph::SetValueMax(std::int64_t value) {
  // RowsOf divides by this value, which must therefore stay positive. SetLimit raises smaller
  // values to 1 before calling, so it does not throw here.
  if (value < 1) throw rtl::EInvalidOperation("ValueMax must be 1 or more");
  if (value_max_ == value) return;
  value_max_ = value;
  Invalidate();
}

void TSeriesGraph::SetDataState(TDataState state) {
  if (state_ == state) return;
  state_ = state;
  Invalidate();
}

TValueFormat TSeriesGraph::Format() const {
  return TValueFormat{units_, divisor_, after_string_.View()};
}

void TSeriesGraph::Notification(ui::TComponent* component, ui::TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == ui::opRemove && component == tile_image_) tile_image_ = nullptr;
}

// Derives the drawing area, bar count and zero row from size, bevel, spacing and style; a change
// to any of these must be followed by a call. At 150 × 72 with a bevel the inner width is 148,
// which gives 148 bars at spacing 1 and 49 at spacing 3. The zero row is then 71 when stacked, one
// past the last inner row, and 1 + 35 = 36 when mirrored.
void TSeriesGraph::CalcLayout() {
  const bool bevelled = bevel_ != ui::bvNone;
  inner_ =
      bevelled ? ui::TRect{1, 1, Width() - 1, Height() - 1} : ui::TRect{0, 0, Width(), Height()};
  values_count_ = static_cast<int>(
      std::clamp<std::int64_t>(inner_.Width() / between_space_, 0, TSampleRing::kCapacity));
  zero_row_ =
      style_ == gsMirrored ? inner_.Top + static_cast<int>(inner_.Height() / 2) : inner_.Bottom;
  // Draw and AddSample compare these with the current size to notice a resize.
  last_width_ = Width();
  last_height_ = Height();
}

void TSeriesGraph::AddSample(std::span<const TSample> values) {
  // Stored before the visibility test, so a hidden graph still gathers its history.
  history_.Push(values);
  if (!Visible()) return;
  // When the bar that scrolls out and every bar shown are alike (a link without traffic), the
  // picture comes out as the one the last drawing showed: it is not composed again.
  if (Width() == last_width_ && Height() == last_height_ && ScrolledAlike()) return;
  Draw();
}

bool TSeriesGraph::ScrolledAlike() const {
  // The bar that has just scrolled out is at back == values_count_, so one sample more than the
  // bars shown must be held: 149 for 148 bars. Missing values compare equal to each other, so a
  // steady gap counts as alike too.
  if (history_.Size() <= values_count_) return false;
  for (int back = 1; back <= values_count_; ++back)
    for (int s = 0; s < history_.Series(); ++s)
      if (history_.At(back, s) != history_.At(0, s)) return false;
  return true;
}

void TSeriesGraph::SetHistory(const TSampleRing& history) {
  // A history with another number of series is ignored, which keeps the ring in step with the
  // series of this graph.
  if (history.Series() != history_.Series()) return;
  history_ = history;
  Invalidate();
}

void TSeriesGraph::Paint() {
  Draw();
}

// Values at or above the limit fill all rows, and those at or below zero fill none. Adding
// value_max_ before dividing by twice the limit rounds halves up: with a limit of 1000 and 70
// rows, 7 gives 1980 / 2000 = 0 rows and 8 gives 2120 / 2000 = 1.
int TSeriesGraph::RowsOf(std::int64_t value, int rows) const {
  if (value <= 0 || rows <= 0) return 0;
  if (value >= value_max_) return rows;
  // Rounded to the nearest row, in 128 bits: value × rows may pass 2^63.
  using Wide = __int128;
  return static_cast<int>((Wide{value} * rows * 2 + value_max_) / (Wide{value_max_} * 2));
}

std::int64_t TSeriesGraph::LargestShown() const {
  std::int64_t largest = 0;
  for (int back = 0; back < values_count_ && back < history_.Size(); ++back) {
    std::int64_t sum = 0;
    for (int s = 0; s < history_.Series(); ++s) {
      const std::int64_t v = std::max<std::int64_t>(history_.At(back, s).value_or(0), 0);
      // Mirrored halves are scaled separately, so the larger one counts; stacked values add up.
      // Values of 30 and 50 give 50 mirrored and 80 stacked.
      sum = style_ == gsMirrored ? std::max(sum, v) : SaturatingAdd(sum, v);
    }
    largest = std::max(largest, sum);
  }
  return largest;
}

std::optional<int> TSeriesGraph::SampleAt(int x) const {
  if (values_count_ <= 0 || x < 0 || x >= Width()) return std::nullopt;
  const int step = between_space_;
  // Inverts the bar position used in DrawBars; adding half a step picks the nearest bar. With
  // spacing 3 and a left edge of 1, x = 6 gives (5 + 1) / 3 = 2, the bar at pixel 7. The clamp
  // assigns the margins to the outermost bars.
  const int index = std::clamp((x - inner_.Left + step / 2) / step, 0, values_count_ - 1);
  return values_count_ - 1 - index;
}

void TSeriesGraph::DrawBars(ui::TCanvas& canvas, std::span<TCovered> covered,
                            std::span<bool> data) {
  canvas.Brush().SetStyle(ui::bsSolid);
  const int rows = static_cast<int>(inner_.Height());
  const int series = history_.Series();
  // Each series' segment of neighbouring bars is drawn as one box while it stays the same
  // (bars stand a pixel apart): a quiet graph is a few boxes, not a box per bar.
  struct TRun {
    int left = 0, right = 0, top = 0, bottom = 0;
  };
  std::array<TRun, TSampleRing::kMaxSeries> runs{};
  // Draws the pending run of a series and resets it; a run without width or height paints nothing.
  const auto flush = [&](int s) {
    TRun& r = runs[static_cast<std::size_t>(s)];
    if (r.left < r.right && r.top < r.bottom) {
      canvas.Brush().SetColor(SeriesColor(s));
      canvas.FillRect(ui::TRect{r.left, r.top, r.right, r.bottom});
    }
    r = TRun{};
  };
  // Extends the run only if this bar touches it and has the same rows. Bars at x = 10, 11 and 12
  // with equal rows become one box from 10 to 13, the right edge being exclusive.
  const auto segment = [&](int s, int x, int top, int bottom) {
    TRun& r = runs[static_cast<std::size_t>(s)];
    if (between_space_ == 1 && r.right == x && r.top == top && r.bottom == bottom) {
      r.right = x + 1;
      return;
    }
    flush(s);
    r = TRun{x, x + 1, top, bottom};
  };
  for (int i = 0; i < values_count_; ++i) {
    const int back = values_count_ - 1 - i;
    const std::size_t at = static_cast<std::size_t>(i);
    std::array<std::int64_t, TSampleRing::kMaxSeries> v{};
    data[at] = false;
    for (int s = 0; s < series; ++s)
      if (const TSample sample = history_.At(back, s)) {
        v[static_cast<std::size_t>(s)] = std::max<std::int64_t>(*sample, 0);
        // One series with a value is enough for the bar to count as data; the missing ones are
        // then drawn as zero.
        data[at] = true;
      }
    const int x = inner_.Left + i * between_space_;
    if (!data[at]) {
      covered[at] = TCovered{inner_.Top, inner_.Bottom};
      // The empty segment ends each series' run at the gap.
      for (int s = 0; s < series; ++s) segment(s, x, 0, 0);
      continue;
    }
    if (style_ == gsMirrored) {
      // Each half is scaled to its own rows, since an odd inner height leaves the lower half one
      // row taller. Only the first two series are drawn in this style.
      const int up = zero_row_ - RowsOf(v[0], zero_row_ - inner_.Top);
      const int down = zero_row_ + (series > 1 ? RowsOf(v[1], inner_.Bottom - zero_row_) : 0);
      segment(0, x, up, zero_row_);
      if (series > 1) segment(1, x, zero_row_, down);
      covered[at] = TCovered{up, down};
      continue;
    }
    // Each series on top of those before it, from the bottom.
    std::int64_t sum = 0;
    int below = inner_.Bottom;
    for (int s = 0; s < series; ++s) {
      sum = SaturatingAdd(sum, v[static_cast<std::size_t>(s)]);
      // The running sum is rounded, not each series alone, so segments meet without gaps and the
      // total height stays right. With limit 100 and 70 rows, two values of 25 end at rows 18 and
      // 35; rounded separately they would reach 36.
      const int top = inner_.Bottom - RowsOf(sum, rows);
      segment(s, x, top, below);
      below = top;
    }
    covered[at] = TCovered{below, inner_.Bottom};
  }
  // The last run of each series is still pending when the loop ends.
  for (int s = 0; s < series; ++s) flush(s);
}

void TSeriesGraph::DrawOverlay(ui::TCanvas& canvas, std::span<const TCovered> covered,
                               std::span<const bool> data) {
  TOverlay overlay(canvas, inner_, scale_color_, TBars{inner_.Left, between_space_, covered, data});
  const TValueFormat format = Format();
  const int h = overlay.LineHeight();
  // The newest sample must hold a value as well: a live source that has just missed one shows the
  // state text instead.
  const bool live = state_ == dsLive && history_.HasData(0);
  const std::string state = state_ == dsEnded ? "ended" : "no data";
  // One caption: the limit, then the name and the value, in `color`.
  auto caption = [&](int y, const std::string& name, TSample value, ui::TColor color) {
    int x = inner_.Left + 2;
    if (show_scale_) x += overlay.FaintText(x, y, format.Label(value_max_)) + 6;
    TCaption c{name, live ? value : std::nullopt, std::nullopt, state};
    overlay.Text(x, y, FitCaption(canvas, c, format, inner_.Right - 2 - x),
                 c.value ? color : scale_color_);
  };
  auto joined = [](const std::string& a, const std::string& b) {
    return a.empty() ? b : b.empty() ? a : a + " " + b;
  };
  if (style_ == gsMirrored) {
    caption(inner_.Top, joined(desc_string_, SeriesName(0)), history_.At(0, 0), SeriesColor(0));
    if (history_.Series() > 1)
      caption(inner_.Bottom - h, SeriesName(1), history_.At(0, 1), SeriesColor(1));
  } else {
    // Stays empty if no series has a newest value, so the caption can tell missing data from a
    // total of zero.
    TSample total;
    for (int s = 0; s < history_.Series(); ++s)
      if (const TSample v = history_.At(0, s)) total = SaturatingAdd(total.value_or(0), *v);
    caption(inner_.Top, desc_string_, total, color_text_);
    // The legend: each series' name in its colour, where all of them fit.
    constexpr int kGap = 5;
    // Starting at minus one gap cancels the gap counted after the last name: widths 20, 15 and 30
    // give 75, which is 65 plus two gaps.
    int legend = -kGap;
    for (int s = 0; s < history_.Series(); ++s) legend += canvas.TextWidth(SeriesName(s)) + kGap;
    if (history_.Series() > 1 && inner_.Height() >= 4 * h && legend <= inner_.Width() - 4) {
      int x = inner_.Left + 2;
      for (int s = 0; s < history_.Series(); ++s)
        x += overlay.Text(x, inner_.Top + h, SeriesName(s), SeriesColor(s)) + kGap;
    }
  }
  overlay.NoDataBars(live);

  if (!show_scale_ || values_count_ <= 0) return;
  const int up_rows = zero_row_ - inner_.Top;
  const std::int64_t scale_step = format.ScaleStep(value_max_, up_rows, kScaleSpacing);
  for (std::int64_t v = scale_step; scale_step > 0 && v < value_max_; v += scale_step) {
    overlay.ScaleLine(zero_row_ - RowsOf(v, up_rows));
    // Lower bars end one short of their bottom edge, hence the - 1. With the zero row at 36 and a
    // value 18 rows high, the lines fall on rows 18 and 53, the outermost rows of the two bars.
    if (style_ == gsMirrored)
      overlay.ScaleLine(zero_row_ + RowsOf(v, inner_.Bottom - zero_row_) - 1);
  }
  if (style_ == gsMirrored) overlay.ScaleLine(zero_row_);
}

void TSeriesGraph::Draw() {
  // Must come before values_count_ is read below, so that bars and spans match the new size.
  if (Width() != last_width_ || Height() != last_height_) CalcLayout();
  // A local, so that an exception anywhere below releases it.
  ui::TBitmap bitmap;
  bitmap.Compose(Width(), Height());
  ui::TCanvas& canvas = bitmap.Canvas();
  if (tile_image_ != nullptr && tile_image_->Picture()->Graphic() != nullptr) {
    tile_image_->PaintTiles(canvas, Left(), Top(), Width(), Height());
  } else {
    canvas.Brush().SetColor(color_bg_);
    canvas.FillRect(inner_);
  }
  if (bevel_ != ui::bvNone) DrawBevel(canvas, Width(), Height(), bevel_ == ui::bvRaised);
  // What each bar covers, for the overlay to pass behind them; one drawing's, on the stack.
  std::array<TCovered, TSampleRing::kCapacity> covered;
  std::array<bool, TSampleRing::kCapacity> data;
  const auto n = static_cast<std::size_t>(values_count_);
  DrawBars(canvas, std::span(covered.data(), n), std::span(data.data(), n));
  DrawOverlay(canvas, std::span(covered.data(), n), std::span(data.data(), n));
  Canvas().Draw(0, 0, &bitmap);
}

}  // namespace mon
