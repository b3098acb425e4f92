// Where the pointer's messages go: the topmost enabled control under the pointer in its own
// coordinates, the form where there is none, the control that has the capture while a button is
// held, and the clicks and double clicks made of presses and releases.
#include <string>
#include <vector>

#include "InputFixture.h"
#include "ui/forms/Dialogs.h"

namespace input_test {
namespace {

using ui::mbLeft;
using ui::mbRight;
using ui::paDown;
using ui::paMove;
using ui::paUp;
using Log = std::vector<std::string>;

TEST_F(InputTest, EachMoveGoesToTheTopmostEnabledControlUnderThePointer) {
  struct Case {
    const char* name;
    int x, y;
    std::string expected;
  };
  // Expected positions are relative to the control that gets the move. Inner lies at (5, 5) in
  // Panel, which is at (120, 65), so (128, 72) becomes 128 - 125 = 3 and 72 - 70 = 2. OffInner is
  // itself enabled, yet its disabled container keeps the pointer from it and the form gets the
  // move.
  const std::vector<Case> cases = {
      {"the graph on the strip", 30, 20, "Graph MouseMove [] 10,10"},
      {"the strip beside it", 150, 30, "Tiles MouseMove [] 150,30"},
      {"the form where no control is", 190, 90, "Form MouseMove [] 190,90"},
      {"a disabled control on the graph", 50, 25, "Graph MouseMove [] 30,15"},
      {"a disabled control on the form", 10, 70, "Form MouseMove [] 10,70"},
      {"a hidden control", 70, 30, "Graph MouseMove [] 50,20"},
      {"a control in a container", 128, 72, "Inner MouseMove [] 3,2"},
      {"the container around it", 170, 80, "Panel MouseMove [] 50,15"},
      {"a control in a disabled container", 128, 92, "Form MouseMove [] 128,92"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildForm();
    // Adds a logged control in front of the earlier ones. The rectangle holds edges, which become
    // a position and a size: {40, 20, 60, 30} is 20 x 10 at (40, 20).
    auto add = [&](ui::TWinControl* parent, const char* name, ui::TRect r) {
      auto* t = new ctl::TTileImage(form);
      t->SetName(name);
      t->SetParent(parent);
      t->SetBounds(r.Left, r.Top, r.Width(), r.Height());
      LogEvents(*t, log);
      return t;
    };
    // These two overlap or border on nothing by chance: Over lies on the graph, so its moves fall
    // through to the graph, while Off lies on the bare form.
    add(form, "Over", {40, 20, 60, 30})->SetEnabled(false);
    add(form, "Off", {0, 65, 40, 95})->SetEnabled(false);
    add(form, "Hidden", {65, 25, 75, 35})->SetVisible(false);
    auto panel_at = [&](const char* name, ui::TRect r) {
      auto* panel = new ui::TWinControl(form);
      panel->SetName(name);
      panel->SetParent(form);
      panel->SetBounds(r.Left, r.Top, r.Width(), r.Height());
      LogEvents(*panel, log);
      return panel;
    };
    add(panel_at("Panel", {120, 65, 180, 85}), "Inner", {5, 5, 25, 15});
    ui::TWinControl* off = panel_at("OffPanel", {120, 87, 160, 99});
    add(off, "OffInner", {0, 0, 40, 12});
    off->SetEnabled(false);
    RunSteps({[&] { Send({At(paMove, c.x, c.y)}); }});
    EXPECT_EQ(log, Log{c.expected});
  }
}

TEST_F(InputTest, TheControlPressedKeepsTheMessagesUntilTheLastButtonIsUp) {
  // The graph is pressed first and keeps all that follows, in its own coordinates even outside the
  // window: (-15, 120) becomes (-35, 110). Releasing the left button does not end this, as the
  // right one is still down; only after the right one is up does the move at (150, 30) reach the
  // strip. No Click is logged, since the left button came up off the graph.
  RunSteps({[&] {
    Send({At(paDown, 30, 20, mbLeft, {ui::ssLeft}), At(paMove, 150, 30, mbLeft, {ui::ssLeft}),
          At(paMove, -15, 120, mbLeft, {ui::ssLeft}),  // outside the window
          At(paDown, -15, 120, mbRight, {ui::ssLeft, ui::ssRight}),
          At(paUp, 190, 90, mbLeft, {ui::ssRight}), At(paMove, 190, 95, mbLeft, {ui::ssRight}),
          At(paUp, 190, 95, mbRight), At(paMove, 150, 30)});
  }});
  EXPECT_EQ(log, (Log{"Graph MouseDown mbLeft [ssLeft] 10,10", "Graph MouseMove [ssLeft] 130,20",
                      "Graph MouseMove [ssLeft] -35,110",
                      "Graph MouseDown mbRight [ssLeft,ssRight] -35,110",
                      "Graph MouseUp mbLeft [ssRight] 170,80", "Graph MouseMove [ssRight] 170,85",
                      "Graph MouseUp mbRight [] 170,85", "Tiles MouseMove [] 150,30"}));
}

TEST_F(InputTest, ClicksAndDoubleClicksAreMadeOfPressesAndReleasesOnOneControl) {
  const ui::TShiftState left{ui::ssLeft};
  struct Case {
    const char* name;
    std::vector<ui::TPointerMessage> messages;
    Log expected;
  };
  // Each press states its click count in the message, but the log shows what the control makes of
  // it. The third press of a triple click and a second press on another control both arrive with
  // ssDouble and are logged without it, followed by an ordinary Click. A double press logs
  // DblClick before its MouseDown and no Click at its release.
  const std::vector<Case> cases = {
      {"a press and a release: the click comes before the release's event",
       {At(paDown, 30, 20, mbLeft, left), At(paUp, 30, 20)},
       {"Graph MouseDown mbLeft [ssLeft] 10,10", "Graph Click", "Graph MouseUp mbLeft [] 10,10"}},
      {"released off the control: no click",
       {At(paDown, 30, 20, mbLeft, left), At(paUp, 150, 30)},
       {"Graph MouseDown mbLeft [ssLeft] 10,10", "Graph MouseUp mbLeft [] 130,20"}},
      {"slid off and back before the release: a click",
       {At(paDown, 30, 20, mbLeft, left), At(paMove, 150, 30, mbLeft, left),
        At(paMove, 31, 21, mbLeft, left), At(paUp, 31, 21)},
       {"Graph MouseDown mbLeft [ssLeft] 10,10", "Graph MouseMove [ssLeft] 130,20",
        "Graph MouseMove [ssLeft] 11,11", "Graph Click", "Graph MouseUp mbLeft [] 11,11"}},
      {"a double click: OnDblClick, then the second press with ssDouble, and no second click",
       {At(paDown, 30, 20, mbLeft, left), At(paUp, 30, 20), At(paDown, 30, 20, mbLeft, left, 2),
        At(paUp, 30, 20)},
       {"Graph MouseDown mbLeft [ssLeft] 10,10", "Graph Click", "Graph MouseUp mbLeft [] 10,10",
        "Graph DblClick", "Graph MouseDown mbLeft [ssLeft,ssDouble] 10,10",
        "Graph MouseUp mbLeft [] 10,10"}},
      {"a triple click: the third press is a single one",
       {At(paDown, 30, 20, mbLeft, left), At(paUp, 30, 20), At(paDown, 30, 20, mbLeft, left, 2),
        At(paUp, 30, 20), At(paDown, 30, 20, mbLeft, left, 3), At(paUp, 30, 20)},
       {"Graph MouseDown mbLeft [ssLeft] 10,10", "Graph Click", "Graph MouseUp mbLeft [] 10,10",
        "Graph DblClick", "Graph MouseDown mbLeft [ssLeft,ssDouble] 10,10",
        "Graph MouseUp mbLeft [] 10,10", "Graph MouseDown mbLeft [ssLeft] 10,10", "Graph Click",
        "Graph MouseUp mbLeft [] 10,10"}},
      {"the second press on another control: two single clicks",
       {At(paDown, 150, 30, mbLeft, left), At(paUp, 150, 30), At(paDown, 30, 20, mbLeft, left, 2),
        At(paUp, 30, 20)},
       {"Tiles MouseDown mbLeft [ssLeft] 150,30", "Tiles Click", "Tiles MouseUp mbLeft [] 150,30",
        "Graph MouseDown mbLeft [ssLeft] 10,10", "Graph Click", "Graph MouseUp mbLeft [] 10,10"}},
      {"the right button clicks nothing",
       {At(paDown, 30, 20, mbRight, {ui::ssRight}), At(paUp, 30, 20, mbRight)},
       {"Graph MouseDown mbRight [ssRight] 10,10", "Graph MouseUp mbRight [] 10,10"}},
      {"the form is clicked where no control is",
       {At(paDown, 190, 90, mbLeft, left), At(paUp, 190, 90)},
       {"Form MouseDown mbLeft [ssLeft] 190,90", "Form Click", "Form MouseUp mbLeft [] 190,90"}},
      {"the wheel goes up the parents until one handles it",
       {[] {
         // Two steps of the wheel towards the negative side arrive as -2 * 120 = -240. The graph's
         // parent is the form, so the strip beneath it is not asked.
         ui::TPointerMessage m = At(ui::paWheel, 30, 20);
         m.wheel = -2;
         return m;
       }()},
       {"Graph MouseWheel -240", "Form MouseWheel -240"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildForm();
    RunSteps({[&] { Send(c.messages); }});
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(InputTest, AModalBoxTakesTheInputAndEndsTheCaptureAndTheClick) {
  // Replaces the logging handler, so the press shows up only as the two lines written here.
  // MessageDlg returns when the box closes, which leaves the first step waiting inside this
  // handler.
  graph->OnMouseDown = [this](ui::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
    log.push_back("Graph MouseDown: a box");
    ui::MessageDlg("Pressed", ui::mtInformation, {ui::mbOK}, 0);
    log.push_back("the box closed");
  };
  // The second and third steps run while the first still waits in the box: the move is lost to the
  // main window, and Return closes the box. By the fourth the graph no longer holds the capture,
  // so the release goes to the strip under the pointer, and without a Click, as the strip was
  // never pressed.
  RunSteps({[&] { Send({At(paDown, 30, 20, mbLeft, {ui::ssLeft})}); },
            [&] { Send({At(paMove, 150, 30, mbLeft, {ui::ssLeft})}); },  // the box is open
            [&] { system->Type(ui::VK_RETURN); },
            [&] {
              Send({At(paUp, 150, 30), At(paMove, 160, 30)});
            }});
  EXPECT_EQ(log, (Log{"Graph MouseDown: a box", "the box closed", "Tiles MouseUp mbLeft [] 150,30",
                      "Tiles MouseMove [] 160,30"}));
}

TEST_F(InputTest, AControlFreedByItsOwnHandlerEndsTheMessageCleanly) {
  graph->OnMouseDown = [this](ui::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
    delete graph;  // with its OnMouseDown, which is running
    graph = nullptr;
  };
  // The click comes before the release's own event, so freeing the form here means that no Form
  // MouseUp may follow in the log.
  form->OnClick = [this](ui::TObject*) {
    log.push_back("Form Click: freed");
    delete form;
  };
  RunSteps({[&] {
    Send({At(paDown, 30, 20, mbLeft, {ui::ssLeft}), At(paMove, 40, 20, mbLeft, {ui::ssLeft}),
          At(paUp, 40, 20), At(paDown, 190, 90, mbLeft, {ui::ssLeft}), At(paUp, 190, 90)});
  }});
  EXPECT_EQ(graph, nullptr);
  // With the graph gone, the move and the release at (40, 20) fall to the strip that lay beneath
  // it. The strip logs no Click because the press was not its own.
  EXPECT_EQ(log, (Log{"Tiles MouseMove [ssLeft] 40,20", "Tiles MouseUp mbLeft [] 40,20",
                      "Form MouseDown mbLeft [ssLeft] 190,90", "Form Click: freed"}));
  EXPECT_FALSE(system->MainWindow().open) << "the window went with its form";
}

}  // namespace
}  // namespace input_test
