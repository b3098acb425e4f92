// The pointer's shape the window system is asked for over each control, and hints: when they
// show and go on the loop's clock, where, which control's, and with what text.
#include <string>
#include <vector>

#include "InputFixture.h"
#include "SurfaceAssert.h"
#include "ui/forms/HintWindow.h"

namespace input_test {
namespace {

using ui::paDown;
using ui::paMove;
using ui::paUp;
using Cursors = std::deque<ui::TCursor>;

TEST_F(InputTest, ThePointerTakesTheShapeOfTheControlUnderItOrOfTheScreen) {
  graph->SetCursor(ui::crHandPoint);
  tiles->SetCursor(ui::crCross);
  const ui::TShiftState left{ui::ssLeft};
  RunSteps({
      [&] { Send({At(paMove, 30, 20)}); },   // the graph
      [&] { Send({At(paMove, 150, 30)}); },  // the strip
      [&] { Send({At(paMove, 190, 90)}); },  // the form, crDefault
      [&] {                                  // the graph keeps its shape while it has the capture
        Send({At(paMove, 30, 20), At(paDown, 30, 20, ui::mbLeft, left),
              At(paMove, 150, 30, ui::mbLeft, left), At(paUp, 150, 30)});
      },
      [&] { ui::Screen().SetCursor(ui::crHourGlass); },  // over everything, at once
      [&] { Send({At(paMove, 30, 20)}); },
      [&] { ui::Screen().SetCursor(ui::crDefault); },
      [&] { graph->SetEnabled(false); },  // the strip beneath it shows through
      [&] { tiles->SetCursor(ui::crDefault); },
  });
  EXPECT_EQ(system->Cursors(),
            (Cursors{ui::crHandPoint, ui::crCross, ui::crDefault, ui::crHandPoint, ui::crCross,
                     ui::crHourGlass, ui::crHandPoint, ui::crCross, ui::crDefault}));
}

TEST_F(InputTest, AHintShowsAfterThePauseAndGoesAfterTheHidePause) {
  graph->SetHint("Graph|the newest samples");
  graph->SetShowHint(true);
  system->At(1 * kMs, [&] { Send({At(paMove, 30, 20)}); });
  system->At(300 * kMs, [&] { Send({At(paMove, 40, 25)}); });  // still on the graph
  system->At(5000 * kMs, [] { ui::Application().Terminate(); });
  ui::Application().Run();
  const auto hints = Opened(ui::owHint);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0].caption, "Graph") << "the short part";
  EXPECT_EQ(hints[0].opened, 501 * kMs);
  EXPECT_EQ(hints[0].closed, 3001 * kMs);
  // Below the pointer's last place on the screen (the form's client area begins at 104, 103).
  EXPECT_EQ(hints[0].bounds.Left, 104 + 40);
  EXPECT_EQ(hints[0].bounds.Top, 103 + 25 + 20);
  // The hint window: the text in the hint font on the hint colour in a thin dark frame.
  ui::THintWindow window("Graph", ui::Screen().HintFont(), ui::clInfoBk);
  EXPECT_EQ(hints[0].bounds.Width(), window.Width());
  ui::TSurface expected(window.Width(), window.Height());
  window.Paint(expected);
  EXPECT_TRUE(surface_test::SameSurface(hints[0].pixels, expected));
  EXPECT_EQ(hints[0].pixels.Pixel(0, 0), ui::ColorToPixel(ui::clWindowFrame));
  EXPECT_EQ(hints[0].pixels.Pixel(1, window.Height() - 2), ui::ColorToPixel(ui::clInfoBk));
}

TEST_F(InputTest, HintsGoOnAPressOrWhenThePointerLeavesAndComeFasterFromAnotherHint) {
  graph->SetHint("Graph");
  tiles->SetHint("Tiles");
  form->SetShowHint(true);  // the controls' ParentShowHint follows it
  struct Step {
    std::uint64_t ms;
    ui::TPointerMessage message;
  };
  const std::vector<Step> steps = {
      {1, At(paMove, 30, 20)},                               // graph: 501
      {600, At(paMove, 150, 30)},                            // tiles, soon after: 650
      {700, At(paDown, 150, 30, ui::mbLeft, {ui::ssLeft})},  // the press hides it
      {701, At(paUp, 150, 30)},
      {1500, At(paMove, 160, 30)},    // no hint again on the strip
      {1600, At(paMove, 190, 90)},    // the form has none
      {1700, At(paMove, 150, 30)},    // the whole pause again: 2200
      {2300, At(ui::paLeave, 0, 0)},  // left the window
  };
  for (const Step& s : steps) system->At(s.ms * kMs, [this, m = s.message] { Send({m}); });
  system->At(4000 * kMs, [] { ui::Application().Terminate(); });
  ui::Application().Run();
  const auto hints = Opened(ui::owHint);
  ASSERT_EQ(hints.size(), 3u);
  EXPECT_EQ(hints[0].caption, "Graph");
  EXPECT_EQ(hints[0].opened, 501 * kMs);
  EXPECT_EQ(hints[0].closed, 600 * kMs);
  EXPECT_EQ(hints[1].caption, "Tiles");
  EXPECT_EQ(hints[1].opened, 650 * kMs);
  EXPECT_EQ(hints[1].closed, 700 * kMs);
  EXPECT_EQ(hints[2].caption, "Tiles");
  EXPECT_EQ(hints[2].opened, 2200 * kMs);
  EXPECT_EQ(hints[2].closed, 2300 * kMs);
}

TEST_F(InputTest, WhichHintShowsFollowsShowHintParentShowHintAndTheApplication) {
  struct Case {
    const char* name;
    bool form_shows;
    const char* form_hint;
    int graph_shows;  // -1: ParentShowHint, 0 or 1: its own ShowHint
    const char* graph_hint;
    bool application_shows;
    const char* shown;  // null: none
  };
  const std::vector<Case> cases = {
      {"its own ShowHint", false, "", 1, "Graph", true, "Graph"},
      {"ShowHint from the form", true, "", -1, "Graph", true, "Graph"},
      {"the form shows none", false, "Form", -1, "Graph", true, nullptr},
      {"its own False: the form's hint", true, "Form", 0, "Graph", true, "Form"},
      {"an empty hint shows nothing", false, "", 1, "", true, nullptr},
      {"the short part only", false, "", 1, "Bars|Samples as bars", true, "Bars"},
      {"Application.ShowHint False", false, "", 1, "Graph", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildForm();
    form->SetShowHint(c.form_shows);
    form->SetHint(c.form_hint);
    graph->SetHint(c.graph_hint);
    if (c.graph_shows >= 0) graph->SetShowHint(c.graph_shows == 1);
    EXPECT_EQ(graph->ParentShowHint(), c.graph_shows < 0);
    ui::Application().SetShowHint(c.application_shows);
    const std::size_t before = Opened(ui::owHint).size();
    const std::uint64_t start = system->Now();
    system->At(start + 1 * kMs, [&] { Send({At(paMove, 30, 20)}); });
    system->At(start + 600 * kMs, [] { ui::Application().Terminate(); });
    ui::Application().Run();
    ui::Application().SetShowHint(true);
    const auto hints = Opened(ui::owHint);
    if (c.shown == nullptr) {
      EXPECT_EQ(hints.size(), before);
    } else {
      ASSERT_EQ(hints.size(), before + 1);
      EXPECT_EQ(hints.back().caption, c.shown);
    }
  }
}

}  // namespace
}  // namespace input_test
