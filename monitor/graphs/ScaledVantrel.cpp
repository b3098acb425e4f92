#include "monitor/graphs/ScaledVantrel.h"

#include <algorithm>
#include <array>

#include "rtl/Numbers.h"
#include "ui/graphics/Color.h"

namespace mon {

namespace {

constexpr int kScaleSpacing = 12;  // pixels at least between scale lines

}  // namespace

std::optional<int> BarAt(const ctl::TVantrel& graph, int x) {
  const int count = graph.ValuesCount();
  const int step = graph.BetweenSpace();
  if (count <= 0 || x < 0 || x >= graph.Width()) return std::nullopt;
  const int first = graph.Bevel() == ui::bvNone ? 0 : 1;
  return count - 1 - std::clamp((x - first + step / 2) / step, 0, count - 1);
}

TScaledVantrel::TScaledVantrel(ui::TComponent* owner)
    : TVantrel(owner), scale_color_(ui::clGray), filled_(ValuesCount()) {
  SetDispUpper(false);
}

void TScaledVantrel::SetShowScale(bool value) {
  if (show_scale_ == value) return;
  show_scale_ = value;
  Invalidate();
}

void TScaledVantrel::SetUnits(TValueUnits value) {
  if (units_ == value) return;
  units_ = value;
  Invalidate();
}

void TScaledVantrel::SetScaleColor(ui::TColor value) {
  if (scale_color_ == value) return;
  scale_color_ = value;
  Invalidate();
}

void TScaledVantrel::SetLimitInCaption(bool value) {
  if (limit_in_caption_ == value) return;
  limit_in_caption_ = value;
  Invalidate();
}

void TScaledVantrel::SetDataState(TDataState state) {
  if (state_ == state) return;
  state_ = state;
  Invalidate();
}

TValueFormat TScaledVantrel::Format() const {
  return TValueFormat{units_, Divisor(), AfterString().View()};
}

void TScaledVantrel::SetLimit(std::int64_t value) {
  SetValueMax(static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, std::int64_t{ValueMin()} + 1, INT32_MAX)));
}

void TScaledVantrel::AddSample(std::span<const TSample> values) {
  const TSample v = values.empty() ? TSample{} : values[0];
  history_.Push(std::span<const TSample>(&v, 1));
  const bool aligned = filled_ == ValuesCount();
  // Where the graph has no value, TVantrel draws a zero: the overlay hatches it.
  TVantrel::AddValue(v.value_or(0));
  // The bar count changes when a new size is first drawn: the entries are then filled anew.
  if (!aligned || filled_ != ValuesCount()) {
    Refill();
    if (Visible()) TVantrel::Paint();
  }
  if (Visible()) DrawOverlay();
}

void TScaledVantrel::SetHistory(const TSampleRing& history) {
  history_.Clear();
  for (int back = history.Size() - 1; back >= 0; --back) {
    const TSample v = history.At(back);
    history_.Push(std::span<const TSample>(&v, 1));
  }
  filled_ = -1;
  Invalidate();
}

void TScaledVantrel::Refill() {
  // AddValue draws nothing while the graph is hidden; TVantrel has no other way to set its
  // entries without drawing each one.
  const bool shown = Visible();
  if (shown) SetVisible(false);
  for (int back = ValuesCount() - 1; back >= 0; --back)
    TVantrel::AddValue(history_.At(back).value_or(0));
  if (shown) SetVisible(true);
  filled_ = ValuesCount();
}

void TScaledVantrel::Paint() {
  TVantrel::Paint();  // computes the layout for a new size first
  if (filled_ != ValuesCount()) {
    Refill();
    TVantrel::Paint();
  }
  DrawOverlay();
}

int TScaledVantrel::RowOf(std::int64_t v) const {
  // As TVantrel places a bar's end: the value held to the limits, scaled from the top.
  const std::int64_t c = v > ValueMax() ? ValueMax() : v < ValueMin() ? ValueMin() : v;
  const int row = rtl::Round(Layout().Scale * static_cast<rtl::Extended>(ValueMax() - c));
  return Bevel() == ui::bvNone ? row - 1 : row;
}

std::int64_t TScaledVantrel::LargestShown() const {
  std::int64_t largest = 0;
  for (int back = 0; back < ValuesCount(); ++back)
    if (const TSample v = history_.At(back)) largest = std::max(largest, *v);
  return largest;
}

void TScaledVantrel::DrawOverlay() {
  if (ViewStyle() != ctl::vsGraph) return;
  const ctl::TVantrelLayout layout = Layout();
  const ui::TRect inner = layout.InnerRect;
  const int count = std::clamp(ValuesCount(), 0, TSampleRing::kCapacity);
  const int first = Bevel() == ui::bvNone ? 0 : 1;
  const int zero = layout.ZeroLine;
  // What each bar covers, as TVantrel draws it: from the zero row to one short of its end.
  std::array<TCovered, TSampleRing::kCapacity> covered;
  std::array<bool, TSampleRing::kCapacity> data;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    data[at] = history_.HasData(count - 1 - i);
    const std::int64_t v = Value(i);
    const int row = v == 0 ? zero : RowOf(v);
    covered[at] = !data[at]    ? TCovered{inner.Top, inner.Bottom}
                  : row < zero ? TCovered{row + 1, zero + 1}
                  : row > zero ? TCovered{zero, row}
                               : TCovered{zero, zero + 1};
  }
  const auto n = static_cast<std::size_t>(count);
  ui::TCanvas& canvas = Canvas();
  TOverlay overlay(
      canvas, inner, scale_color_,
      TBars{first, BetweenSpace(), std::span(covered.data(), n), std::span(data.data(), n)});

  // The limits in the left corners, the caption after the upper one.
  const TValueFormat format = Format();
  int x = inner.Left + 2;
  const int top = inner.Top;
  if (show_scale_ && !limit_in_caption_)
    x += overlay.FaintText(x, top, format.Label(ValueMax())) + 6;
  if (show_scale_ && ValueMin() != 0)
    overlay.FaintText(inner.Left + 2, inner.Bottom - overlay.LineHeight(),
                      format.Label(ValueMin()));
  TCaption caption;
  caption.name = DescString();
  if (state_ == dsLive) caption.value = history_.At(0);
  if (limit_in_caption_) caption.of = ValueMax();
  caption.state = state_ == dsEnded ? "ended" : "no data";
  const bool live = caption.value.has_value();
  overlay.Text(x, top, FitCaption(canvas, caption, format, inner.Right - 2 - x),
               live ? ColorText() : scale_color_);
  overlay.NoDataBars(live);
  // TVantrel draws every entry down to the zero level; without data that dot is the hatch's.
  canvas.Brush().SetStyle(ui::bsSolid);
  canvas.Brush().SetColor(scale_color_);
  const int step = BetweenSpace();
  for (int i = 0; i < count && zero >= inner.Top && zero < inner.Bottom; ++i)
    if (!data[static_cast<std::size_t>(i)]) {
      int end = i + 1;
      while (step == 1 && end < count && !data[static_cast<std::size_t>(end)]) ++end;
      canvas.FillRect(ui::TRect{first + i * step, zero, first + (end - 1) * step + 1, zero + 1});
      i = end - 1;
    }
  canvas.Brush().SetStyle(ui::bsClear);

  // Lines at the round values between the limits, the zero level left to the bars.
  if (!show_scale_ || count <= 0) return;
  const std::int64_t span = ValueMax() - std::max<std::int64_t>(ValueMin(), 0);
  const int rows = std::max(1, zero - inner.Top);
  const std::int64_t scale_step = format.ScaleStep(span, rows, kScaleSpacing);
  if (scale_step <= 0) return;
  for (std::int64_t v = (ValueMin() / scale_step) * scale_step; v < ValueMax(); v += scale_step)
    if (v != 0 && v > ValueMin()) overlay.ScaleLine(RowOf(v));
}

}  // namespace mon
