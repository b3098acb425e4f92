// What the monitor's graphs draw over their bars: faint dotted scale lines that pass behind the
// bars and around the texts, the limit written in a corner, captions that fit the width, and a
// hatch over the times without data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The bars of one drawing, as the overlay needs them: where the first stands and how far apart
// they are, and for each (the oldest first) the rows it covers and whether it has data.
struct TBars {
  int first_x = 0;
  int step = 1;
  std::span<const TCovered> covered;
  std::span<const bool> data;
};

class TOverlay {
 public:
  // Draws on `canvas` inside `inner`, the graph's area within its bevel, over `bars`; `faint`
  // is the colour of scale lines, of the limit and of everything greyed.
  TOverlay(ui::TCanvas& canvas, const ui::TRect& inner, ui::TColor faint, const TBars& bars);

  // The height of a line of text.
  int LineHeight() const { return line_height_; }
  // Writes `text` with its top-left corner at (x, y), clipped to nothing but the canvas, and
  // keeps scale lines and hatches off it. Returns its width. Texts come first.
  int Text(int x, int y, std::string_view text, ui::TColor color);
  // Writes `text` in the faint colour.
  int FaintText(int x, int y, std::string_view text) { return Text(x, y, text, faint_); }
  // Hatches the bars without data, around the texts; with `say`, the time before the first
  // sample says "no data" where it has room (a caption without a value says it already).
  void NoDataBars(bool say);
  // A faint line along `row` across the inner area, behind the bars and off the texts.
  void ScaleLine(int row);

 private:
  void NoData(int left, int right, bool say);
  bool InText(int x, int y) const;
  // Whether a bar stands in column x and covers `row` there.
  bool Covered(int x, int row) const {
    const int offset = x - bars_.first_x;
    if (offset < 0 || offset % bars_.step != 0) return false;
    const std::size_t bar = static_cast<std::size_t>(offset / bars_.step);
    return bar < bars_.covered.size() && row >= bars_.covered[bar].top &&
           row < bars_.covered[bar].bottom;
  }

  ui::TCanvas& canvas_;
  ui::TRect inner_;
  ui::TColor faint_;
  ui::TColor line_;  // the scale lines', fainter still
  TBars bars_;
  int line_height_;
  std::vector<ui::TRect> texts_;
};

// The bevel of a graph: `raised` lights the top and left edges, otherwise the bottom and right
// ones, the other two in shadow; neither reaches the top-right corner.
void DrawBevel(ui::TCanvas& canvas, int width, int height, bool raised);

}  // namespace mon
