// The bar view, pixel for pixel: background cases, bevel edges, bars with their clamping, the
// reference line, the caption, and what a drawing shows, keeps and refuses.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DrawTestFixture.h"
#include "SurfaceAssert.h"
#include "VantrelProbe.h"
#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "rtl/Exceptions.h"
#include "ui/controls/Image.h"

namespace {

using draw_test::Px;
using surface_test::SameSurface;

// A value and the rows its bar covers, both included.
struct Bar {
  std::int32_t value;
  int top, bottom;
};

// Draws one bar per case into `s`, at x0, x0 + step, ...; the entries after them are 0 and
// show one pixel at `zero`.
void PutBars(ui::TSurface& s, const std::vector<Bar>& bars, int count, int x0, int step, int zero,
             std::uint32_t color) {
  for (int i = 0; i < count; ++i) {
    const int top = i < static_cast<int>(bars.size()) ? bars[i].top : zero;
    const int bottom = i < static_cast<int>(bars.size()) ? bars[i].bottom : zero;
    for (int y = top; y <= bottom; ++y) s.Row(y)[x0 + step * i] = color;
  }
}

class BarView : public draw_test::DrawTest {
 protected:
  void SetValues(const std::vector<Bar>& bars) {
    for (std::size_t i = 0; i < bars.size(); ++i)
      graph->SetValue(static_cast<std::uint8_t>(i), bars[i].value);
  }
  void HorizontalLine(ui::TSurface& s, int row, std::uint32_t color) {
    for (int x = 0; x < s.Width(); ++x) s.Row(row)[x] = color;
  }
};

TEST_F(BarView, BevelledBarsClampAndStartAtTheZeroRow) {
  Configure(169, 65, ui::bvRaised, -100, 100);
  graph->SetDivisor(0);  // no caption over the bars
  ASSERT_EQ(graph->ValuesCount(), 55);
  ASSERT_EQ(graph->Layout().ZeroLine, 32);
  // 1 ends one row short of row 31, so only the zero row shows; 0 .. -3 round to the zero row
  // and are set as a single pixel; -4 rounds to 33, one row short again.
  const std::vector<Bar> bars = {{50, 17, 32}, {100, 1, 32},  {150, 1, 32},   {1, 32, 32},
                                 {0, 32, 32},  {-1, 32, 32},  {-2, 32, 32},   {-3, 32, 32},
                                 {-4, 32, 32}, {-10, 32, 33}, {-100, 32, 62}, {-150, 32, 62}};
  SetValues(bars);
  ui::TSurface expected = Frame(169, 65, ui::bvRaised, Px(ui::clBtnFace));
  PutBars(expected, bars, 55, 1, 3, 32, Px(ui::clRed));
  EXPECT_TRUE(SameSurface(Shot(), expected));

  // The reference line at 40 lies on row 19 and crosses the whole width, bevel included.
  graph->SetLinePos(40);
  graph->SetShowLine(true);
  HorizontalLine(expected, 19, Px(ui::clBlack));
  EXPECT_TRUE(SameSurface(Shot(), expected));
}

TEST_F(BarView, UnbevelledBarsAreOneRowHigher) {
  Configure(100, 101, ui::bvNone, 0, 100, 1);
  graph->SetDivisor(0);
  ASSERT_EQ(graph->ValuesCount(), 100);
  ASSERT_EQ(graph->Layout().ZeroLine, 100);
  // 100 gives row -1: the bar reaches the top row. -7 is clamped to 0 and, not being 0 itself,
  // gives row 99, a line that covers only the zero row.
  const std::vector<Bar> bars = {
      {50, 50, 100}, {100, 0, 100}, {1, 99, 100}, {0, 100, 100}, {-7, 100, 100}};
  SetValues(bars);
  ui::TSurface expected = Frame(100, 101, ui::bvNone, Px(ui::clBtnFace));
  PutBars(expected, bars, 100, 0, 1, 100, Px(ui::clRed));
  EXPECT_TRUE(SameSurface(Shot(), expected));

  graph->SetShowLine(true);
  graph->SetLinePos(100);  // row -1: outside, nothing shows
  EXPECT_TRUE(SameSurface(Shot(), expected));
  graph->SetLinePos(40);
  HorizontalLine(expected, 59, Px(ui::clBlack));
  EXPECT_TRUE(SameSurface(Shot(), expected));
}

TEST_F(BarView, ChangedLayoutDrawsWhatANewGraphDraws) {
  using Change = void (*)(ctl::TVantrel&);
  const std::vector<std::pair<const char*, Change>> steps = {
      {"bevel", [](ctl::TVantrel& g) { g.SetBevel(ui::bvRaised); }},
      {"upper limit", [](ctl::TVantrel& g) { g.SetValueMax(70); }},
      {"lower limit", [](ctl::TVantrel& g) { g.SetValueMin(-30); }},
      {"height", [](ctl::TVantrel& g) { g.SetHeight(77); }}};
  const std::vector<std::int32_t> values = {50, 100, 1, -7, 33, 67, -25};
  auto set_up = [&](ctl::TVantrel& g, std::size_t changes) {
    g.SetBevel(ui::bvNone);
    g.SetValueMin(0);
    g.SetDivisor(0);
    g.SetBetweenSpace(1);
    for (std::size_t k = 0; k < changes; ++k) steps[k].second(g);
    for (std::size_t i = 0; i < values.size(); ++i)
      g.SetValue(static_cast<std::uint8_t>(i), values[i]);
  };
  graph->SetWidth(100);
  graph->SetHeight(101);
  set_up(*graph, 0);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    steps[k].second(*graph);
    Redraw();
    // The reference draws for the first time in the state the graph has reached.
    auto reference = std::make_unique<ctl::TVantrel>(nullptr);
    reference->SetBounds(200, 150, 100, 101);
    reference->SetParent(window.get());
    set_up(*reference, k + 1);
    EXPECT_TRUE(SameSurface(Shot(), Cut(window->Surface(), reference->BoundsRect())))
        << steps[k].first;
    reference->SetParent(nullptr);
  }
}

TEST_F(BarView, LineTakesTheLinePenAndItsDifferenceWrapsIn32Bits) {
  Configure(100, 101, ui::bvNone, 0, 100, 1);
  graph->SetDivisor(0);
  ui::TPen pen;
  pen.SetColor(ui::clBlue);
  graph->SetLinePen(&pen);
  // 100 - (-2147483600) wraps to -2147483596 in 32 bits: a row far above the bitmap. Taken in
  // 64 bits the difference would not even round to a 32-bit row.
  EXPECT_NO_THROW(graph->SetLinePos(-2147483600));
  graph->SetShowLine(true);
  ui::TSurface expected = Frame(100, 101, ui::bvNone, Px(ui::clBtnFace));
  PutBars(expected, {}, 100, 0, 1, 100, Px(ui::clRed));
  EXPECT_TRUE(SameSurface(Shot(), expected));
  // The line has the pen's colour.
  graph->SetLinePos(41);
  HorizontalLine(expected, 58, Px(ui::clBlue));
  EXPECT_TRUE(SameSurface(Shot(), expected));
}

TEST_F(BarView, BevelStylesLightAndShadeOppositeEdges) {
  for (ui::TPanelBevel bevel : {ui::bvRaised, ui::bvLowered, ui::bvNone}) {
    Configure(30, 20, bevel, -20, 100);
    graph->SetColorFg(graph->ColorBg());  // the zero-row pixels vanish into the background
    graph->SetDivisor(0);
    Redraw();
    EXPECT_TRUE(SameSurface(Shot(), Frame(30, 20, bevel, Px(ui::clBtnFace))))
        << static_cast<int>(bevel);
  }
}

// Which background a graph gets from its references.
enum class Source { Tiles, Image, Plain };
struct BackgroundCase {
  const char* what;
  bool tile, tile_picture, image, image_picture;
  Source shows;
};

class Backgrounds : public BarView, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(Backgrounds, FirstAssignedPictureWins) {
  const BackgroundCase& c = GetParam();
  // 40 × 30 without a bevel, limits 10 .. 100: the zero row (32) lies below the bitmap, so the
  // bars of the zero entries do not show and the whole picture is background.
  Configure(40, 30, ui::bvNone, 10, 100);
  graph->SetDivisor(0);
  ASSERT_GE(graph->Layout().ZeroLine, 30);

  auto* tile = new ctl::TTileImage(window.get());
  tile->SetLeft(3);
  tile->SetTop(5);
  if (c.tile_picture) tile->SetPicture(PatternBitmap(7, 5, 1).get());
  auto* image = new ui::TImage(window.get());
  image->SetLeft(kLeft + 4);
  image->SetTop(kTop + 6);
  if (c.image_picture) image->SetPicture(PatternBitmap(9, 8, 2).get());
  if (c.tile) graph->SetTileImage(tile);
  if (c.image) graph->SetImage(image);
  Redraw();

  ui::TSurface expected(40, 30, draw_test::kWhite);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      std::uint32_t& p = expected.Row(y)[x];
      if (c.shows == Source::Tiles) {
        // The tile grid starts at the tile control's corner, (-7, -15) in the graph.
        p = Pattern((x + 7) % 7, (y + 15) % 5, 1);
      } else if (c.shows == Source::Image) {
        // At the image's place, natural size; the rest stays white.
        if (x >= 4 && x < 13 && y >= 6 && y < 14) p = Pattern(x - 4, y - 6, 2);
      } else {
        p = Px(ui::clBtnFace);
      }
    }
  EXPECT_TRUE(SameSurface(Shot(), expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    References, Backgrounds,
    ::testing::Values(
        BackgroundCase{"tiles", true, true, false, false, Source::Tiles},
        BackgroundCase{"image", false, false, true, true, Source::Image},
        BackgroundCase{"both: tiles only", true, true, true, true, Source::Tiles},
        BackgroundCase{"empty tiles fall to the image", true, false, true, true, Source::Image},
        BackgroundCase{"both empty fall to the colour", true, false, true, false, Source::Plain},
        BackgroundCase{"none", false, false, false, false, Source::Plain}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

struct CaptionCase {
  ui::TPanelBevel bevel;
  int width;
  std::int64_t value;
  std::int32_t divisor;
  const char* after;
  bool disp_after;
  std::string text;
  int x;  // Width div 2 - TextWidth div 2, 6 pixels per character
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class Captions : public BarView, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Captions, CentredByIntegerHalvesOverTheCopiedPicture) {
  const CaptionCase& c = GetParam();
  Configure(c.width, 65, c.bevel, -100, 100);
  graph->SetColorText(ui::clBlue);
  graph->SetDivisor(c.divisor);
  graph->SetAfterString(c.after);
  graph->SetDispAfter(c.disp_after);
  graph->SetDispUpper(false);
  graph->AddValue(c.value);
  const ui::TSurface bare = Shot();  // the copied bitmap alone

  graph->SetDispUpper(true);
  Redraw();
  const int y = c.bevel == ui::bvNone ? 0 : 1;
  EXPECT_TRUE(SameSurface(Shot(), WithTexts(bare, {{c.x, y, c.text}}, ui::clBlue))) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Captions,
    ::testing::Values(CaptionCase{ui::bvRaised, 169, 50, 100, "", true, "0.5", 84 - 9},
                      CaptionCase{ui::bvNone, 169, 12345, 100, "AfterString", true,
                                  "123.4 AfterString", 84 - 51},
                      CaptionCase{ui::bvLowered, 88, -5, 1, "V", false, "-5", 44 - 6},
                      CaptionCase{ui::bvNone, 57, 7, 1, " mV", true, "7 mV", 28 - 12},
                      // Wider than the control: starts left of it and is cut at both edges.
                      CaptionCase{ui::bvNone, 57, 7, 1, "Millivolt per second", true,
                                  "7 Millivolt per second", 28 - 66}));

TEST_F(BarView, CaptionLeavesItsColourAndClearBrushOnTheControlCanvasOnly) {
  Configure(169, 65, ui::bvRaised, -100, 100);
  ui::TPen pen;
  pen.SetColor(ui::clBlue);
  pen.SetWidth(3);
  graph->SetLinePen(&pen);
  graph->SetShowLine(true);
  graph->SetColorText(ui::clRed);
  ui::TCanvas& canvas = graph->Canvas();
  EXPECT_EQ(canvas.Font().Color(), ui::clRed);
  EXPECT_EQ(canvas.Brush().Style(), ui::bsClear);
  EXPECT_EQ(canvas.Brush().Color(), ui::clBtnFace) << "set by the constructor, kept";
  EXPECT_EQ(canvas.Pen().Color(), ui::clBlack) << "the line pen stays with the bitmap";
  EXPECT_EQ(canvas.Pen().Width(), 1);
}

TEST_F(BarView, NoCaptionWithoutDivisorOrUpperText) {
  Configure(169, 65, ui::bvRaised, -100, 100);
  graph->SetDivisor(0);
  graph->AddValue(50);
  const ui::TSurface bare = Shot();
  // Divisor 0 needs no value and draws no text, whatever DispAfter and AfterString say.
  graph->SetAfterString("AfterString");
  Redraw();
  EXPECT_TRUE(SameSurface(Shot(), bare));
  graph->SetDivisor(100);
  graph->SetDispUpper(false);
  Redraw();
  EXPECT_TRUE(SameSurface(Shot(), bare));
}

TEST_F(BarView, WithoutShownEntriesOnlyBackgroundAndBevel) {
  for (int width : {4, 1}) {  // ValuesCount 0, and -1 with one pixel between bars
    Configure(width, 65, ui::bvRaised, -20, 100, width == 1 ? 1 : 3);
    ASSERT_LE(graph->ValuesCount(), 0);
    graph->SetDivisor(1);
    graph->AddValue(5);
    EXPECT_TRUE(SameSurface(Shot(), Frame(width, 65, ui::bvRaised, Px(ui::clBtnFace)))) << width;
  }
}

TEST_F(BarView, ValueTextOutOfRangeLeavesTheControlAsItWas) {
  Configure(169, 65, ui::bvRaised, -100, 100);
  graph->AddValue(50);
  const ui::TSurface before = window->Surface();
  window->shown.clear();
  const std::int64_t huge = std::int64_t{1} << 40;
  for (ctl::TViewStyle view : {ctl::vsGraph, ctl::vsLabels}) {
    graph->SetViewStyle(view);
    EXPECT_THROW(graph->AddValue(huge), rtl::EInvalidOp);
    EXPECT_EQ(graph->Value(graph->ValuesCount() - 1), huge) << "stored before the drawing";
    EXPECT_TRUE(SameSurface(window->Surface(), before));
    EXPECT_TRUE(window->shown.empty());
  }
}

TEST_F(BarView, DrawingShowsAtOnceAndRepaintsTheSamePicture) {
  Configure(169, 65, ui::bvRaised, -100, 100);
  graph->SetDivisor(100);
  window->shown.clear();
  graph->AddValue(73);
  ASSERT_FALSE(window->shown.empty());
  ui::TRect shown;
  for (const ui::TRect& r : window->shown) shown = ui::Union(shown, r);
  EXPECT_EQ(shown, graph->BoundsRect());
  const ui::TSurface drawn = Shot();

  window->shown.clear();
  window->Invalidate();
  window->Update();  // erases and paints every control in the area
  EXPECT_TRUE(SameSurface(Shot(), drawn));
  EXPECT_TRUE(window->shown.empty()) << "a repaint shows its area itself";
}

TEST_F(BarView, ResizeRecomputesTheLayoutAtTheNextDrawingOnly) {
  Configure(88, 65, ui::bvRaised, -20, 100);
  graph->SetWidth(169);
  EXPECT_EQ(graph->ValuesCount(), 28) << "not before the drawing";
  Redraw();
  EXPECT_EQ(graph->ValuesCount(), 55);
  EXPECT_EQ(ctl::TVantrelProbe::LastSize(*graph), (ctl::TVantrelSize{169, 65}));

  // A range of zero makes every layout fail. At an unchanged size the drawing does not
  // recompute it and succeeds with the layout it has.
  EXPECT_THROW(graph->SetValueMin(101), rtl::EZeroDivide);
  EXPECT_NO_THROW(Redraw());
  // After a resize each drawing tries again, and the size of the last good drawing stays.
  graph->SetHeight(80);
  EXPECT_THROW(Redraw(), rtl::EZeroDivide);
  EXPECT_THROW(Redraw(), rtl::EZeroDivide);
  EXPECT_EQ(ctl::TVantrelProbe::LastSize(*graph), (ctl::TVantrelSize{169, 65}));
  graph->SetValueMin(-20);
  EXPECT_NO_THROW(Redraw());
  EXPECT_EQ(ctl::TVantrelProbe::LastSize(*graph), (ctl::TVantrelSize{169, 80}));
}

class References : public BarView {
 protected:
  ctl::TTileImage* TiledSibling(ui::TComponent* owner) {
    auto* tile = new ctl::TTileImage(owner);
    tile->SetPicture(PatternBitmap(7, 5, 1).get());
    return tile;
  }
  const ui::TSurface Plain() { return Frame(40, 30, ui::bvNone, Px(ui::clBtnFace)); }
  void SetUpGraph() {
    Configure(40, 30, ui::bvNone, 10, 100);  // zero row outside: background only
    graph->SetDivisor(0);
  }
};

TEST_F(References, SiblingDeletedFirstIsForgotten) {
  SetUpGraph();
  ctl::TTileImage* tile = TiledSibling(window.get());
  auto* image = new ui::TImage(window.get());
  image->SetPicture(PatternBitmap(9, 8, 2).get());
  graph->SetTileImage(tile);
  graph->SetImage(image);
  delete tile;
  EXPECT_EQ(graph->TileImage(), nullptr);
  delete image;
  EXPECT_EQ(graph->Image(), nullptr);
  Redraw();
  EXPECT_TRUE(SameSurface(Shot(), Plain()));
}

TEST_F(References, ControlsOwnedElsewhereAreForgottenWhenTheirOwnerGoes) {
  SetUpGraph();
  auto elsewhere = std::make_unique<ui::TComponent>(nullptr);
  ctl::TTileImage* first = TiledSibling(elsewhere.get());
  ctl::TTileImage* second = TiledSibling(elsewhere.get());
  auto* image = new ui::TImage(elsewhere.get());
  graph->SetTileImage(first);
  graph->SetTileImage(second);
  graph->SetImage(image);
  delete first;  // no longer named: the graph keeps the second
  EXPECT_EQ(graph->TileImage(), second);
  elsewhere.reset();
  EXPECT_EQ(graph->TileImage(), nullptr);
  EXPECT_EQ(graph->Image(), nullptr);
  Redraw();
  EXPECT_TRUE(SameSurface(Shot(), Plain()));
}

TEST_F(References, GraphDeletedFirstLeavesNothingBehind) {
  SetUpGraph();
  auto elsewhere = std::make_unique<ui::TComponent>(nullptr);
  graph->SetTileImage(TiledSibling(elsewhere.get()));
  delete graph;
  graph = nullptr;
  elsewhere.reset();  // must not tell the freed graph anything
  SUCCEED();
}

}  // namespace
