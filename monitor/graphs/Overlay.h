// What the monitor's graphs draw over their bars: faint dotted scale lines that pass behind the
// bars and around the texts, the limit written in a corner, captions that fit the width, and a
// hatch over the times without data.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/graphs/SampleRing.h"
#include "monitor/graphs/Units.h"
#include "ui/graphics/Canvas.h"

namespace mon {

// The rows of one column that its bars cover: [top, bottom); none when top >= bottom.
struct TCovered {
  int top = 0;
  int bottom = 0;
};

// A caption: a name, then the newest value (or the state of its source in its place), and a
// total it is part of.
struct TCaption {
  std::string name;                   // the graph's or the series' name
  std::optional<std::int64_t> value;  // raw; missing: the state is shown
  std::optional<std::int64_t> of;     // raw: "4.21 of 23.5 GiB"
  std::string state;                  // "no data", "ended": shown when value is missing
};

// The caption's text that fits `avail` pixels on `canvas`. Too wide, it loses first the name,
// then the decimals, then the total, then the unit; the number alone is what is left.
std::string FitCaption(ui::TCanvas& canvas, const TCaption& caption, const TValueFormat& format,
                       int avail);

class TOverlay {
 public:
  // Draws on `canvas` inside `inner`, the graph's area within its bevel; `faint` is the colour
  // of scale lines, of the limit and of everything greyed.
  TOverlay(ui::TCanvas& canvas, const ui::TRect& inner, ui::TColor faint);

  // The height of a line of text.
  int LineHeight() const { return line_height_; }
  // Hatches the columns [left, right) of the inner area, around the texts written so far: no
  // data for that time. With `say` and room enough, writes "no data" in the middle.
  void NoData(int left, int right, bool say);
  // Hatches the bars without data of a graph showing the newest `count` samples of `history`
  // from `first_x`, `step` pixels apart; the time before the first sample says so.
  void NoDataBars(const TSampleRing& history, int first_x, int step, int count);
  // Writes `text` with its top-left corner at (x, y), clipped to nothing but the canvas, and
  // keeps scale lines and hatches off it. Returns its width.
  int Text(int x, int y, std::string_view text, ui::TColor color);
  // Writes `text` in the faint colour.
  int FaintText(int x, int y, std::string_view text) { return Text(x, y, text, faint_); }
  // A dotted line along `row` across the inner area, only where `covered` (of the column x)
  // leaves the row free and no text lies.
  void ScaleLine(int row, const std::function<TCovered(int x)>& covered);

 private:
  bool InText(int x, int y) const;

  ui::TCanvas& canvas_;
  ui::TRect inner_;
  ui::TColor faint_;
  int line_height_;
  std::vector<ui::TRect> texts_;
};

// The bevel of a graph: `raised` lights the top and left edges, otherwise the bottom and right
// ones, the other two in shadow; neither reaches the top-right corner.
void DrawBevel(ui::TCanvas& canvas, int width, int height, bool raised);

}  // namespace mon
