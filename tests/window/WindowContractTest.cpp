// The behaviour of a form's window, once, on every window system: the headless one (exact and
// instant), SDL on an X server of the test's own, bare and under openbox, and the Wayland one on
// weston (the same cases on real displays). Each case runs the application through steps that wait
// for what the display shows, never for time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FailingMemory.h"
#include "HeadlessRig.h"
#include "SurfaceAssert.h"
#include "WaylandRig.h"
#include "XRig.h"
#include "rtl/Exceptions.h"
#include "ui/controls/Drag.h"
#include "ui/controls/GraphicControl.h"
#include "ui/controls/Mouse.h"
#include "ui/forms/Application.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/Screen.h"
#include "ui/forms/Timer.h"
#include "ui/menus/MenuView.h"
#include "ui/menus/PopupMenu.h"

namespace window_test {
namespace {

using ui::TPoint;
using Log = std::vector<std::string>;

// A block of its colour that counts its repaints, and can draw at once as a graph does.
class TBlock : public ui::TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // A count of calls to Paint, which DrawNow leaves alone. The cases tell by it whether the loop
  // repainted the block or the window merely got pixels the form already had.
  int paints = 0;
  // Draws straight on the canvas from outside Paint: the colour property stays as it was, so the
  // next real repaint covers the drawing with Color() again.
  void DrawNow(ui::TColor colour) {
    Canvas().Brush().SetColor(colour);
    Canvas().FillRect(ClientRect());
  }

 protected:
  void Paint() override {
    ++paints;
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
  }
};

// The fixture shared by the cases, made once per rig type. The cases speak to the application and
// to `rig` and ask the rig what it can do (ProgramPlacesWindows, LosesPixels, UserChangesState)
// where the window systems differ, so the case bodies stay the same for all of them.
template <class Rig>
class WindowContract : public ::testing::Test {
 public:
  void SetUp() override {
    rig.SetUp();
    // A fatal assertion in the rig's SetUp returns from that function alone; without this check
    // the fixture would go on with a display that did not come up.
    if (HasFatalFailure()) return;
    ui::TApplication::SetFormLoader({});
  }
  // The order matters: leftover forms are deleted first and the cursor put back while the rig's
  // display still exists, and the rig goes last. The loop asks for the count afresh each time and
  // takes the first component, so it relies on a deleted form leaving the application's list.
  void TearDown() override {
    // A run that ended early leaves its forms behind.
    while (ui::Application().ComponentCount() > 0) delete ui::Application().Components(0);
    ui::Screen().SetCursor(ui::crDefault);
    rig.TearDown();
  }

  // The application's main form: "Plain form", 208 x 127 at (100, 80), client 200 x 100.
  ui::TForm* CreatePlainForm() {
    ui::TForm* form = nullptr;
    // CreateForm fills in the pointer passed to it. The form belongs to the application, so a case
    // must not delete it unless, as in the closing case, freeing it is what is tested.
    ui::Application().CreateForm(form);
    // The frame takes 8 of the width and 27 of the height, which leaves the client 200 x 100. The
    // other cases count the same way: bounds of 248 x 147 give a client of 240 x 120.
    form->SetBounds(100, 80, 208, 127);
    form->SetCaption("Plain form");
    return form;
  }
  // Makes a control that the form both owns and shows, so it goes with the form. `bounds` holds
  // edges, not a size: {10, 10, 60, 30} gives a control 50 wide and 20 high at (10, 10). The name
  // matters where a case logs it, as the drop does.
  template <class T>
  T* Add(ui::TForm* form, const char* name, ui::TRect bounds) {
    auto* control = new T(form);
    control->SetName(name);
    control->SetParent(form);
    control->SetBounds(bounds.Left, bounds.Top, static_cast<int>(bounds.Width()),
                       static_cast<int>(bounds.Height()));
    return control;
  }
  // Where (x, y) of `control`'s client area (a control on the form, or the form) is on the
  // screen now.
  TPoint On(const ui::TControl& control, int x, int y) {
    // The client area is asked of the rig at each call, so a point worked out before the window
    // moved is stale. Cases therefore call On inside a step's action, when the window is up, and
    // not while the steps are being built.
    const ui::TRect client = rig.Client();
    // A form's Left and Top are its own place on the screen, which the client corner already
    // accounts for, so they must not be added again.
    if (dynamic_cast<const ui::TForm*>(&control) != nullptr)
      return TPoint{client.Left + x, client.Top + y};
    // One level of parent is added, so the control has to sit directly on the form. With the
    // client area at (104, 107) and a block at (10, 10), the point (5, 5) of the block is (119,
    // 122) on the screen.
    return TPoint{client.Left + control.Left() + x, client.Top + control.Top() + y};
  }
  // A place on the screen outside every window of the program.
  TPoint Desktop() { return rig.Desktop(); }
  // The window has shown up with all the form drew.
  TStep Appeared() {
    // Waits for both conditions: a window may be there before its pixels are. The step has no
    // action of its own, and its lambda holds `this`, so it is for use while the fixture lives.
    return {"the window on the screen", [this] { return rig.Visible() && rig.Shown(); }, {}};
  }

  Rig rig;
};

// Gives the suites readable names in place of gtest's type numbers: the cases on weston run as
// On/WindowContract/Weston.
struct TRigNames {
  template <class Rig>
  static std::string GetName(int) {
    return Rig::kName;
  }
};

TYPED_TEST_SUITE_P(WindowContract);

TYPED_TEST_P(WindowContract, CaptionPlaceSizeAndStackingFollowTheFormAndTheUserBothWays) {
  auto& rig = this->rig;
  ui::TForm* form = this->CreatePlainForm();
  int resizes = 0;
  // Set before the run, so that the resize made when the window comes up is counted too.
  form->OnResize = [&](ui::TObject*) { ++resizes; };
  // Where the program cannot place its window (Wayland), the size alone.
  auto at = [&](TPoint frame, int width, int height) {
    const ui::TRect client = rig.Client();
    return (!rig.ProgramPlacesWindows() || rig.FrameCorner() == frame) && client.Width() == width &&
           client.Height() == height;
  };
  // A step has a name, a condition to wait for and an action (`then`) done once the condition
  // holds. The action sets off what the next step waits for, so a step's outcome is checked by the
  // one after it.
  std::vector<TStep> steps{
      this->Appeared(),
      {"the caption, place and size of the form",
       [&] {
         return rig.Title() == "Plain form" && at(TPoint{100, 80}, 200, 100);
       },
       [&] {
         form->SetCaption("Renamed");
         form->SetBounds(150, 120, 248, 147);
         form->SetFormStyle(ui::fsStayOnTop);
       }},
      {"the window following the form",
       [&] {
         // OnTop has no value on a rig that cannot tell the stacking, as on weston; value_or(true)
         // lets such a rig pass on title and size alone.
         return rig.Title() == "Renamed" && at(TPoint{150, 120}, 240, 120) &&
                rig.OnTop().value_or(true);
       },
       [&] { rig.Resize(300, 200); }},
      {"the form following the user's resize",
       [&] { return form->ClientWidth() == 300 && form->ClientHeight() == 200; },
       {}},
  };
  if (rig.ProgramPlacesWindows()) {
    // The last step so far has an empty action; it is filled in before the push, since after it
    // back() would be the new step. The move thus starts only once the form has followed the
    // resize, and the size of 300 x 200 must survive it.
    steps.back().then = [&] { rig.MoveFrame(60, 50); };
    steps.push_back(
        {"the form following the user's move",
         [&] {
           return form->Left() == 60 && form->Top() == 50 && at(TPoint{60, 50}, 300, 200);
         },
         {}});
  }
  rig.Run(std::move(steps));
  // Once when the window was made, then at each change of the client size.
  EXPECT_GE(resizes, 3);
}

TYPED_TEST_P(WindowContract, TheWindowStateGoesBothWays) {
  auto& rig = this->rig;
  ui::TForm* form = this->CreatePlainForm();
  // Asked for before the window exists, so the window has to come up maximised; the bounds of the
  // plain form must still be kept for the later return to normal.
  form->SetWindowState(ui::wsMaximized);
  const int screen_width = ui::Screen().Width();
  // Used after the program's restore and again after the user's. It checks the window and the
  // form's own client width, so a window that shrank while its form stayed large does not pass.
  auto normal = [&] {
    const ui::TRect client = rig.Client();
    return rig.State() == ui::wsNormal && rig.Visible() && client.Width() == 200 &&
           client.Height() == 100 &&
           (!rig.ProgramPlacesWindows() || rig.FrameCorner() == TPoint{100, 80}) &&
           form->ClientWidth() == 200;
  };
  std::vector<TStep> steps{
      {"started maximised, the form as large as the window",
       [&] {
         // The exact size of a maximised window depends on the display, so more than half the
         // screen's width counts as large; the plain form's 200 must lie below that. The second
         // comparison then ties the form to the window exactly.
         return rig.State() == ui::wsMaximized && rig.Client().Width() > screen_width / 2 &&
                form->ClientWidth() == rig.Client().Width();
       },
       [&] { form->SetWindowState(ui::wsMinimized); }},
      {"minimised by the program", [&] { return rig.State() == ui::wsMinimized; },
       [&] { form->SetWindowState(ui::wsNormal); }},
      {"normal again, at the form's place", normal, {}},
  };
  // These steps need a user who can change the state by the window's frame. As in the case before,
  // the former last step gets its action before further steps are pushed.
  if (rig.UserChangesState()) {
    steps.back().then = [&] { rig.ChangeState(ui::wsMaximized); };
    steps.push_back({"maximised by the user",
                     [&] {
                       // Here the form is to learn of a change it did not ask for, so its own
                       // state and width are checked along with what the display shows.
                       return form->WindowState() == ui::wsMaximized &&
                              form->ClientWidth() > screen_width / 2 &&
                              rig.State() == ui::wsMaximized;
                     },
                     [&] { rig.ChangeState(ui::wsNormal); }});
    steps.push_back({"restored by the user",
                     [&] { return form->WindowState() == ui::wsNormal && normal(); },
                     {}});
  }
  rig.Run(std::move(steps));
}

TYPED_TEST_P(WindowContract, OnePutPerChangeNoneOtherwiseAndAnExposePutsWithoutRepainting) {
  auto& rig = this->rig;
  ui::TForm* form = this->CreatePlainForm();
  auto* block = this->template Add<TBlock>(form, "Block", ui::TRect{10, 10, 60, 30});
  block->SetColor(ui::clYellow);
  std::uint64_t puts = 0;
  int paints = 0, beats = 0;
  // Takes the counts as they stand, so that the next step can check the difference. It has to be
  // called before the change it measures; afterwards the put looked for would already be in the
  // count.
  auto note = [&] {
    puts = rig.Puts();
    paints = block->paints;
  };
  std::vector<TStep> steps{
      this->Appeared(),
      {"the start-up shown once, painted once",
       [&] { return rig.WindowManager() || (rig.Puts() == 1 && block->paints == 1); },
       [&] {
         note();
         block->DrawNow(ui::clRed);  // a change drawn at once
       }},
      {"one put for the drawing", [&] { return rig.Shown() && rig.Puts() == puts + 1; },
       [&] {
         note();
         beats = 0;
       }},
      // The steps' own ticks change nothing.
      {"ticks that change nothing", [&] { return ++beats > 5 && rig.Shown(); },
       [&] {
         EXPECT_EQ(rig.Puts(), puts);
         block->SetColor(ui::clBlue);  // a change repainted by the loop
       }},
      {"one put for the repaint", [&] { return rig.Shown() && rig.Puts() == puts + 1; },
       [&] {
         // `paints` was noted after DrawNow, which does not count as a paint, so the one more is
         // the repaint that the new colour caused.
         EXPECT_EQ(block->paints, paints + 1);
         note();
         rig.Cover();
       }},
      {"the lost pixels put again",
       [&] { return rig.Shown() && (rig.Puts() > puts || !rig.LosesPixels()); },
       [&] {
         EXPECT_EQ(block->paints, paints) << "an expose puts the pixels without repainting";
         const ui::TSurface shown = rig.Pixels();
         surface_test::SaveSurface(shown, "shown");
         // The form's own surface is the measure: what the display shows must equal it pixel for
         // pixel, also after the window was covered.
         EXPECT_TRUE(surface_test::SameSurface(shown, form->Surface()));
       }},
  };
  rig.Run(std::move(steps));
}

TYPED_TEST_P(WindowContract, ClosingTheWindowOrFreeingTheFormEndsTheLoopAndFreesTheForms) {
  auto& rig = this->rig;
  // Both turns use the same rig and application, so the second also shows that the application can
  // make a form and run again after its loop has ended.
  for (const bool free_the_form : {false, true}) {
    SCOPED_TRACE(free_the_form ? "form freed" : "window closed");
    ui::TForm* form = this->CreatePlainForm();
    bool freed = false;
    // Its destructor tells the case that the form was really freed: the form owns it and deletes
    // it along with itself. The flag is held by reference and declared within the turn, so the
    // form must be gone before the turn ends.
    struct TFreed : ui::TComponent {
      bool& freed;
      TFreed(ui::TComponent* owner, bool& f) : ui::TComponent(owner), freed(f) {}
      ~TFreed() override { freed = true; }
    };
    new TFreed(form, freed);
    rig.Run({this->Appeared(),
             {"",
              {},
              [&] {
                if (free_the_form)
                  delete form;
                else
                  rig.Close();
              }},
             {"the loop to end", [] { return false; }, {}}});
    EXPECT_TRUE(freed);
    EXPECT_EQ(ui::Application().ComponentCount(), 0);
    EXPECT_EQ(ui::Application().MainForm(), nullptr);
    EXPECT_EQ(rig.Host().MainWindow(), nullptr);
  }
  // Terminated before Run, the application shows nothing and frees the form.
  this->CreatePlainForm();
  ui::Application().Terminate();
  ui::Application().Run();
  EXPECT_EQ(ui::Application().ComponentCount(), 0);
  // The request to terminate is used up by the Run it stopped; were it still set, a later Run in
  // the same process would end at once as well.
  EXPECT_FALSE(ui::Application().Terminated());
}

TYPED_TEST_P(WindowContract, TheErrorBoxIsAWindowOfItsOwnAndTheLoopGoesOnUnderIt) {
  auto& rig = this->rig;
  // The error box carries the application's title, and the steps below find the box by it.
  ui::Application().SetTitle("Box test");
  ui::TForm* form = this->CreatePlainForm();
  auto* block = this->template Add<TBlock>(form, "Block", ui::TRect{10, 10, 60, 30});
  int ticks = 0;
  auto* timer = new ui::TTimer(form);
  timer->SetInterval(10);
  timer->SetOnTimer([&](ui::TObject*) {
    // Each tick draws; the first one fails.
    block->DrawNow(ticks % 2 == 0 ? ui::clRed : ui::clBlue);
    // The count goes up before the throw, so the failure happens at the first tick alone and later
    // ticks draw on under the box. The colours alternate (red at count 0, blue at 1), so each
    // drawing changes the pixels and gives the window something to put.
    if (++ticks == 1) throw rtl::EInvalidOperation("Sensor lost");
  });
  int ticks_at_open = 0;
  std::uint64_t puts_at_open = 0;
  rig.Run({
      {"the box on the screen, with the keyboard",
       [&] {
         const auto box = rig.OwnWindow("Box test");
         return box && box->focused;
       },
       [&] {
         ticks_at_open = ticks;
         puts_at_open = rig.Puts();
       }},
      {"ticks and puts of the main window under the box",
       [&] { return ticks > ticks_at_open + 3 && rig.Puts() > puts_at_open + 2; },
       [&] { rig.Type(ui::VK_RETURN); }},
      {"the box gone and the keyboard back with the main window",
       [&] { return !rig.OwnWindow("Box test") && rig.Focused(); },
       {}},
  });
}

TYPED_TEST_P(WindowContract, WhileABoxIsOpenTheMainFormGetsNoInputAndTheBoxGetsTheKeys) {
  auto& rig = this->rig;
  ui::TForm* form = this->CreatePlainForm();
  auto* block = this->template Add<TBlock>(form, "Block", ui::TRect{10, 10, 60, 30});
  Log log;
  block->OnMouseMove = [&](ui::TObject*, ui::TShiftState, int, int) { log.push_back("move"); };
  block->OnMouseDown = [&](ui::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
    log.push_back("down");
  };
  int result = -1;
  rig.Run({
      this->Appeared(),
      {"",
       {},
       [&] {
         // MessageDlg returns only when the box is closed, so the steps that follow run from
         // inside this call, and one of them types the key that ends it. `result` stays -1 until
         // then, which is what the last step waits on.
         result = ui::MessageDlg("Sure?", ui::mtConfirmation, {ui::mbYes, ui::mbNo}, 0);
         log.push_back("closed");
       }},
      // The pointer over the main window goes to the program before the key that follows (a
      // window manager may hold a click on a window without the focus back until later).
      {"the box with the keyboard",
       [&] {
         const auto box = rig.OwnWindow("Confirm");
         return box && box->focused;
       },
       [&] {
         // The move and the click are sent before the key on purpose: had the main form taken
         // them, "move" or "down" would be in the log ahead of "closed".
         rig.PointerTo(this->On(*block, 5, 5));
         rig.Click(this->On(*block, 6, 6));
         rig.Type('N');
       }},
      {"the box closed", [&] { return result != -1 && rig.Focused(); }, {}},
  });
  EXPECT_EQ(result, ui::mrNo);
  ASSERT_FALSE(log.empty());
  // Only the first entry is checked, since the pointer still rests over the block when the box has
  // gone and the form may rightly get input from then on. The assertion before it keeps front()
  // off an empty log.
  EXPECT_EQ(log.front(), "closed") << "the main form got input while the box was open";
}

TYPED_TEST_P(WindowContract, AHintShowsBelowThePointerWithoutTakingTheKeyboardAndGoesWhenItLeaves) {
  auto& rig = this->rig;
  ui::TForm* form = this->CreatePlainForm();
  auto* block = this->template Add<TBlock>(form, "Block", ui::TRect{10, 10, 60, 30});
  block->SetHint("A tip");
  block->SetShowHint(true);
  ui::Application().SetHintPause(20);
  TPoint at;
  rig.Run({
      this->Appeared(),
      {"the keyboard with the main window", [&] { return rig.Focused(); },
       [&] {
         // Kept for the next step, which compares the hint's place with it; it can be worked out
         // only now that the window is up.
         at = this->On(*block, 10, 5);
         rig.PointerTo(at);
       }},
      {"the hint below the pointer",
       [&] {
         const auto hint = rig.OwnWindow("A tip");
         // The hint has to start at or left of the pointer and strictly below it, so that it does
         // not lie under the pointer and take the mouse from the control it belongs to.
         return hint && hint->client.Left <= at.X && hint->client.Top > at.Y;
       },
       [&] {
         // Checked while the hint is still up; the check in the last step alone would miss a
         // keyboard that was taken and given back.
         EXPECT_TRUE(rig.Focused());
         rig.PointerTo(this->Desktop());
       }},
      {"the hint gone, the keyboard where it was",
       [&] { return !rig.OwnWindow("A tip") && rig.Focused(); },
       {}},
  });
}

// A form with a control whose popup menu has two items; the items log their clicks.
template <class Fixture>
struct TMenuForm {
  // The form owns the menu and its items, so nothing is deleted here. The items' handlers hold
  // `this`, so the object must stay where it was built: it is not to be copied or moved, and has
  // to outlive the run.
  explicit TMenuForm(Fixture& fixture) : form(fixture.CreatePlainForm()) {
    block = fixture.template Add<TBlock>(form, "Block", ui::TRect{10, 10, 110, 60});
    menu = new ui::TPopupMenu(form);
    menu->SetName("BlockMenu");
    for (const char* caption : {"One", "Two"}) {
      auto* item = new ui::TMenuItem(form);
      item->SetCaption(caption);
      menu->Items()->Add(item);
      item->OnClick = [this, caption](ui::TObject*) { log.push_back(caption); };
    }
    block->SetPopupMenu(menu);
  }
  // The centre of item `row` of the menu, on the screen, with the menu's window at `menu_at`.
  TPoint Row(const ui::TRect& menu_at, int row) const {
    // Lays out a second view from the same items and the same font as a measure of the rows, and
    // adds the middle of the row to the window's corner. Rows count from 0, so row 1 is "Two". `r`
    // refers into the view and is good only while the view lives.
    const ui::TMenuView view(*menu->Items(), ui::Screen().MenuFont());
    const auto& r = view.Rows()[static_cast<std::size_t>(row)];
    return TPoint{menu_at.Left + view.Width() / 2, menu_at.Top + r.top + r.height / 2};
  }
  ui::TForm* form;
  TBlock* block;
  ui::TPopupMenu* menu;
  Log log;
};

TYPED_TEST_P(WindowContract,
             APopupMenuClosesOnAClickOutsideEscapeOrTheLossOfFocusAndGivesBackTheKeys) {
  auto& rig = this->rig;
  TMenuForm m(*this);
  TPoint at;
  // Notes the point before the click, because `opened` expects the menu's top left corner exactly
  // there.
  auto open = [&] {
    at = this->On(*m.block, 20, 15);
    rig.Click(at, ui::mbRight);
  };
  auto opened = [&] {
    const auto menu = rig.OwnWindow("BlockMenu");
    return menu && menu->client.Left == at.X && menu->client.Top == at.Y;
  };
  // Asks for the keyboard as well as for the missing window: a menu that closed but kept the keys
  // would fail here.
  auto closed = [&] { return !rig.OwnWindow("BlockMenu") && rig.Focused(); };
  std::optional<TShownWindow> menu;
  rig.Run({
      this->Appeared(),
      {"the keyboard with the main window", [&] { return rig.Focused(); }, open},
      {"the menu at the pointer", opened, [&] { rig.Click(this->Desktop()); }},
      {"closed by a click outside the program's windows", closed, open},
      {"the menu again", opened, [&] { rig.Type(ui::VK_ESCAPE); }},
      {"closed by Escape", closed, open},
      {"the menu again", opened, [&] { menu = rig.OwnWindow("BlockMenu"); }},
      {"", {}, [&] { rig.Click(m.Row(menu->client, 1)); }},
      {"the item chosen", [&] { return closed() && m.log == Log{"Two"}; }, open},
      {"the menu again", opened, [&] { rig.FocusElsewhere(); }},
      // The keyboard stays where the user took it.
      {"closed by the loss of focus",
       [&] { return !rig.OwnWindow("BlockMenu") && !rig.Focused(); },
       {}},
  });
}

TYPED_TEST_P(WindowContract, APressReleasedOutsideTheWindowEndsTheCaptureAndTheNextClickIsAClick) {
  auto& rig = this->rig;
  ui::TForm* form = this->CreatePlainForm();
  auto* block = this->template Add<TBlock>(form, "Block", ui::TRect{10, 10, 110, 60});
  Log log;
  block->OnMouseUp = [&](ui::TObject*, ui::TMouseButton, ui::TShiftState, int x, int y) {
    // x and y are relative to the block, and while it holds the capture they may lie outside its
    // client area; that is how a release over the desktop is told from one over the block.
    log.push_back(std::string("up ") + (block->ClientRect().Contains(x, y) ? "inside" : "outside"));
  };
  block->OnClick = [&](ui::TObject*) { log.push_back("click"); };
  // The next step moves the pointer away only when this is set. Moving sooner could take the
  // pointer off the block before the press has reached it.
  bool pressed = false;
  block->OnMouseDown = [&](ui::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
    pressed = true;
  };
  // As on the interactive example's strip: its hint came and went before the press.
  block->SetHint("Strip");
  block->SetShowHint(true);
  ui::Application().SetHintPause(20);
  rig.Run({
      this->Appeared(),
      {"", {}, [&] { rig.PointerTo(this->On(*block, 20, 20)); }},
      {"the hint", [&] { return rig.OwnWindow("Strip").has_value(); },
       [&] { rig.PointerTo(this->Desktop()); }},
      {"the hint gone", [&] { return !rig.OwnWindow("Strip"); },
       [&] {
         rig.PointerTo(this->On(*block, 20, 20));
         rig.Press(ui::mbLeft);
       }},
      // A window manager may hold a press back for a moment (to give the window the focus).
      {"the press", [&] { return pressed; }, [&] { rig.PointerTo(this->Desktop()); }},
      {"the pointer outside, still captured",
       [&] { return ui::Mouse().CursorPos() == this->Desktop(); },
       [&] { rig.Release(ui::mbLeft); }},
      // Far enough from the press that the display does not count a double click.
      {"the release outside", [&] { return log == Log{"up outside"}; },
       [&] { rig.Click(this->On(*block, 85, 40)); }},
      {"a click",
       [&] {
         // The first release gave no click. The second gives OnClick before OnMouseUp, and the
         // comparison holds that order too. The new press is 65 across and 20 down from the first:
         // (85, 40) against (20, 20).
         return log == Log{"up outside", "click", "up inside"};
       },
       {}},
  });
}

TYPED_TEST_P(WindowContract, ADragShowsItsCursorOverATargetThatAcceptsAnotherOverOneThatRefuses) {
  auto& rig = this->rig;
  ui::TForm* form = this->CreatePlainForm();
  form->SetCursor(ui::crArrow);  // what the display shows for a drag must not be the plain arrow
  auto* hand = this->template Add<TBlock>(form, "Hand", ui::TRect{10, 5, 190, 25});
  hand->SetCursor(ui::crHandPoint);
  auto* source = this->template Add<TBlock>(form, "Source", ui::TRect{10, 40, 50, 90});
  source->SetDragMode(ui::dmAutomatic);
  auto* accepts = this->template Add<TBlock>(form, "Accepts", ui::TRect{80, 40, 120, 90});
  auto* refuses = this->template Add<TBlock>(form, "Refuses", ui::TRect{150, 40, 190, 90});
  Log log;
  accepts->OnDragOver = [&](ui::TObject*, ui::TObject*, int, int, ui::TDragState, bool& accept) {
    accept = true;
  };
  refuses->OnDragOver = [&](ui::TObject*, ui::TObject*, int, int, ui::TDragState, bool& accept) {
    accept = false;
  };
  accepts->OnDragDrop = [&](ui::TObject*, ui::TObject* from, int, int) {
    log.push_back("dropped " + static_cast<ui::TComponent*>(from)->Name());
  };
  // The pointer goes to `at`; the next step waits until the program has seen it there.
  TPoint at;
  // Sets `at` before the pointer moves, so `seen` is false until the program has caught up with
  // the new place. Two moves in a row to the same point would make that wait empty, hence the
  // different points used on one control.
  auto to = [&](TPoint point) {
    at = point;
    rig.PointerTo(point);
  };
  auto seen = [&] { return ui::Mouse().CursorPos() == at; };
  std::string plain, over_hand, over_accepts;
  rig.Run({
      this->Appeared(),
      {"", {}, [&] { to(this->On(*form, 100, 35)); }},
      {"the pointer over the form", seen,
       [&] {
         plain = rig.Cursor();
         to(this->On(*hand, 50, 10));
       }},
      {"the pointer over the hand's control", seen,
       [&] {
         over_hand = rig.Cursor();
         // Also shows that the rig can tell two cursors apart; without that the comparisons during
         // the drag would prove little.
         EXPECT_NE(over_hand, plain);
         to(this->On(*source, 20, 20));
       }},
      {"the pointer over the source", seen, [&] { rig.Press(ui::mbLeft); }},
      {"the press", [] { return ui::TDragOperation::Current().Source() != nullptr; },
       [&] { to(this->On(*source, 30, 25)); }},
      {"the drag under way", [&] { return seen() && ui::TDragOperation::Current().Active(); },
       [&] { to(this->On(*accepts, 20, 20)); }},
      {"the pointer over the target that accepts", seen,
       [&] {
         over_accepts = rig.Cursor();
         EXPECT_NE(over_accepts, plain) << "a drag looks like no drag at all";
         EXPECT_NE(over_accepts, over_hand);
         to(this->On(*refuses, 20, 20));
       }},
      {"the pointer over the target that refuses", seen,
       [&] {
         const std::string over_refuses = rig.Cursor();
         EXPECT_NE(over_refuses, over_accepts);
         EXPECT_NE(over_refuses, plain);
         // Goes back to the first target, to check that the refusing cursor does not stick and
         // that the drop lands where it is accepted.
         to(this->On(*accepts, 25, 25));
       }},
      {"the pointer over the target that accepts again", seen,
       [&] {
         EXPECT_EQ(rig.Cursor(), over_accepts);
         rig.Release(ui::mbLeft);
       }},
      {"the drop", [&] { return log == Log{"dropped Source"}; }, {}},
  });
}

TYPED_TEST_P(WindowContract, AFailedAllocationDuringAResizeLeavesTheWindowFollowingTheForm) {
  auto& rig = this->rig;
  ui::TForm* form = this->CreatePlainForm();
  std::vector<std::string> boxes;
  // Its lifetime is the shortage: it is made just before the resize and ended in the hook.
  // Declared before the hook, which refers to it, and empty at first, so the window comes up with
  // memory to spare.
  std::unique_ptr<test_support::FailingPixelMemory> failing;
  // The hook answers in place of a box on the screen and keeps the text. It refers to locals of
  // this case, so the former hook must be back before the case returns.
  const ui::TMessageBoxHook previous = ui::SetMessageBoxHook([&](const ui::TMessageBox& box) {
    boxes.push_back(box.text);
    failing.reset();  // the memory is back
    return ui::mrOk;
  });
  rig.Run({
      this->Appeared(),
      {"",
       {},
       [&] {
         failing = std::make_unique<test_support::FailingPixelMemory>();
         rig.Resize(300, 200);
       }},
      {"the failure reported", [&] { return !boxes.empty(); },
       [&] {
         // The window already has the user's 300 x 200 while the form has stayed at 200. The calls
         // that follow check that this mismatch does not stop the form's later changes from
         // reaching the window.
         EXPECT_EQ(form->ClientWidth(), 200) << "the form keeps its size and surface";
         form->SetCaption("After");
         form->SetWindowState(ui::wsMaximized);
       }},
      {"the window maximised, with the new caption",
       [&] { return rig.Title() == "After" && rig.State() == ui::wsMaximized; },
       [&] {
         form->SetWindowState(ui::wsNormal);
         form->SetBounds(120, 90, 248, 147);
         form->SetFormStyle(ui::fsStayOnTop);
       }},
      {"the window back at the form's place and size",
       [&] {
         // Bounds of 248 x 147 less the frame's 8 and 27 give 240 x 120; neither the failed 300 x
         // 200 nor the maximised size may be left over.
         const ui::TRect client = rig.Client();
         return rig.State() == ui::wsNormal && client.Width() == 240 && client.Height() == 120 &&
                (!rig.ProgramPlacesWindows() || rig.FrameCorner() == TPoint{120, 90}) &&
                rig.OnTop().value_or(true);
       },
       {}},
  });
  // Comes ahead of the assertion below, which returns from the case when it fails and would
  // otherwise leave a hook that refers to dead locals.
  ui::SetMessageBoxHook(previous);
  // One failed resize is to be reported once. The assertion is fatal because boxes[0] must exist
  // for the next line.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Out of memory.");
}

// A new case has to be named here as well as defined above; gtest reports a case of the suite that
// is missing from the list.
REGISTER_TYPED_TEST_SUITE_P(
    WindowContract, CaptionPlaceSizeAndStackingFollowTheFormAndTheUserBothWays,
    TheWindowStateGoesBothWays, OnePutPerChangeNoneOtherwiseAndAnExposePutsWithoutRepainting,
    ClosingTheWindowOrFreeingTheFormEndsTheLoopAndFreesTheForms,
    TheErrorBoxIsAWindowOfItsOwnAndTheLoopGoesOnUnderIt,
    WhileABoxIsOpenTheMainFormGetsNoInputAndTheBoxGetsTheKeys,
    AHintShowsBelowThePointerWithoutTakingTheKeyboardAndGoesWhenItLeaves,
    APopupMenuClosesOnAClickOutsideEscapeOrTheLossOfFocusAndGivesBackTheKeys,
    APressReleasedOutsideTheWindowEndsTheCaptureAndTheNextClickIsAClick,
    ADragShowsItsCursorOverATargetThatAcceptsAnotherOverOneThatRefuses,
    AFailedAllocationDuringAResizeLeavesTheWindowFollowingTheForm);

using Rigs = ::testing::Types<THeadlessRig, TBareXRig, TOpenboxRig, TWaylandRig>;
// Makes the whole suite for each rig in `Rigs`. A further window system needs a rig with a kName
// and an entry in that list; the cases themselves stay as they are.
INSTANTIATE_TYPED_TEST_SUITE_P(On, WindowContract, Rigs, TRigNames);

}  // namespace
}  // namespace window_test
