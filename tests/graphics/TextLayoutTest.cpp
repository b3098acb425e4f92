// Kept layouts of whole texts, in the font engine: a text drawn again lands as one set of
// pixels, exactly where its glyphs drawn one by one land, whether it is painted at once or
// recorded by a new bitmap; and a recording keeps a layout alive that the face's cache let go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CanvasTestHelpers.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/FontEngine.h"

namespace {

using canvas_test::kWhite;

// The pixels that are not white, with their values, row by row, each moved by (dx, dy).
using Ink = std::vector<std::pair<ui::TPoint, std::uint32_t>>;
Ink InkOf(const ui::TSurface& s, int dx = 0, int dy = 0) {
  Ink out;
  for (const ui::TPoint& p : canvas_test::SetPixels(s))
    out.emplace_back(ui::TPoint{p.X + dx, p.Y + dy}, s.Pixel(p.X, p.Y));
  return out;
}

struct Style {
  int height;
  ui::TFontStyles style;
  bool solid = false;  // the cell filled with the brush
};

void UseFont(ui::TCanvas& canvas, const Style& s) {
  canvas.Font().SetHeight(s.height);
  canvas.Font().SetStyle(s.style);
  canvas.Font().SetColor(ui::clBlack);
  canvas.Brush().SetColor(ui::clYellow);
  canvas.Brush().SetStyle(s.solid ? ui::bsSolid : ui::bsClear);
}

TEST(TextLayout, KeptFromTheSecondAskingWithTheWidthOfItsGlyphs) {
  ui::TFont font;
  ui::TFontFace& face = ui::TFontEngine::Face(font);
  const std::string texts[] = {"kept once", " ", std::string(64, 'w'), "12 \xC2\xB5s \xE2\x82\xAC"};
  for (const std::string& text : texts) {
    EXPECT_EQ(face.Layout(text), nullptr) << "first asking of " << text;
    const auto layout = face.Layout(text);
    ASSERT_NE(layout, nullptr) << text;
    EXPECT_EQ(face.Layout(text), layout) << "kept";
    EXPECT_EQ(layout->Text, text);
    EXPECT_EQ(layout->Width, face.TextWidth(text));
  }
  EXPECT_EQ(face.Layout(" ")->InkLeft, face.Layout(" ")->InkRight) << "no ink";
  const std::string too_long(65, 'w');
  face.Layout(too_long);
  EXPECT_EQ(face.Layout(too_long), nullptr);
  EXPECT_EQ(face.Layout(""), nullptr);

  ui::TFont large;  // a short text that sets too many pixels to keep
  large.SetHeight(-100);
  ui::TFontFace& big = ui::TFontEngine::Face(large);
  big.Layout("MMM");
  EXPECT_EQ(big.Layout("MMM"), nullptr);
  big.Layout(".");
  EXPECT_NE(big.Layout("."), nullptr) << "a small one is";
}

// Each text drawn three times onto fresh surfaces (the first by glyphs, the others from the
// kept layout), painted at once and through a new bitmap replayed onto a form-like target,
// whole and cut by the target's edges: every picture, changed area and pen position is the
// first one.
TEST(TextLayout, KeptLayoutDrawsWhatTheGlyphsDraw) {
  const Style styles[] = {{-11, {}},
                          {-11, {ui::fsItalic}},
                          {-11, {ui::fsUnderline}, true},
                          {-30, {ui::fsBold, ui::fsStrikeOut}}};
  const char* texts[] = {"Wq@j,", "fjord f", "sin(x)",
                         "12.34 \xC2\xB0"
                         "C \xE2\x82\xAC"};
  int round = 0;
  for (const Style& style : styles)
    for (const char* text : texts) {
      SCOPED_TRACE(testing::Message() << "text " << text << ", height " << style.height);
      // Unique per round, so the first drawing is always by glyphs.
      const std::string t = std::string(text) + std::to_string(round++);
      const int w = 4 * std::abs(style.height) * static_cast<int>(t.size()) / 3;
      const int h = 2 * std::abs(style.height);
      struct Result {
        Ink set;
        ui::TRect changed;
        ui::TPoint pen;
      };
      auto direct = [&](int x) {
        ui::TSurface s(w, h, kWhite);
        ui::TSurfaceCanvas canvas(s);
        UseFont(canvas, style);
        canvas.TextOut(x, 2, t);
        return Result{InkOf(s), canvas.ChangedArea(), canvas.PenPos()};
      };
      // Recorded by a composed bitmap, then replayed onto a larger target at (dx, dy).
      auto composed = [&](int x, int dx, int dy) {
        ui::TBitmap b;
        b.Compose(w, h);
        UseFont(b.Canvas(), style);
        b.Canvas().TextOut(x, 2, t);
        EXPECT_TRUE(b.Composing());
        ui::TSurface target(w + 20, h + 20, kWhite);
        ui::TSurfaceCanvas onto(target);
        onto.Draw(dx, dy, &b);
        return InkOf(target, -dx, -dy);
      };
      const Result first = direct(3);
      ASSERT_FALSE(first.set.empty());
      for (int again = 0; again < 2; ++again) {
        const Result r = direct(3);
        EXPECT_EQ(r.set, first.set);
        EXPECT_EQ(r.changed, first.changed);
        EXPECT_EQ(r.pen, first.pen);
        EXPECT_EQ(composed(3, 10, 10), first.set);
      }
      ASSERT_NE(ui::TFontEngine::Face([&] {
                  ui::TFont f;
                  f.SetHeight(style.height);
                  f.SetStyle(style.style);
                  return f;
                }())
                    .Layout(t),
                nullptr)
          << "drawn from the kept layout by now";
      // Cut by the surface's left edge, and by the target's top and left edges.
      Ink left_cut, target_cut;
      for (const auto& [p, pixel] : first.set) {
        if (p.X >= 5) left_cut.emplace_back(ui::TPoint{p.X - 5, p.Y}, pixel);
        if (p.X >= 12 && p.Y >= 4) target_cut.emplace_back(p, pixel);
      }
      EXPECT_EQ(direct(-2).set, left_cut);
      EXPECT_EQ(composed(3, -12, -4), target_cut);
    }
}

// A new bitmap records a text from its kept layout; then so many other texts are kept that the
// face's cache replaces every layout it held. The bitmap, replayed afterwards, still shows the
// text it recorded.
TEST(TextLayout, RecordingKeepsALayoutTheCacheReplaced) {
  const std::string text = "held while replaced";
  auto record = [&](ui::TBitmap& b) {
    b.SetSize(160, 20);
    b.Canvas().Font().SetColor(ui::clBlack);
    b.Canvas().Brush().SetStyle(ui::bsClear);
    b.Canvas().TextOut(1, 1, text);
  };
  ui::TBitmap glyphs, kept;
  record(glyphs);
  record(kept);  // the second asking: from the kept layout
  ui::TFont font;
  ui::TFontFace& face = ui::TFontEngine::Face(font);
  ASSERT_NE(face.Layout(text), nullptr);
  for (int i = 0; i < 2000; ++i) {
    const std::string other = "replacing " + std::to_string(i);
    face.Layout(other);
    face.Layout(other);
  }
  auto shown = [](const ui::TBitmap& b) {
    ui::TSurface target(170, 30, kWhite);
    ui::TSurfaceCanvas onto(target);
    onto.Draw(5, 5, &b);
    return InkOf(target);
  };
  const Ink expected = shown(glyphs);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(shown(kept), expected);
}

}  // namespace
