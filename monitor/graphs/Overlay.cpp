/*
 * Draws what lies over a graph's bars and chooses captions by their width. TOverlay keeps a box
 * for each text it writes, and the hatch and the scale lines leave those boxes out, so texts have
 * to be written first. NoDataBars can write a text of its own, so a scale line goes round that one
 * only when drawn after it. FitCaption measures and returns a string but draws nothing.
 */
#include "monitor/graphs/Overlay.h"

#include <algorithm>
#include <array>

#include "ui/graphics/Color.h"
#include "ui/graphics/Types.h"

namespace mon {

namespace {

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) {
    // An empty part adds no space either: a number without a unit gives "734", with nothing after
    // it.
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
  // Without a value, ValuePart returns the state whatever the flags, so only the loss of the name
  // shortens such a caption. The last text tried is returned even when it is wider than avail.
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

// The scale lines' colour is the faint one with each channel halved: the shift moves a bit of one
// channel into the next, and the mask clears it. 0x808080 becomes 0x404040.
TOverlay::TOverlay(ui::TCanvas& canvas, const ui::TRect& inner, ui::TColor faint, const TBars& bars)
    : canvas_(canvas),
      inner_(inner),
      faint_(faint),
      line_(ui::PixelToColor((ui::ColorToPixel(faint) >> 1) & 0x7F7F7F)),
      bars_(bars),
      line_height_(canvas.TextHeight("Xy")) {
  canvas_.Brush().SetStyle(ui::bsClear);
}

int TOverlay::Text(int x, int y, std::string_view text, ui::TColor color) {
  if (text.empty()) return 0;
  const int w = canvas_.TextWidth(text);
  canvas_.Font().SetColor(color);
  canvas_.Brush().SetStyle(ui::bsClear);
  canvas_.TextOut(x, y, text);
  // The box is a pixel wider than the text on both sides, so that lines do not touch the letters:
  // x = 10 and w = 30 give columns 9 to 40.
  texts_.push_back(ui::TRect{x - 1, y, x + w + 1, y + line_height_});
  return w;
}

bool TOverlay::InText(int x, int y) const {
  return std::any_of(texts_.begin(), texts_.end(),
                     [&](const ui::TRect& r) { return r.Contains(x, y); });
}

void TOverlay::NoDataBars(bool say) {
  const int count = static_cast<int>(bars_.data.size());
  for (int i = 0; i < count;) {
    if (bars_.data[static_cast<std::size_t>(i)]) {
      ++i;
      continue;
    }
    // Bars without data that stand together are hatched as one area, from the first one's column
    // up to that of the next bar with data. With first_x = 2 and step = 3, bars 0 to 3 give [2,
    // 14). Only an area that begins at the oldest bar may say "no data".
    int end = i;
    while (end < count && !bars_.data[static_cast<std::size_t>(end)]) ++end;
    NoData(bars_.first_x + i * bars_.step, bars_.first_x + end * bars_.step, say && i == 0);
    i = end;
  }
}

void TOverlay::NoData(int left, int right, bool say) {
  left = std::max(left, inner_.Left);
  right = std::min(right, inner_.Right);
  if (left >= right) return;
  constexpr std::string_view kNoData = "no data";
  const int w = canvas_.TextWidth(kNoData);
  const int x = left + (right - left - w) / 2;
  const int y = inner_.Top + (inner_.Bottom - inner_.Top - line_height_) / 2;
  // Said where it has room, and not over a caption that may say it already.
  const ui::TRect box{x - 1, y, x + w + 1, y + line_height_};
  // The words need 8 columns to spare and a full line of height, and their box must not meet any
  // text already written.
  const bool room = right - left >= w + 8 && inner_.Bottom - inner_.Top >= line_height_ &&
                    std::none_of(texts_.begin(), texts_.end(), [&](const ui::TRect& r) {
                      return !ui::Intersect(r, box).IsEmpty();
                    });
  // Written before the hatch, so that its box is in texts_ when the diagonals are cut.
  if (say && room) Text(x, y, kNoData, faint_);
  // Diagonals x - y = kHatch × k, fixed to the graph, so that the hatch stands still as the
  // graph scrolls beside it: each drawn as the lines between the texts.
  constexpr int kHatch = 6;
  canvas_.Pen().SetStyle(ui::psSolid);
  canvas_.Pen().SetColor(faint_);
  const int top = inner_.Top, bottom = inner_.Bottom;
  // The first diagonal is the one that crosses column `left` in the last row; the loop ends before
  // the one that would cross the top row at `right`.
  int c = left - (bottom - 1);
  // Rounds c down to a multiple of kHatch, below zero too, where % gives a negative remainder: for
  // c = -7 it is -1, which becomes 5, and c goes to -12.
  c -= ((c % kHatch) + kHatch) % kHatch;
  for (; c < right - top; c += kHatch) {
    // The rows of the diagonal within the columns [left, right).
    int y0 = std::max(top, left - c), y1 = std::min(bottom, right - c);
    while (y0 < y1) {
      // Up to the first text the diagonal meets, then on after it.
      int stop = y1, resume = y1;
      // On the diagonal x = y + c, so a text's columns become rows by taking c away. With c = 0
      // and rows 0 to 20, a text at columns [5, 12) and rows [3, 9) is met in rows [5, 9): the
      // line stops at 5 and resumes at 9. The first text met wins; later ones are found in the
      // next rounds.
      for (const ui::TRect& r : texts_) {
        const int in = std::max({y0, r.Top, r.Left - c}),
                  out = std::min({y1, r.Bottom, r.Right - c});
        if (in < out && in < stop) {
          stop = in;
          resume = out;
        }
      }
      if (y0 < stop) {
        canvas_.MoveTo(y0 + c, y0);
        canvas_.LineTo(stop + c, stop);
      }
      // Lies beyond the old y0 in each round, as a text counts only when in < out, so the loop
      // ends. Where texts overlap, a round may draw nothing and just move on.
      y0 = resume;
    }
  }
}

void TOverlay::ScaleLine(int row) {
  if (row < inner_.Top || row >= inner_.Bottom) return;
  // Only the texts on this row can stop the line.
  std::array<ui::TRect, 8> across;
  std::size_t count = 0;
  for (const ui::TRect& r : texts_)
    if (row >= r.Top && row < r.Bottom && count < across.size()) across[count++] = r;
  // Whether the line may show in column x: no bar covers the row there and no text box on this row
  // holds it.
  const auto free = [&](int x) {
    if (Covered(x, row)) return false;
    for (std::size_t i = 0; i < count; ++i)
      if (x >= across[i].Left && x < across[i].Right) return false;
    return true;
  };
  canvas_.Brush().SetStyle(ui::bsSolid);
  canvas_.Brush().SetColor(line_);
  // Free columns that touch are filled as one rectangle, a row high. Bars covering the row with a
  // step of 2 leave every other column free, which makes the line dotted.
  for (int x = inner_.Left; x < inner_.Right;) {
    if (!free(x)) {
      ++x;
      continue;
    }
    int end = x + 1;
    while (end < inner_.Right && free(end)) ++end;
    canvas_.FillRect(ui::TRect{x, row, end, row + 1});
    x = end;
  }
  canvas_.Brush().SetStyle(ui::bsClear);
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
  // Begins at column 1, because column 0 belongs to the left edge drawn above.
  canvas.MoveTo(1, bottom);
  canvas.LineTo(right, bottom);
  canvas.LineTo(right, 0);
}

}  // namespace mon
