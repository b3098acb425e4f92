// The font engine: the default font's cell, family resolution and mapping, styles, fallbacks and
// the glyph cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "CanvasTestHelpers.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/FontEngine.h"

namespace {

using canvas_test::kFixedFont;
using ui::TFontEngine;

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class FontEngineTest : public ::testing::Test {
 protected:
  void TearDown() override { TFontEngine::ClearFamilyMappings(); }
  ui::TSurface surface{8, 8};
  ui::TSurfaceCanvas canvas{surface};
};

TEST_F(FontEngineTest, DefaultFontIsLiberationSansWithA13PixelCell) {
  ui::TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  ui::TFontFace& face = TFontEngine::Face(font);
  EXPECT_TRUE(EndsWith(face.File(), "LiberationSans-Regular.ttf")) << face.File();
  EXPECT_EQ(face.PixelSize(), 11);
  EXPECT_EQ(face.Ascent(), 10);
  EXPECT_EQ(face.Descent(), 3);
  EXPECT_EQ(canvas.TextHeight("Xy"), 13);
  // A proportional face: narrow and wide letters differ.
  EXPECT_LT(canvas.TextWidth("i"), canvas.TextWidth("W"));
}

TEST_F(FontEngineTest, StylesPickTheirFaces) {
  struct Case {
    ui::TFontStyles style;
    std::string_view file;
  };
  const Case cases[] = {{{ui::fsBold}, "LiberationSans-Bold.ttf"},
                        {{ui::fsItalic}, "LiberationSans-Italic.ttf"},
                        {{ui::fsBold, ui::fsItalic}, "LiberationSans-BoldItalic.ttf"}};
  for (const Case& c : cases) {
    ui::TFont font;
    font.SetStyle(c.style);
    EXPECT_TRUE(EndsWith(TFontEngine::Face(font).File(), c.file)) << TFontEngine::Face(font).File();
  }
}

TEST_F(FontEngineTest, PositiveHeightIsTheCellHeight) {
  for (int height : {13, 20, 40}) {
    canvas.Font().SetHeight(height);
    const int cell = canvas.TextHeight("Xy");
    EXPECT_LE(cell, height);
    EXPECT_GE(cell, height - 2);
  }
  canvas.Font().SetHeight(-30);  // character height: more than a 30-pixel cell
  EXPECT_GT(canvas.TextHeight("Xy"), 30);
}

TEST_F(FontEngineTest, MappingAFamilyToAFileChangesExistingCanvases) {
  const int proportional = canvas.TextWidth("iiii");
  TFontEngine::MapFamily("ms sans serif", kFixedFont);  // family names ignore case
  EXPECT_EQ(canvas.TextWidth("iiii"), 24);
  EXPECT_EQ(canvas.TextHeight("Xy"), 13);
  ui::TSurfaceCanvas fresh{surface};
  EXPECT_EQ(fresh.TextWidth("ab"), 12);
  TFontEngine::MapFamily("MS Sans Serif", "");
  EXPECT_EQ(canvas.TextWidth("iiii"), proportional);
}

// A canvas keeps the face it resolved until its font changes in any way that picks another:
// its name, height or style, set one by one, assigned, or copied over it whole.
TEST_F(FontEngineTest, CanvasFollowsEveryChangeOfItsFont) {
  auto widths = [&] { return std::pair{canvas.TextWidth("iiiiii"), canvas.TextHeight("Xy")}; };
  const auto proportional = widths();
  canvas.Font().SetHeight(-30);
  const auto large = widths();
  EXPECT_GT(large.second, 13);
  canvas.Font().SetStyle({ui::fsBold});
  EXPECT_NE(widths(), large) << "bold is wider";
  canvas.Font().SetStyle({});
  canvas.Font().SetHeight(-11);
  EXPECT_EQ(widths(), proportional);
  canvas.Font().SetName(kFixedFont);
  EXPECT_EQ(widths(), (std::pair{36, 13}));

  ui::TFont plain;  // the default font, revised on the way and back
  plain.SetHeight(-20);
  plain.SetHeight(-11);
  canvas.Font().Assign(&plain);
  EXPECT_EQ(widths(), proportional);
  ui::TFont fixed;
  fixed.SetName(kFixedFont);
  canvas.Font() = fixed;
  EXPECT_EQ(widths(), (std::pair{36, 13}));
  canvas.Font() = ui::TFont();
  EXPECT_EQ(widths(), proportional);
}

TEST_F(FontEngineTest, MissingFontsFallBackToAnInstalledFace) {
  for (std::string name : {"No Such Family 4711", "/no/such/file.ttf", "/etc/hostname"}) {
    canvas.Font().SetName(name);
    EXPECT_GT(canvas.TextHeight("Xy"), 0) << name;
    EXPECT_GT(canvas.TextWidth("Xy"), 0) << name;
    canvas.TextOut(0, 0, "Xy");
  }
}

// With no font installed at all (an empty font configuration, in a fresh process so that the
// engine starts there) the engine raises instead of crashing.
TEST(FontEngineWithoutFonts, RaisesAClearError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string conf = testing::TempDir() + "/empty-fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        ui::TFont font;
        font.SetName("/no/such/font.ttf");
        try {
          TFontEngine::Face(font);
        } catch (const rtl::EFontError& e) {
          std::fprintf(stderr, "%s\n", e.what());
          std::exit(3);
        }
        std::exit(0);
      },
      testing::ExitedWithCode(3), "No font could be found for \"/no/such/font.ttf\"");
}

TEST_F(FontEngineTest, AbsurdHeightsStayBounded) {
  for (int height : {0, 1, -1, 1 << 30, -(1 << 30), std::numeric_limits<int>::min()}) {
    canvas.Font().SetHeight(height);
    const int cell = canvas.TextHeight("Xy");
    EXPECT_GT(cell, 0) << height;
    EXPECT_LT(cell, 4096) << height;
  }
}

TEST_F(FontEngineTest, GlyphsAreRenderedOncePerFace) {
  ui::TFont font;
  font.SetHeight(-17);  // a size no other test uses, so this face starts empty
  ui::TFontFace& face = TFontEngine::Face(font);
  EXPECT_EQ(face.RenderCount(), 0);
  canvas.Font().Assign(&font);
  canvas.TextOut(0, 0, "abca");
  EXPECT_EQ(face.RenderCount(), 3);
  const std::size_t faces = TFontEngine::FaceCount();
  for (int i = 0; i < 3; ++i) {
    ui::TSurfaceCanvas other{surface};
    other.Font().Assign(&font);
    EXPECT_EQ(other.TextWidth("cab"), canvas.TextWidth("abc"));
    other.TextOut(1, 1, "bac");
  }
  EXPECT_EQ(face.RenderCount(), 3);
  EXPECT_EQ(TFontEngine::FaceCount(), faces);
  EXPECT_EQ(&TFontEngine::Face(font), &face);
}

TEST_F(FontEngineTest, EveryLatin1ByteHasAGlyph) {
  canvas.Font().SetName(kFixedFont);
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(canvas.TextWidth(all), 6 * 255);
  canvas.TextOut(0, 0, all);
}

}  // namespace
