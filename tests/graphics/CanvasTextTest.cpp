// Text with the 6 × 13 fixed font: placement of the cell's top-left corner, measurement, the
// transparent and the filled background, clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CanvasTestHelpers.h"
#include "ui/graphics/FontEngine.h"

namespace {

using canvas_test::CanvasFixture;
using canvas_test::kFixedFont;
using canvas_test::Picture;
using canvas_test::SetPixels;

constexpr std::uint32_t kGreen = 0x00FF00;

class TextTest : public CanvasFixture {
 protected:
  void SetUp() override {
    Reset(20, 16);
    canvas.Font().SetName(kFixedFont);
    canvas.Font().SetColor(ui::clBlack);
  }
};

TEST_F(TextTest, FixedFontMeasures) {
  EXPECT_EQ(canvas.TextHeight("Xy"), 13);
  EXPECT_EQ(canvas.TextHeight(""), 13);
  for (std::string_view text : {"", "a", "Xy", "Temperature", "Air temp.", "\xE9\xFF\x7F"})
    EXPECT_EQ(canvas.TextWidth(text), 6 * static_cast<int>(text.size())) << text;
}

TEST_F(TextTest, TopLeftCornerOfTheCellIsThePoint) {
  canvas.Brush().SetStyle(ui::bsClear);
  canvas.TextOut(1, 1, "Xy.");
  EXPECT_EQ(Picture(surface),
            "....................\n"
            "....................\n"
            "....................\n"
            ".#...#..............\n"
            ".#...#..............\n"
            "..#.#...............\n"
            "..#.#..#...#........\n"
            "...#...#...#........\n"
            "..#.#..#...#........\n"
            "..#.#..#..##........\n"
            ".#...#..##.#...#....\n"
            ".#...#.....#..###...\n"
            ".......#...#...#....\n"
            "........###.........\n"
            "....................\n"
            "....................\n");
  EXPECT_EQ(canvas.PenPos(), (ui::TPoint{19, 1}));
  EXPECT_EQ(canvas.ChangedArea(), ui::Rect(1, 3, 17, 14));

  // The same text elsewhere is the same picture, shifted.
  const auto at_1_1 = SetPixels(surface);
  Reset(20, 16);
  canvas.TextOut(0, 0, "Xy.");
  const auto at_0_0 = SetPixels(surface);
  ASSERT_EQ(at_0_0.size(), at_1_1.size());
  for (std::size_t i = 0; i < at_0_0.size(); ++i)
    EXPECT_EQ(at_0_0[i], (ui::TPoint{at_1_1[i].X - 1, at_1_1[i].Y - 1}));
}

TEST_F(TextTest, ClearBrushLeavesTheBackgroundBetweenLetters) {
  surface.Resize(20, 16, kGreen);
  canvas.SetSurface(&surface);
  canvas.Brush().SetColor(ui::clRed);
  canvas.Brush().SetStyle(ui::bsClear);
  canvas.TextOut(0, 0, "AB");
  int ink = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      std::uint32_t p = surface.Pixel(x, y);
      ASSERT_TRUE(p == kGreen || p == 0) << x << "," << y;
      if (p == 0) {
        ++ink;
        EXPECT_TRUE(x < 12 && y < 13) << "ink outside the cell at " << x << "," << y;
      }
    }
  EXPECT_GT(ink, 10);
}

TEST_F(TextTest, SolidBrushFillsTheCell) {
  surface.Resize(20, 16, kGreen);
  canvas.SetSurface(&surface);
  canvas.Brush().SetColor(ui::clRed);
  canvas.Font().SetColor(ui::clBlue);
  canvas.TextOut(3, 2, "AB");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 3 && x < 15 && y >= 2 && y < 15;
      std::uint32_t p = surface.Pixel(x, y);
      if (inside)
        EXPECT_TRUE(p == 0xFF0000 || p == 0x0000FF) << x << "," << y;
      else
        EXPECT_EQ(p, kGreen) << x << "," << y;
    }
  EXPECT_EQ(canvas.ChangedArea(), ui::Rect(3, 2, 15, 15));
}

TEST_F(TextTest, ClippedAtTheSurfaceAndAtATranslatedOrigin) {
  canvas.SetSurface(&surface, ui::TPoint{4, 4}, ui::Rect(4, 4, 10, 10));
  canvas.Brush().SetColor(ui::clBlack);
  canvas.TextOut(-100, -100, "far away");
  canvas.TextOut(1000, 0, "far right");
  EXPECT_TRUE(SetPixels(surface).empty());
  canvas.TextOut(0, 0, "WWWW");  // a solid cell, cut to the 6 × 6 window
  for (auto p : SetPixels(surface)) EXPECT_TRUE(p.X >= 4 && p.X < 10 && p.Y >= 4 && p.Y < 10);
  EXPECT_EQ(canvas.ChangedArea(), ui::Rect(4, 4, 10, 10));
}

// Any cut of a text, by the clip or by the surface's edges, shows exactly the pixels of the
// uncut text there. Large glyphs are more than one mask word wide; cuts fall inside words, at
// word boundaries and next to the right end of a row, where a glyph has no room to spare.
TEST(TextClipTest, ACutTextShowsThePixelsOfTheWholeText) {
  struct Case {
    int height;  // font height; negative: em size in pixels
    const char* text;
  };
  for (const Case& c : {Case{-11, "Wq@j,"}, Case{-60, "W@m"}, Case{-150, "M"}}) {
    SCOPED_TRACE(c.height);
    // Draws the text; returns its width and the area the canvas reports as changed.
    auto draw = [&](ui::TSurface& target, ui::TPoint origin, const ui::TRect& clip) {
      ui::TSurfaceCanvas canvas(target);
      canvas.SetSurface(&target, origin, clip);
      canvas.Font().SetHeight(c.height);
      canvas.Font().SetColor(ui::clBlack);
      canvas.Brush().SetStyle(ui::bsClear);
      canvas.TextOut(0, 0, c.text);
      return std::pair{canvas.TextWidth(c.text) + 8, canvas.ChangedArea()};
    };
    ui::TSurface probe(1, 1);
    const int width = draw(probe, {0, 0}, ui::Rect(0, 0, 1, 1)).first;
    const int height = std::abs(c.height) * 2;
    ui::TSurface whole(width + 64, height, canvas_test::kWhite);
    draw(whole, {0, 0}, ui::Rect(0, 0, width + 64, height));
    ASSERT_FALSE(canvas_test::SetPixels(whole).empty());
    // Bands of rows through the glyphs' bodies and their baseline (a font's ink lies in the
    // top half or so of a surface twice its size tall), and no band at all.
    const std::pair<int, int> bands[] = {
        {0, height}, {height / 6, height / 3}, {height / 5, height / 2}, {height / 4, height}};
    for (int shift : {0, 1, 3, 31, 32, 33, 45})
      for (int cut : {1, 5, 17, 32, 40})
        for (const auto& [band_top, band_bottom] : bands) {
          // The text shifted left by `shift`, on a surface that ends `cut` pixels further on:
          // cut at the surface's left edge, its right edge, and by the band.
          const int w = std::max(1, std::min(width, cut + shift) - shift);
          ui::TSurface part(w, height, canvas_test::kWhite);
          const ui::TRect clip = ui::Rect(0, band_top, w, band_bottom);
          const ui::TRect changed = draw(part, {-shift, 0}, clip).second;
          ui::TRect set;  // the box of the pixels set, which the canvas reports as changed
          for (int y = 0; y < height; ++y)
            for (int x = 0; x < w; ++x) {
              const bool inside = y >= clip.Top && y < clip.Bottom;
              ASSERT_EQ(part.Pixel(x, y), inside ? whole.Pixel(x + shift, y) : canvas_test::kWhite)
                  << "shift " << shift << ", cut " << cut << ", band from " << band_top << ", at "
                  << x << "," << y;
              if (part.Pixel(x, y) != canvas_test::kWhite)
                set = set.IsEmpty()
                          ? ui::Rect(x, y, x + 1, y + 1)
                          : ui::Rect(std::min(set.Left, x), std::min(set.Top, y),
                                     std::max(set.Right, x + 1), std::max(set.Bottom, y + 1));
            }
          EXPECT_EQ(changed, set) << "shift " << shift << ", cut " << cut;
        }
  }
}

TEST_F(TextTest, FontColourIsResolvedWhenDrawn) {
  canvas.Brush().SetStyle(ui::bsClear);
  canvas.Font().SetColor(ui::clBtnShadow);
  canvas.TextOut(0, 0, "I");
  auto pixels = SetPixels(surface);
  ASSERT_FALSE(pixels.empty());
  for (auto p : pixels) EXPECT_EQ(surface.Pixel(p.X, p.Y), 0x808080u);
}

}  // namespace

namespace {

// Texts are UTF-8: each character draws and measures its own glyph, beyond U+00FF too, in a
// face that has them (Liberation Sans, the default font's face). A byte that begins no sequence
// is its Latin-1 character, and a character the face lacks draws the face's missing glyph.
TEST(CanvasUtf8Text, EachCharacterDrawsAndMeasuresItsOwnGlyph) {
  ui::TFont font;
  ui::TFontFace& face = ui::TFontEngine::Face(font);
  ASSERT_NE(face.File().find("LiberationSans"), std::string::npos) << face.File();
  auto shot = [](std::string_view text) {
    ui::TSurface s(80, 20, canvas_test::kWhite);
    ui::TSurfaceCanvas canvas(s);
    canvas.Brush().SetStyle(ui::bsClear);
    canvas.TextOut(2, 2, text);
    return std::make_pair(canvas_test::SetPixels(s), canvas.PenPos());
  };
  struct Case {
    const char* text;
    std::vector<char32_t> characters;
  };
  const Case cases[] = {{"\xC2\xB0"
                         "C",
                         {0xB0, 'C'}},
                        {"\xC2\xB5s", {0xB5, 's'}},
                        {"\xE2\x82\xAC", {0x20AC}},
                        {"1\xE2\x82\xAC\xC2\xB0", {'1', 0x20AC, 0xB0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int64_t width = 0;
    for (char32_t ch : c.characters) width += face.Glyph(ch)->Advance;
    ui::TSurface scratch(1, 1);
    ui::TSurfaceCanvas measure(scratch);
    EXPECT_EQ(measure.TextWidth(c.text), width);
    const auto drawn = shot(c.text);
    EXPECT_FALSE(drawn.first.empty());
    EXPECT_EQ(drawn.second.X, 2 + width);
  }
  const ui::TGlyphRef euro = face.Glyph(0x20AC);
  EXPECT_NE(euro->Advance, 0);
  EXPECT_NE(shot("\xE2\x82\xAC").first, shot("\xC2\x80").first) << "U+20AC, not U+0080";
  // The lone byte B0 is the character U+00B0, as the two bytes C2 B0 are.
  EXPECT_EQ(shot("\xB0"), shot("\xC2\xB0"));
  // Characters the face lacks all draw its missing glyph, which has pixels of its own.
  const auto missing = shot("\xE4\xB8\x80");  // U+4E00
  EXPECT_FALSE(missing.first.empty());
  EXPECT_EQ(shot("\xF0\x9F\x98\x80"), missing) << "U+1F600";
}

}  // namespace
