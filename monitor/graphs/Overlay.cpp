#include "monitor/graphs/Overlay.h"

#include <algorithm>

#include "ui/graphics/Color.h"
#include "ui/graphics/Types.h"

namespace mon {

namespace {

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

// The value part: "734 MiB", "4.21 of 23.5 GiB", "512 MiB of 23.5 GiB", "734".
std::string ValuePart(const TCaption& c, const TValueFormat& format, bool whole, bool with_of,
                      bool with_unit) {
  if (!c.value) return c.state;
  const TShownValue v = format.Show(*c.value, whole);
  if (!with_of || !c.of) return with_unit ? Joined({v.number, v.unit}) : v.number;
  const TShownValue total = format.Show(*c.of, whole);
  if (!with_unit) return v.number + " of " + total.number;
  if (v.unit == total.unit) return Joined({v.number, "of", total.number, total.unit});
  return Joined({v.number, v.unit, "of", total.number, total.unit});
}

}  // namespace

std::string FitCaption(ui::TCanvas& canvas, const TCaption& caption, const TValueFormat& format,
                       int avail) {
  struct TTry {
    bool name, whole, of, unit;
  };
  static constexpr TTry kOrder[] = {{true, false, true, true},
                                    {false, false, true, true},
                                    {false, true, true, true},
                                    {false, true, false, true},
                                    {false, true, false, false}};
  std::string text;
  for (const TTry& t : kOrder) {
    text = Joined({t.name ? std::string_view(caption.name) : std::string_view(),
                   ValuePart(caption, format, t.whole, t.of, t.unit)});
    if (canvas.TextWidth(text) <= avail) break;
  }
  return text;
}

TOverlay::TOverlay(ui::TCanvas& canvas, const ui::TRect& inner, ui::TColor faint)
    : canvas_(canvas), inner_(inner), faint_(faint), line_height_(canvas.TextHeight("Xy")) {
  canvas_.Brush().SetStyle(ui::bsClear);
}

void TOverlay::NoData(int left, int right, bool say) {
  left = std::max(left, inner_.Left);
  right = std::min(right, inner_.Right);
  if (left >= right) return;
  constexpr std::string_view kNoData = "no data";
  const int w = canvas_.TextWidth(kNoData);
  say = say && right - left >= w + 8 && inner_.Bottom - inner_.Top >= line_height_;
  const int tx = left + (right - left - w) / 2;
  const int ty = inner_.Top + (inner_.Bottom - inner_.Top - line_height_) / 2;
  if (say) Text(tx, ty, kNoData, faint_);
  // Diagonals kHatch pixels apart, fixed to the graph, so that the hatch stands still as the
  // graph scrolls beside it; not through any text.
  constexpr int kHatch = 6;
  for (int y = inner_.Top; y < inner_.Bottom; ++y)
    for (int x = left + ((y - left) % kHatch + kHatch) % kHatch; x < right; x += kHatch)
      if (!InText(x, y)) canvas_.SetPixels(x, y, faint_);
}

void TOverlay::NoDataBars(const TSampleRing& history, int first_x, int step, int count) {
  for (int i = 0; i < count;) {
    if (history.HasData(count - 1 - i)) {
      ++i;
      continue;
    }
    int end = i;
    while (end < count && !history.HasData(count - 1 - end)) ++end;
    NoData(first_x + i * step, first_x + end * step, i == 0);
    i = end;
  }
}

int TOverlay::Text(int x, int y, std::string_view text, ui::TColor color) {
  if (text.empty()) return 0;
  const int w = canvas_.TextWidth(text);
  canvas_.Font().SetColor(color);
  canvas_.TextOut(x, y, text);
  texts_.push_back(ui::TRect{x - 1, y, x + w + 1, y + line_height_});
  return w;
}

void TOverlay::ScaleLine(int row, const std::function<TCovered(int x)>& covered) {
  if (row < inner_.Top || row >= inner_.Bottom) return;
  // Every other pixel: faint, and the background shows between.
  for (int x = inner_.Left + (row & 1); x < inner_.Right; x += 2) {
    const TCovered c = covered(x);
    if (row >= c.top && row < c.bottom) continue;
    if (!InText(x, row)) canvas_.SetPixels(x, row, faint_);
  }
}

bool TOverlay::InText(int x, int y) const {
  return std::any_of(texts_.begin(), texts_.end(),
                     [&](const ui::TRect& r) { return r.Contains(x, y); });
}

void DrawBevel(ui::TCanvas& canvas, int width, int height, bool raised) {
  const int right = width - 1, bottom = height - 1;
  canvas.Pen().SetStyle(ui::psSolid);
  // The top and left edges, then the bottom and right ones.
  canvas.Pen().SetColor(raised ? ui::clBtnHighlight : ui::clBtnShadow);
  canvas.MoveTo(0, bottom);
  canvas.LineTo(0, 0);
  canvas.LineTo(right, 0);
  canvas.Pen().SetColor(raised ? ui::clBtnShadow : ui::clBtnHighlight);
  canvas.MoveTo(1, bottom);
  canvas.LineTo(right, bottom);
  canvas.LineTo(right, 0);
}

}  // namespace mon
