/*
 * Pins down what TVantrel's property setters do: the values a new graph starts with, and whether
 * an assignment draws at once, only asks for a repaint, or does nothing. GraphTest places the
 * graph on a counting parent and resets the counters in its constructor, so NewDrawings and
 * Invalidations tell only what happened since, and a later Reset hides a test's own preparations.
 * A table of assignments runs through one parameterised test; separate tests check stored values,
 * layout, pen copying and the refusal of a zero spacing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "VantrelFixture.h"
#include "VantrelProbe.h"
#include "rtl/Exceptions.h"
#include "ui/controls/Image.h"
#include "ui/forms/Dialogs.h"

namespace {

using ctl::TVantrel;
using vantrel_test::GraphTest;

// The rows named "same" in the table below assign these defaults again, for example 3 to
// BetweenSpace and -20 to ValueMin, so a changed default has to be changed there too.
TEST(Vantrel, NewGraphHoldsTheDefaultsAndNeedsNoParent) {
  TVantrel g(nullptr);
  EXPECT_EQ(g.Width(), 88);
  EXPECT_EQ(g.Height(), 65);
  EXPECT_EQ(g.ValuesCount(), 28);
  EXPECT_EQ(g.ValueMax(), 100);
  EXPECT_EQ(g.ValueMin(), -20);
  EXPECT_EQ(g.BetweenSpace(), 3);
  EXPECT_EQ(g.Divisor(), 1);
  EXPECT_EQ(g.Bevel(), ui::bvRaised);
  EXPECT_EQ(g.ViewStyle(), ctl::vsGraph);
  EXPECT_TRUE(g.DispUpper());
  EXPECT_TRUE(g.DispAfter());
  EXPECT_FALSE(g.ShowLine());
  EXPECT_EQ(g.LinePos(), 0);
  EXPECT_EQ(g.ColorBg(), ui::clBtnFace);
  EXPECT_EQ(g.ColorFg(), ui::clRed);
  EXPECT_EQ(g.ColorText(), ui::clWindowText);
  EXPECT_TRUE(g.AfterString().Empty());
  EXPECT_TRUE(g.DescString().empty());
  EXPECT_EQ(g.Image(), nullptr);
  EXPECT_EQ(g.TileImage(), nullptr);
  ASSERT_NE(g.LinePen(), nullptr);
  EXPECT_EQ(g.LinePen()->Color(), ui::clBlack);
  EXPECT_EQ(g.LinePen()->Width(), 1);
  EXPECT_EQ(g.LinePen()->Style(), ui::psSolid);
  EXPECT_EQ(g.LinePen()->Mode(), ui::pmCopy);
  EXPECT_EQ(g.Canvas().Brush().Color(), ui::clBtnFace);
  for (int i = 0; i < TVantrel::kStoreSize; ++i) ASSERT_EQ(g.Value(i), 0) << i;
  // Reading properties must not draw, and the last drawn size is 0 by 0 before the first drawing.
  EXPECT_EQ(ctl::TVantrelProbe::Drawings(g), 0u);
  EXPECT_EQ(ctl::TVantrelProbe::LastSize(g), (ctl::TVantrelSize{0, 0}));
}

TEST(Vantrel, DrawingWithoutAParentRaisesAndKeepsTheValue) {
  TVantrel g(nullptr);
  g.SetName("Vantrel9");
  try {
    // This setter draws at once, which needs a parent window, so the error comes out of the
    // assignment itself; the colour must already be stored by then.
    g.SetColorText(ui::clRed);
    FAIL() << "no error";
  } catch (const rtl::EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Control 'Vantrel9' has no parent window");
  }
  EXPECT_EQ(g.ColorText(), ui::clRed);
  EXPECT_THROW(g.AddValue(5), rtl::EInvalidOperation);
  // The added value lands in slot 27, the last of the 28 that the default layout holds, although
  // the call raised.
  EXPECT_EQ(g.Value(27), 5);
  EXPECT_EQ(ctl::TVantrelProbe::Drawings(g), 0u);
}

// One assignment and what it must cause: a drawing at once, a repaint request, or nothing.
struct RefreshCase {
  const char* what;
  std::function<void(TVantrel&)> assign;
  int drawings;
  // Only whether a request came counts, not how many, while drawings are compared exactly.
  bool repaint;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefreshCase; without it a failing case is printed as raw bytes.
void PrintTo(const RefreshCase& c, std::ostream* os) {
  *os << c.what;
}

// Each table row runs on a fixture of its own, so no assignment carries over to the next row.
class RefreshRules : public GraphTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshRules, FollowTheProperty) {
  GetParam().assign(*graph);
  EXPECT_EQ(NewDrawings(), GetParam().drawings) << GetParam().what;
  EXPECT_EQ(Invalidations() > 0, GetParam().repaint) << GetParam().what;
}

// A real image control beside the graph: the graph asks to hear of its removal, so the
// reference must name a live component.
ui::TImage* SomeImage(TVantrel& g) {
  return new ui::TImage(g.Owner());
}

// A row gives the expected number of drawings and whether a repaint is asked for. Setters that
// compare do nothing for an equal value; those of ColorText, LinePen, LinePos and ShowLine draw
// once even then. A new BetweenSpace draws at once as well, while a colour set on the pen itself
// does nothing, because the graph does not watch its pen.
INSTANTIATE_TEST_SUITE_P(
    Setters, RefreshRules,
    ::testing::Values(
        RefreshCase{"AfterString new", [](TVantrel& g) { g.SetAfterString("V"); }, 0, true},
        RefreshCase{"AfterString same", [](TVantrel& g) { g.SetAfterString(""); }, 0, false},
        RefreshCase{"BetweenSpace new", [](TVantrel& g) { g.SetBetweenSpace(4); }, 1, false},
        RefreshCase{"BetweenSpace same", [](TVantrel& g) { g.SetBetweenSpace(3); }, 0, false},
        RefreshCase{"BetweenSpace 0", [](TVantrel& g) { g.SetBetweenSpace(0); }, 0, false},
        RefreshCase{"Bevel new", [](TVantrel& g) { g.SetBevel(ui::bvLowered); }, 0, true},
        RefreshCase{"Bevel same", [](TVantrel& g) { g.SetBevel(ui::bvRaised); }, 0, false},
        RefreshCase{"ColorBg new", [](TVantrel& g) { g.SetColorBg(ui::clBlack); }, 0, true},
        RefreshCase{"ColorBg same", [](TVantrel& g) { g.SetColorBg(ui::clBtnFace); }, 0, false},
        RefreshCase{"ColorFg new", [](TVantrel& g) { g.SetColorFg(ui::clWhite); }, 0, true},
        RefreshCase{"ColorFg same", [](TVantrel& g) { g.SetColorFg(ui::clRed); }, 0, false},
        RefreshCase{"ColorText same", [](TVantrel& g) { g.SetColorText(ui::clWindowText); }, 1,
                    false},
        RefreshCase{"DescString, bars", [](TVantrel& g) { g.SetDescString("sin(x)"); }, 0, false},
        RefreshCase{"DispUpper new", [](TVantrel& g) { g.SetDispUpper(false); }, 0, true},
        RefreshCase{"DispUpper same", [](TVantrel& g) { g.SetDispUpper(true); }, 0, false},
        RefreshCase{"DispAfter new", [](TVantrel& g) { g.SetDispAfter(false); }, 0, true},
        RefreshCase{"DispAfter same", [](TVantrel& g) { g.SetDispAfter(true); }, 0, false},
        RefreshCase{"Divisor new", [](TVantrel& g) { g.SetDivisor(100); }, 0, true},
        RefreshCase{"Divisor same", [](TVantrel& g) { g.SetDivisor(1); }, 0, false},
        RefreshCase{"Image new", [](TVantrel& g) { g.SetImage(SomeImage(g)); }, 0, true},
        RefreshCase{"Image same", [](TVantrel& g) { g.SetImage(nullptr); }, 0, false},
        RefreshCase{"LinePen", [](TVantrel& g) { g.SetLinePen(g.LinePen()); }, 1, false},
        RefreshCase{"LinePos same", [](TVantrel& g) { g.SetLinePos(0); }, 1, false},
        RefreshCase{"ShowLine same", [](TVantrel& g) { g.SetShowLine(false); }, 1, false},
        RefreshCase{"TileImage same", [](TVantrel& g) { g.SetTileImage(nullptr); }, 0, false},
        RefreshCase{"ValueMax new", [](TVantrel& g) { g.SetValueMax(50); }, 0, true},
        RefreshCase{"ValueMax same", [](TVantrel& g) { g.SetValueMax(100); }, 0, false},
        RefreshCase{"ValueMin new", [](TVantrel& g) { g.SetValueMin(0); }, 0, true},
        RefreshCase{"ValueMin same", [](TVantrel& g) { g.SetValueMin(-20); }, 0, false},
        RefreshCase{"ViewStyle new", [](TVantrel& g) { g.SetViewStyle(ctl::vsLabels); }, 0, true},
        RefreshCase{"ViewStyle same", [](TVantrel& g) { g.SetViewStyle(ctl::vsGraph); }, 0, false},
        RefreshCase{"pen changed directly", [](TVantrel& g) { g.LinePen()->SetColor(ui::clRed); },
                    0, false}));

TEST_F(GraphTest, SettersStoreBeforeTheyRefresh) {
  graph->SetBetweenSpace(4);
  EXPECT_EQ(graph->BetweenSpace(), 4);
  // 28 values at spacing 3 and 21 at spacing 4 both take 84 across.
  EXPECT_EQ(graph->ValuesCount(), 21) << "layout for the new spacing";
  graph->SetValueMax(21);
  graph->SetValueMin(0);
  // Neither limit causes a drawing, yet the layout already has the new scale. Neighbouring doubles
  // near 2.86 lie about 4.4e-16 apart, so the tolerance allows only two steps.
  EXPECT_NEAR(static_cast<double>(graph->Layout().Scale), 2.863636363636033, 1e-15);
  graph->SetBevel(ui::bvNone);
  // Without a bevel the inner area is the full 88 wide, and 88 / 4 gives 22.
  EXPECT_EQ(graph->ValuesCount(), 22);
  EXPECT_EQ(graph->Layout().InnerRect, (ui::TRect{0, 0, 88, 65}));
}

TEST_F(GraphTest, DescStringRepaintsOnlyInTheLabelsView) {
  graph->SetDescString("sin(x)");
  EXPECT_EQ(Invalidations(), 0);
  EXPECT_EQ(graph->DescString(), "sin(x)");
  graph->SetViewStyle(ctl::vsLabels);
  // Clears the request made by the change of view, which would otherwise satisfy the check below.
  Reset();
  graph->SetDescString("sin(x)");  // not compared
  EXPECT_GT(Invalidations(), 0);
  EXPECT_EQ(NewDrawings(), 0);
}

TEST_F(GraphTest, AfterStringComparesCaseSensitively) {
  graph->SetAfterString("AfterString");
  Reset();
  graph->SetAfterString("AfterString");
  EXPECT_EQ(Invalidations(), 0);
  graph->SetAfterString("afterstring");
  EXPECT_GT(Invalidations(), 0);
  EXPECT_EQ(graph->AfterString().View(), "afterstring");
}

TEST_F(GraphTest, LinePenCopiesAttributesIntoTheOwnPen) {
  ui::TPen* own = graph->LinePen();
  ui::TPen other;
  other.SetColor(ui::clBlue);
  other.SetWidth(3);
  other.SetStyle(ui::psDot);
  other.SetMode(ui::pmXor);
  graph->SetLinePen(&other);
  // The pen object stays the same, so pointers taken earlier remain valid.
  EXPECT_EQ(graph->LinePen(), own);
  EXPECT_EQ(own->Color(), ui::clBlue);
  EXPECT_EQ(own->Width(), 3);
  EXPECT_EQ(own->Style(), ui::psDot);
  EXPECT_EQ(own->Mode(), ui::pmXor);
  other.SetColor(ui::clRed);
  EXPECT_EQ(own->Color(), ui::clBlue) << "the argument is not kept";
  EXPECT_EQ(NewDrawings(), 1);
}

// Collects message boxes instead of showing them and answers OK. The hook captures this object, so
// the destructor puts the previous one back before the object is gone.
class BetweenSpaceZero : public GraphTest {
 protected:
  BetweenSpaceZero() {
    previous = ui::SetMessageBoxHook([this](const ui::TMessageBox& box) {
      boxes.push_back(box);
      return ui::mrOk;
    });
  }
  ~BetweenSpaceZero() override { ui::SetMessageBoxHook(previous); }
  ui::TMessageBoxHook previous;
  std::vector<ui::TMessageBox> boxes;
};

TEST_F(BetweenSpaceZero, IsRefusedSilentlyAtRunTime) {
  graph->SetBetweenSpace(0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(graph->BetweenSpace(), 3);
  EXPECT_EQ(NewDrawings(), 0);
}

TEST_F(BetweenSpaceZero, ShowsAnErrorBoxWhileDesigning) {
  parent->SetDesigning(true);
  graph->SetBetweenSpace(0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Value must be greater than 0 !");
  EXPECT_EQ(boxes[0].type, ui::mtError);
  EXPECT_EQ(boxes[0].buttons, (ui::TMsgDlgButtons{ui::mbOK}));
  EXPECT_EQ(boxes[0].help_context, 0);
  EXPECT_EQ(graph->BetweenSpace(), 3);
  EXPECT_EQ(NewDrawings(), 0);
  EXPECT_EQ(Invalidations(), 0);
}

TEST_F(GraphTest, PaintRequestDrawsTheGraph) {
  parent->Invalidate();
  // Invalidate only asks; Update has the painting done now, before the count is read.
  parent->Update();
  EXPECT_EQ(NewDrawings(), 1);
  EXPECT_EQ(ctl::TVantrelProbe::LastSize(*graph), (ctl::TVantrelSize{88, 65}));
}

}  // namespace
