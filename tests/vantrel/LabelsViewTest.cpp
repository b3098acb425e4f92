// The labels view, pixel for pixel, in the 6 × 13 font: the DescString line fitted to the width,
// the value line and the unit line at their rows, each line on its own switch.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "DrawTestFixture.h"
#include "SurfaceAssert.h"
#include "ctl/ValueText.h"
#include "ctl/Vantrel.h"
#include "ui/graphics/FontEngine.h"

namespace {

using draw_test::Px;
using draw_test::Text;
using surface_test::SameSurface;

class LabelsView : public draw_test::DrawTest {
 protected:
  // A graph in the labels view with all three lines off.
  void Setup(int width, int height, ui::TPanelBevel bevel) {
    Configure(width, height, bevel, -20, 100);
    graph->SetViewStyle(ctl::vsLabels);
    graph->SetDispUpper(false);
    graph->SetDispAfter(false);
    graph->SetDivisor(0);
    Redraw();
    ASSERT_TRUE(SameSurface(Shot(), Frame(width, height, bevel, Px(ui::clBtnFace))))
        << "background and bevel only, no bars";
  }
  // What the graph should show: its frame with these texts in the text colour.
  ui::TSurface Expected(ui::TPanelBevel bevel, const std::vector<Text>& texts) {
    return WithTexts(Frame(graph->Width(), graph->Height(), bevel, Px(ui::clBtnFace)), texts,
                     graph->ColorText());
  }
};

struct FitCase {
  std::string desc;
  ui::TPanelBevel bevel;
  int width;  // avail is width - 1 without a bevel, width - 3 with one
  std::string shown;
};

// The width and the bevel too: one text is a case in several of them.
void PrintTo(const FitCase& c, std::ostream* os) {
  *os << '"' << c.desc << "\" in " << c.width << (c.bevel == ui::bvNone ? "" : " bevelled")
      << " -> \"" << c.shown << '"';
}

class Descriptions : public LabelsView, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Descriptions, FittedToTheWidthWithAFinalFullStop) {
  const FitCase& c = GetParam();
  Setup(c.width, 41, c.bevel);
  graph->SetDescString(c.desc);
  graph->SetDispUpper(true);
  Redraw();
  const int w = 6 * static_cast<int>(c.shown.size());
  const int top = c.bevel == ui::bvNone ? 0 : 1;
  EXPECT_TRUE(SameSurface(Shot(), Expected(c.bevel, {{c.width / 2 - w / 2, top, c.shown}})))
      << c.desc << " -> " << c.shown;
  EXPECT_EQ(graph->DescString(), c.desc) << "drawing never changes the stored text";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Descriptions,
    ::testing::Values(
        // "Temperatur." (66) .. "Temper." (42) are too wide for 40; "Tempe." fits at x = 2.
        FitCase{"Temperature", ui::bvNone, 41, "Tempe."},
        // "Air ." fits in 30; the space in front of the "." goes.
        FitCase{"Air temp", ui::bvNone, 31, "Air."},
        // "ABCDEF." is measured, never "ABCDEF" alone, which would have fitted.
        FitCase{"ABCDEFG", ui::bvNone, 41, "ABCDE."}, FitCase{"W", ui::bvNone, 3, "."},
        // Exactly as wide as avail: unchanged, the spaces in it too.
        FitCase{"AB  CD", ui::bvNone, 37, "AB  CD"}, FitCase{"AB  CD", ui::bvRaised, 39, "AB  CD"},
        // The bevel takes two more pixels: the same text no longer fits.
        FitCase{"AB  CD", ui::bvRaised, 38, "AB."},
        // Every space in front of the final "." goes, but only those.
        FitCase{"A B   CDE", ui::bvNone, 37, "A B."},
        // A description of spaces only ends as the "." alone.
        FitCase{"        ", ui::bvNone, 13, "."}));

TEST_F(LabelsView, EmptyDescriptionOnANegativeWidthEndsAsAFullStop) {
  // Width 2 bevelled: avail -1, so even "" is too wide; ".." is measured and shortened again.
  Setup(2, 41, ui::bvRaised);
  graph->SetDispUpper(true);
  Redraw();
  EXPECT_TRUE(SameSurface(Shot(), Expected(ui::bvRaised, {{1 - 3, 1, "."}})));
  // With room for it, the empty description draws nothing.
  Setup(2, 41, ui::bvNone);
  graph->SetDispUpper(true);
  Redraw();
  EXPECT_TRUE(SameSurface(Shot(), Expected(ui::bvNone, {})));
}

TEST_F(LabelsView, ThreeLinesAtTheirRowsWithAndWithoutBevel) {
  // The demonstration's second graph, 57 × 41: line height 13, value line at 20 - 6 = 14.
  for (ui::TPanelBevel bevel : {ui::bvNone, ui::bvLowered}) {
    Setup(57, 41, bevel);
    graph->SetDescString("sin(x)");
    graph->SetAfterString("AfterString");
    graph->SetDivisor(100);
    graph->SetDispUpper(true);
    graph->SetDispAfter(true);
    graph->AddValue(50);
    const int top = bevel == ui::bvNone ? 0 : 1;
    EXPECT_TRUE(SameSurface(Shot(), Expected(bevel, {{28 - 18, top, "sin(x)"},
                                                     {28 - 9, 14, "0.5"},
                                                     {28 - 33, 41 - 13 - top, "AfterString"}})))
        << static_cast<int>(bevel);
  }
}

TEST_F(LabelsView, ValueLineIsAlwaysFixedPointAndCarriesNoUnit) {
  Setup(57, 41, ui::bvNone);
  graph->SetDivisor(1);
  graph->SetAfterString("V");
  graph->AddValue(5);
  EXPECT_TRUE(SameSurface(Shot(), Expected(ui::bvNone, {{28 - 9, 14, "5.0"}})));
  graph->SetDispAfter(true);
  Redraw();
  EXPECT_TRUE(SameSurface(Shot(), Expected(ui::bvNone, {{28 - 9, 14, "5.0"}, {28 - 3, 28, "V"}})));
}

TEST_F(LabelsView, EachLineHasItsOwnSwitch) {
  Setup(57, 41, ui::bvNone);
  graph->SetDescString("sin(x)");
  graph->SetAfterString("AfterString");
  graph->AddValue(-15);
  const Text desc{10, 0, "sin(x)"}, value{28 - 12, 14, "-0.2"}, unit{-5, 28, "AfterString"};
  struct Case {
    bool upper, after;
    std::int32_t divisor;
    std::vector<Text> shown;
  };
  for (const Case& c : std::vector<Case>{{true, false, 0, {desc}},
                                         {false, true, 0, {unit}},
                                         {false, false, 100, {value}},
                                         {true, true, 0, {desc, unit}},
                                         {false, false, 0, {}}}) {
    graph->SetDispUpper(c.upper);
    graph->SetDispAfter(c.after);
    graph->SetDivisor(c.divisor);
    Redraw();
    EXPECT_TRUE(SameSurface(Shot(), Expected(ui::bvNone, c.shown)))
        << c.upper << c.after << c.divisor;
  }
}

TEST_F(LabelsView, WithoutShownEntriesNoValueLine) {
  Setup(2, 41, ui::bvNone);  // BetweenSpace 3: no bar fits
  ASSERT_EQ(graph->ValuesCount(), 0);
  graph->SetDivisor(100);
  graph->AddValue(50);
  EXPECT_TRUE(SameSurface(Shot(), Expected(ui::bvNone, {})));
}

}  // namespace

// A graph keeps its lines' places and layouts between drawings. After any change that moves or
// alters a line, each later drawing shows what a graph shows that never drew anything else.
TEST_F(LabelsView, KeptLinesFollowEveryChange) {
  struct Change {
    const char* name;
    std::function<void(ctl::TVantrel&)> apply;
    bool of_values = false;
  };
  // Sets a graph up and draws it; `change`, when given, comes in before anything is drawn but
  // after the values when it is one of them.
  auto configure = [&](ctl::TVantrel& g, const Change* change) {
    g.SetParent(window.get());
    // "Sine wave" (54 pixels) just fits in the room without a bevel (55 - 1).
    g.SetWidth(55);
    g.SetHeight(41);
    g.SetBevel(ui::bvNone);
    g.SetViewStyle(ctl::vsLabels);
    g.SetDescString("Sine wave");
    g.SetAfterString("AfterString");
    g.SetDivisor(100);
    g.SetDispUpper(true);
    g.SetDispAfter(true);
    if (change != nullptr && !change->of_values) change->apply(g);
    g.SetLinePos(0);  // laid out: the value lands in the newest shown entry
    g.AddValue(50);
    if (change != nullptr && change->of_values) change->apply(g);
  };
  const std::string wide_font = "/usr/share/fonts/X11/misc/10x20-ISO8859-1.pcf.gz";
  const Change changes[] = {
      {"a longer description, shortened", [](auto& g) { g.SetDescString("Temperature"); }},
      {"narrower", [](auto& g) { g.SetWidth(41); }},
      {"a bevel, so less room", [](auto& g) { g.SetBevel(ui::bvRaised); }},
      {"a value with another text", [](auto& g) { g.AddValue(-149); }, true},
      {"another divisor", [](auto& g) { g.SetDivisor(10); }},
      {"another unit", [](auto& g) { g.SetAfterString("V"); }},
      {"a unit too long to keep as one layout",
       [](auto& g) { g.SetAfterString(std::string(40, '.') + std::string(40, 'W')); }},
      {"another face", [&](auto&) { ui::TFontEngine::MapFamily("MS Sans Serif", wide_font); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    auto* kept = new ctl::TVantrel(window.get());
    kept->SetLeft(5);
    configure(*kept, nullptr);
    // Three drawings: placed, then laid out by the face, then drawn from the kept layout.
    for (int i = 0; i < 3; ++i) kept->SetLinePos(0);
    const ui::TSurface before = Cut(window->Surface(), kept->BoundsRect());
    change.apply(*kept);
    // A new layout shows other entries of the store: laid out, the newest shown one is 50 again.
    if (!change.of_values) {
      kept->SetLinePos(0);
      kept->AddValue(50);
    }
    auto* fresh = new ctl::TVantrel(window.get());
    fresh->SetLeft(200);
    configure(*fresh, &change);
    const ui::TSurface expected = Cut(window->Surface(), fresh->BoundsRect());
    EXPECT_FALSE(SameSurface(expected, before)) << "the change shows";
    for (int i = 0; i < 3; ++i) {
      kept->SetLinePos(0);
      EXPECT_TRUE(SameSurface(Cut(window->Surface(), kept->BoundsRect()), expected))
          << "drawing " << i + 1 << " after the change";
    }
    ui::TFontEngine::MapFamily("MS Sans Serif", draw_test::kFixedFont);
    delete kept;
    delete fresh;
  }
}

// The same value text from neighbouring values stays placed; the picture is that of the value.
TEST_F(LabelsView, NeighbouringValuesWithTheSameText) {
  Setup(57, 41, ui::bvNone);
  graph->SetDivisor(100);
  for (std::int64_t v : {50, 51, 54, 45, 55, -49, 50}) {
    graph->AddValue(v);
    const std::string text = ctl::LabelsValueText(v, 100);
    const int w = 6 * static_cast<int>(text.size());
    EXPECT_TRUE(SameSurface(Shot(), Expected(ui::bvNone, {{28 - w / 2, 14, text}}))) << v;
  }
}
