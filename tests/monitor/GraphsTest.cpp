// The monitor's graphs, pixel for pixel: stacked and mirrored series, the history a wider graph
// shows and the time without data it hatches, scale lines behind the bars, captions that fit
// their width, and TScaledVantrel leaving TVantrel's own drawing as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FixedFont.h"
#include "SurfaceAssert.h"
#include "ctl/Vantrel.h"
#include "monitor/graphs/Overlay.h"
#include "monitor/graphs/ScaledVantrel.h"
#include "monitor/graphs/SeriesGraph.h"
#include "ui/forms/Form.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/FontEngine.h"

namespace {

using surface_test::AreaIs;
using surface_test::PixelIs;

const std::uint32_t kA = ui::ColorToPixel(ui::clLime);
const std::uint32_t kB = ui::ColorToPixel(ui::clRed);
const std::uint32_t kBg = ui::ColorToPixel(ui::clBlack);
const std::uint32_t kFaint = ui::ColorToPixel(ui::clGray);
const std::uint32_t kLine = 0x404040;  // scale lines: half as bright as the faint colour

class Graphs : public ::testing::Test {
 protected:
  Graphs() {
    ui::TFontEngine::MapFamily("MS Sans Serif", surface_test::kFixedFont);
    form.SetBounds(0, 0, 300 + ui::TForm::kFrameWidth, 200 + ui::TForm::kFrameHeight);
  }
  ~Graphs() override { ui::TFontEngine::MapFamily("MS Sans Serif", ""); }

  // A graph of two series on black, without a bevel, `width` × `height`, a pixel between bars.
  mon::TSeriesGraph& Series(int width, int height, mon::TGraphStyle style) {
    auto* g = new mon::TSeriesGraph(&form);
    g->SetParent(&form);
    g->SetBounds(0, 0, width, height);
    g->SetBevel(ui::bvNone);
    g->SetStyle(style);
    g->Series().Add();
    g->SeriesItem(0).SetColor(ui::clLime);
    g->SeriesItem(1).SetColor(ui::clRed);
    return *g;
  }
  const ui::TSurface& Shown() {
    form.Update();
    return form.Surface();
  }

  ui::TForm form{nullptr};
};

TEST_F(Graphs, StackedSeriesStandOnEachOtherFromTheBottom) {
  auto& g = Series(100, 40, mon::gsStacked);
  const mon::TSample sample[] = {25, 50};  // of 100: 10 rows, then 20 more
  g.AddSample(sample);
  const ui::TSurface& s = Shown();
  const int x = 99;  // the newest bar, right of every text
  EXPECT_TRUE(AreaIs(s, {x, 30, x + 1, 40}, kA));
  EXPECT_TRUE(AreaIs(s, {x, 10, x + 1, 30}, kB));
  EXPECT_TRUE(AreaIs(s, {x, 0, x + 1, 10}, kBg));
  // Past the limit, the stack is cut at the top.
  const mon::TSample over[] = {80, 80};
  g.AddSample(over);
  EXPECT_TRUE(AreaIs(Shown(), {x, 0, x + 1, 8}, kB));
}

TEST_F(Graphs, MirroredSeriesGrowFromTheMiddleOutwards) {
  auto& g = Series(100, 41, mon::gsMirrored);
  const mon::TSample sample[] = {50, 100};  // in: 10 of 20 rows up; out: all 21 rows down
  g.AddSample(sample);
  const ui::TSurface& s = Shown();
  const int x = 99;
  EXPECT_TRUE(AreaIs(s, {x, 10, x + 1, 20}, kA));
  EXPECT_TRUE(AreaIs(s, {x, 20, x + 1, 41}, kB));
  EXPECT_TRUE(PixelIs(s, x, 9, kBg));
}

// Values of 64 bits: a rate of 5 GB/s on a limit of 10 GB/s fills half the graph.
TEST_F(Graphs, ValuesBeyondThirtyTwoBitsAreDrawnToScale) {
  auto& g = Series(100, 40, mon::gsStacked);
  g.SetValueMax(10'000'000'000);
  const mon::TSample sample[] = {5'000'000'000, 0};
  g.AddSample(sample);
  const ui::TSurface& s = Shown();
  EXPECT_TRUE(AreaIs(s, {99, 20, 100, 40}, kA));
  EXPECT_TRUE(PixelIs(s, 99, 19, kBg));
}

// The store is the history: a wider graph shows older samples, and hatches the time before the
// first one; a sample without a value is hatched where it stands.
TEST_F(Graphs, WideningShowsOlderSamplesAndMarksTheTimeWithout) {
  auto& g = Series(5, 40, mon::gsStacked);
  for (int i = 1; i <= 10; ++i) {
    const mon::TSample sample[] = {i * 10, 0};
    g.AddSample(sample);
  }
  EXPECT_EQ(g.ValuesCount(), 5);
  g.SetBounds(0, 0, 15, 40);
  const ui::TSurface& s = Shown();
  EXPECT_EQ(g.ValuesCount(), 15);
  // Columns 5 to 14: the samples 1 to 10, each i × 10 of 100, i × 4 rows high (below the text
  // line, which the limit takes over the tallest).
  for (int i = 1; i <= 10; ++i)
    EXPECT_TRUE(AreaIs(s, {4 + i, std::max(14, 40 - 4 * i), 5 + i, 40}, kA)) << i;
  // Columns 0 to 4: no sample yet; the hatch and nothing of a bar.
  int hatched = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_NE(s.Pixel(x, y), kA);
      hatched += s.Pixel(x, y) == kFaint;
    }
  EXPECT_GT(hatched, 20);
  // Over it, the pointer finds samples that do not exist.
  EXPECT_EQ(g.SampleAt(2), 12);
  EXPECT_EQ(g.SampleAt(14), 0);
  const mon::TSample missing[] = {std::nullopt, std::nullopt};
  g.AddSample(missing);
  EXPECT_FALSE(g.History().HasData(0));
  bool newest_hatched = false;
  for (int y = 0; y < 40; ++y) newest_hatched |= Shown().Pixel(14, y) == kFaint;
  EXPECT_TRUE(newest_hatched);
}

// A sample that leaves the picture as it was (all bars shown alike, the one scrolling out too)
// is not drawn again; any other is, at once.
TEST_F(Graphs, APictureThatWouldNotChangeIsNotComposedAgain) {
  auto& g = Series(10, 40, mon::gsStacked);
  const mon::TSample zero[] = {0, 0}, some[] = {30, 0};
  for (int i = 0; i < 11; ++i) g.AddSample(zero);
  Shown();
  // A mark on the form's pixels where the graph is: a drawing of the graph would cover it.
  auto marked = [&] { return form.Surface().Pixel(9, 39) == 0x123456; };
  form.Surface().Row(39)[9] = 0x123456;
  g.AddSample(zero);
  EXPECT_TRUE(marked());
  g.AddSample(some);
  EXPECT_FALSE(marked());
}

// Scale lines stand at round values, behind the bars and never through the caption.
TEST_F(Graphs, ScaleLinesPassBehindTheBarsAndAroundTheTexts) {
  auto& g = Series(200, 100, mon::gsStacked);
  g.SetDescString("cpu");
  for (int i = 0; i < 200; ++i) {
    const mon::TSample sample[] = {i / 2 % 2 == 0 ? 90 : 10, 0};  // two tall, two low, ...
    g.AddSample(sample);
  }
  const ui::TSurface& s = Shown();
  // 100 on 100 rows: lines every 20 (row 100 - 20k), on the background only.
  for (int row : {80, 60, 40, 20}) {
    int faint = 0;
    for (int x = 100; x < 200; ++x) {
      const std::uint32_t p = s.Pixel(x, row);
      const bool tall = x / 2 % 2 == 0;  // column x shows sample x
      if (tall || row >= 90) {
        EXPECT_EQ(p, kA) << x << "," << row;
      } else {
        faint += p == kLine;
      }
    }
    EXPECT_GT(faint, 10) << row;
  }
  // The caption's row keeps the background between its letters: no line runs there.
  for (int x = 0; x < 200; ++x) EXPECT_NE(s.Pixel(x, 1), kLine) << x;
}

// The caption loses its name, then its decimals, then the total, then the unit.
TEST_F(Graphs, CaptionsAreShortenedInTheirOrderToFit) {
  ui::TBitmap bitmap;
  bitmap.SetSize(10, 10);
  ui::TCanvas& canvas = bitmap.Canvas();
  const mon::TValueFormat kib{mon::vuKibibytes};
  mon::TCaption caption{"mem", 4'410'000, 24'678'064, ""};
  struct Case {
    int avail;
    std::string text;
  };
  // 6 pixels a character in the fixed font.
  for (const Case& c : std::vector<Case>{{200, "mem 4.21 of 23.5 GiB"},
                                         {119, "4.21 of 23.5 GiB"},
                                         {95, "4 of 24 GiB"},
                                         {65, "4 GiB"},
                                         {29, "4"},
                                         {2, "4"}})
    EXPECT_EQ(mon::FitCaption(canvas, caption, kib, c.avail), c.text) << c.avail;
  // Without a value: the source's state.
  caption.value.reset();
  caption.state = "ended";
  EXPECT_EQ(mon::FitCaption(canvas, caption, kib, 200), "mem ended");
}

// TScaledVantrel paints over TVantrel's picture and changes nothing else of it: every pixel
// that differs from a plain TVantrel's with the same properties and values lies on the text
// line at the top or is a scale line's on the background.
TEST_F(Graphs, TheScaledVantrelKeepsTheGraphsOwnDrawing) {
  auto* plain = new ctl::TVantrel(&form);
  auto* scaled = new mon::TScaledVantrel(&form);
  for (ctl::TVantrel* g : std::vector<ctl::TVantrel*>{plain, scaled}) {
    g->SetParent(&form);
    g->SetBounds(g == plain ? 0 : 150, 0, 120, 80);
    g->SetBevel(ui::bvLowered);
    g->SetColorBg(ui::clBlack);
    g->SetColorFg(ui::clLime);
    g->SetValueMin(0);
    g->SetValueMax(1000);
    g->SetDispUpper(false);
  }
  scaled->SetDescString("load");
  for (int i = 0; i < 150; ++i) {
    const std::int64_t v = (i * 37) % 1000;
    plain->AddValue(v);
    const mon::TSample sample[] = {v};
    scaled->AddSample(sample);
  }
  const ui::TSurface& s = Shown();
  const int text_bottom = 1 + 13;
  int differing = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      const std::uint32_t mine = s.Pixel(150 + x, y), theirs = s.Pixel(x, y);
      if (mine == theirs) continue;
      ++differing;
      if (y < text_bottom) continue;
      EXPECT_EQ(theirs, kBg) << x << "," << y << ": a bar's pixel changed";
      EXPECT_EQ(mine, kLine) << x << "," << y;
    }
  EXPECT_GT(differing, 0);
  // Its entries are TVantrel's own, the history beside them.
  for (int i = 0; i < scaled->ValuesCount(); ++i) EXPECT_EQ(scaled->Value(i), plain->Value(i));
}

// Made wider, a TScaledVantrel fills TVantrel's entries again from its history.
TEST_F(Graphs, AWiderScaledVantrelShowsItsOlderSamples) {
  auto* g = new mon::TScaledVantrel(&form);
  g->SetParent(&form);
  g->SetBetweenSpace(1);
  g->SetBounds(0, 0, 2 + 5, 40);
  for (int i = 1; i <= 10; ++i) {
    const mon::TSample sample[] = {i};
    g->AddSample(sample);
  }
  g->SetBounds(0, 0, 2 + 8, 40);
  Shown();
  ASSERT_EQ(g->ValuesCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g->Value(i), 3 + i) << i;
  EXPECT_EQ(g->LargestShown(), 10);
}

// A source that ended or fell silent: the caption says so in the faint colour, in place of a
// value that would be stale.
TEST_F(Graphs, AGraphSaysWhenItsSourceEnded) {
  auto& g = Series(150, 40, mon::gsStacked);
  g.SetDescString("cmd");
  const mon::TSample sample[] = {50, 0};
  g.AddSample(sample);
  auto caption_colours = [&] {
    std::vector<std::uint32_t> seen;
    const ui::TSurface& s = Shown();
    for (int y = 1; y < 13; ++y)
      for (int x = 40; x < 100; ++x)
        if (s.Pixel(x, y) != kBg) seen.push_back(s.Pixel(x, y));
    return seen;
  };
  std::vector<std::uint32_t> live = caption_colours();
  EXPECT_NE(std::find(live.begin(), live.end(), ui::ColorToPixel(ui::clWhite)), live.end());
  g.SetDataState(mon::dsEnded);
  for (std::uint32_t p : caption_colours()) EXPECT_NE(p, ui::ColorToPixel(ui::clWhite));
}

}  // namespace
