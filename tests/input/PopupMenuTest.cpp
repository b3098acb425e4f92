// Popup menus on the headless system: a right click opens the menu of the control under the
// pointer (or of its parent), keys and the pointer choose, the item's OnClick runs once the menu
// has closed, a press outside closes it, and the main window gets no input meanwhile.
#include <functional>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "SurfaceAssert.h"
#include "ui/graphics/Canvas.h"
#include "ui/menus/MenuView.h"
#include "ui/menus/PopupMenu.h"

namespace input_test {
namespace {

using ui::paDown;
using ui::paMove;
using ui::paUp;
using Log = std::vector<std::string>;

// The click lands at (30, 20) on the form and the graph starts at (20, 10), so the graph logs
// 10,10. Popup tests that right-click the graph expect this log first.
const Log kRightClick = {"Graph MouseMove [] 10,10", "Graph MouseDown mbRight [ssRight] 10,10",
                         "Graph MouseUp mbRight [] 10,10"};

// Takes `a` by value, so joining a case's expected lines to kRightClick leaves the constant
// unchanged for the next case.
Log Then(Log a, const Log& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class PopupMenuTest : public InputTest {
 protected:
  // The base set-up has to come first, because Build uses `form` as the owner and hangs the menu
  // on `graph`.
  void SetUp() override {
    InputTest::SetUp();
    Build();
  }

  // A menu for the graph: Bars (Ctrl+B), Labels, a separator, Bevel with None, Raised and
  // Lowered, a disabled Off and a hidden item. Each OnClick notes whether a menu window was
  // still open.
  void Build() {
    // Adding order fixes the indices other code relies on: Bars 0, Labels 1, the separator 2,
    // Bevel 3, Off 4, Hidden 5. InMenu and the short-cut test reach Bevel as Items(3).
    menu = new ui::TPopupMenu(form);
    menu->SetName("PopupMenu1");
    auto item = [&](ui::TMenuItem* parent, const char* name, const char* caption) {
      auto* i = new ui::TMenuItem(form);
      i->SetName(name);
      i->SetCaption(caption);
      parent->Add(i);
      // The handler keeps only the pointer `name`, which stays valid because the callers pass
      // string literals.
      i->OnClick = [this, name](ui::TObject*) {
        // Looks for an open menu window at the moment of the click. Bevel, which opens a sub-menu,
        // is expected to log "while open"; an item that is finally chosen logs a bare "Click",
        // since the menu has closed by then.
        log.push_back(std::string(name) + " Click" +
                      (OpenWindow(ui::owMenu) >= 0 ? " while open" : ""));
      };
      return i;
    };
    item(menu->Items(), "Bars", "&Bars")->SetShortCut(ui::ShortCut('B', {ui::ssCtrl}));
    item(menu->Items(), "Labels", "&Labels");
    item(menu->Items(), "N1", "-");
    ui::TMenuItem* bevel = item(menu->Items(), "Bevel", "B&evel");
    item(bevel, "None", "&None");
    item(bevel, "Raised", "&Raised")->SetChecked(true);
    item(bevel, "Lowered", "&Lowered");
    item(menu->Items(), "Off", "&Off")->SetEnabled(false);
    item(menu->Items(), "Hidden", "&Hidden")->SetVisible(false);
    graph->SetPopupMenu(menu);
  }

  void RightClickGraph() { ClickAt(30, 20, ui::mbRight); }
  void Type(std::uint16_t key) { system->Type(key); }
  // The pointer in the open menu window of level `level` (0: the menu), over row `row`.
  void InMenu(int level, ui::TPointerAction action, int row) {
    std::vector<int> open;
    const auto& windows = system->Windows();
    // Closed windows stay in the system's list, so they are passed over. What is kept is the index
    // in the whole list, which Pointer needs, in order of opening: the menu first, then its
    // sub-menu.
    for (std::size_t i = 0; i < windows.size(); ++i)
      if (windows[i].kind == ui::owMenu && !windows[i].closed) open.push_back(static_cast<int>(i));
    ASSERT_LT(static_cast<std::size_t>(level), open.size());
    const ui::TMenuItem* parent = menu->Items();
    // Level 1 is taken to be Bevel's sub-menu, the only one Build makes.
    if (level == 1) parent = menu->Items()->Items(3);
    // A second view with the same items and font gives the row positions, so the pointer can aim
    // at the middle of a row without fixed pixel numbers.
    const ui::TMenuView view(*parent, ui::Screen().MenuFont());
    const auto& r = view.Rows()[static_cast<std::size_t>(row)];
    ui::TPointerMessage m = At(action, 10, r.top + r.height / 2);
    if (action == paDown) m.shift = {ui::ssLeft};
    system->Pointer(m, open[static_cast<std::size_t>(level)]);
  }
  void ClickInMenu(int level, int row) {
    InMenu(level, paMove, row);
    InMenu(level, paDown, row);
    InMenu(level, paUp, row);
  }

  // Made anew by each Build with the form as its owner, so it must not be used once a run has
  // freed the form.
  ui::TPopupMenu* menu = nullptr;
};

TEST_F(PopupMenuTest, KeysMoveThroughTheMenuAndChoose) {
  using ui::VK_DOWN, ui::VK_UP, ui::VK_RIGHT, ui::VK_LEFT, ui::VK_RETURN, ui::VK_ESCAPE;
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    Log chosen;
  };
  // With nothing selected, Down goes to Bars and Up to the last visible item, Off. Up twice thus
  // reaches Bevel, Return opens its sub-menu at None, and a second Return chooses None. A disabled
  // item can be selected but not chosen.
  const std::vector<Case> cases = {
      {"Down twice and Return", {VK_DOWN, VK_DOWN, VK_RETURN}, {"Labels Click"}},
      {"Down skips the separator and Right opens the sub-menu",
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
       {"Bevel Click while open", "Raised Click"}},
      {"Up wraps round to the last items, Return opens a sub-menu at its first item",
       {VK_UP, VK_UP, VK_RETURN, VK_RETURN},
       {"Bevel Click while open", "None Click"}},
      {"Left closes the sub-menu only",
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN},
       {"Bevel Click while open", "Labels Click"}},
      {"Escape in the sub-menu closes only it",
       {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_UP, VK_RETURN},
       {"Bevel Click while open", "Labels Click"}},
      {"Escape closes the menu", {VK_DOWN, VK_ESCAPE, VK_RETURN}, {}},
      {"an accelerator chooses", {'L'}, {"Labels Click"}},
      {"an accelerator opens a sub-menu", {'E', 'R'}, {"Bevel Click while open", "Raised Click"}},
      {"a disabled item's accelerator only selects it", {'O', VK_RETURN, VK_ESCAPE}, {}},
      {"a hidden item takes no place", {'H', VK_UP, VK_RETURN}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The run before freed the form, its controls and the menu. BuildForm also clears the log, and
    // Build must follow it to give the new graph a menu.
    BuildForm();
    Build();
    std::vector<std::function<void()>> steps = {[&] { RightClickGraph(); }};
    // `key` is captured by value because the step runs after this loop has ended.
    for (std::uint16_t key : c.keys) steps.push_back([this, key] { Type(key); });
    RunSteps(steps);
    EXPECT_EQ(log, Then(kRightClick, c.chosen));
    EXPECT_EQ(OpenWindow(ui::owMenu), -1);
  }
}

TEST_F(PopupMenuTest, ThePointerChoosesAndAPressOutsideCloses) {
  struct Case {
    const char* name;
    std::function<void()> act;
    Log then;
  };
  const std::vector<Case> cases = {
      {"a click on an item", [&] { ClickInMenu(0, 1); }, {"Labels Click"}},
      {"resting on an item with a sub-menu opens it",
       [&] {
         // This move must open the sub-menu at once: ClickInMenu(1, 2) follows in the same step,
         // and InMenu asserts that a second menu window is open.
         InMenu(0, paMove, 3);
         ClickInMenu(1, 2);
       },
       {"Bevel Click while open", "Lowered Click"}},
      {"a separator and a disabled item are not chosen; a press outside closes",
       [&] {
         ClickInMenu(0, 2);
         ClickInMenu(0, 4);
         // (150, 80) is on the form below the strip, which is 60 high.
         Send({At(paMove, 150, 80), At(paDown, 150, 80, ui::mbLeft, {ui::ssLeft}),
               At(paUp, 150, 80)});
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildForm();
    Build();
    // The last move, at (150, 30), is on the strip to the right of the graph, which ends at x =
    // 108. Its log line shows that the main window gets input again once the menu is closed.
    RunSteps({[&] { RightClickGraph(); }, c.act, [&] { Send({At(paMove, 150, 30)}); }});
    EXPECT_EQ(log, Then(Then(kRightClick, c.then), {"Tiles MouseMove [] 150,30"}))
        << "the press outside reached no control";
    EXPECT_EQ(OpenWindow(ui::owMenu), -1);
  }
}

TEST_F(PopupMenuTest, TheFormsMenuAnswersTheShortCutsOfItsItems) {
  // VK_F1 + 1 is F2, given to Lowered to show that items of a sub-menu are searched too.
  menu->Items()->Items(3)->Items(2)->SetShortCut(ui::ShortCut(ui::VK_F1 + 1, {}));
  menu->Items()->Items(4)->SetShortCut(ui::ShortCut('O', {ui::ssCtrl}));  // Off is disabled
  form->SetPopupMenu(menu);
  RunSteps({[&] { system->Type('B', {ui::ssCtrl}); }, [&] { system->Type('B'); },
            [&] { system->Type(ui::VK_F1 + 1); }, [&] { system->Type('O', {ui::ssCtrl}); }});
  // B without Ctrl and the disabled Off's Ctrl+O add nothing.
  EXPECT_EQ(log, (Log{"Bars Click", "Lowered Click"}));
  EXPECT_TRUE(Opened(ui::owMenu).empty()) << "the menu itself did not open";
}

TEST_F(PopupMenuTest, TheMenuOpensAtThePointerDrawnAsItsViewDrawsIt) {
  std::deque<ui::THeadlessSystem::TOpened> seen;
  ui::TSurface expected;
  int width = 0, height = 0, first_row = 0;
  std::size_t rows = 0;
  RunSteps({[&] { RightClickGraph(); }, [&] { Type(ui::VK_DOWN); },
            [&] {
              // Copied before Escape closes the menu, and the view is painted here too, because
              // the items are gone when the run ends. The checks afterwards use only these copies.
              seen = system->Windows();
              // The menu as its view draws it, with Bars selected.
              const ui::TMenuView view(*menu->Items(), ui::Screen().MenuFont());
              width = view.Width();
              height = view.Height();
              rows = view.Rows().size();
              first_row = view.Rows()[0].top;
              expected = ui::TSurface(width, height);
              ui::TSurfaceCanvas canvas(expected);
              view.Paint(canvas, 0);
              Type(ui::VK_ESCAPE);
            }});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, ui::owMenu);
  EXPECT_EQ(seen[0].caption, "PopupMenu1");
  // The form's client area starts at (104, 103) on the screen, so the click at (30, 20) puts the
  // menu's corner at (134, 123).
  EXPECT_EQ(seen[0].bounds, (ui::TRect{104 + 30, 103 + 20, 104 + 30 + width, 103 + 20 + height}));
  EXPECT_EQ(rows, 5u) << "the hidden item takes no row";
  surface_test::SaveSurface(seen[0].pixels, "menu");
  EXPECT_TRUE(surface_test::SameSurface(seen[0].pixels, expected));
  // A pixel just inside the corner of the first row, where the selection's background shows.
  EXPECT_EQ(seen[0].pixels.Pixel(ui::TMenuView::kBorder + 1, first_row + 1),
            ui::ColorToPixel(ui::clHighlight))
      << "Bars is selected";
  EXPECT_EQ(log, kRightClick) << "the main window got nothing while the menu was open";
}

TEST_F(PopupMenuTest, WhichMenuOpens) {
  struct Case {
    const char* name;
    std::function<void()> set_up;
    const char* expected;   // the menu's window title; null for none
    const char* component;  // the control whose menu opened
  };
  const std::vector<Case> cases = {
      {"the control's", [] {}, "PopupMenu1", "Graph"},
      {"the parent's, where the control has none",
       [this] {
         graph->SetPopupMenu(nullptr);
         form->SetPopupMenu(menu);
       },
       "PopupMenu1", "Form"},
      {"none without AutoPopup", [this] { menu->SetAutoPopup(false); }, nullptr, nullptr},
      {"none when the menu has no visible item",
       [this] {
         for (int i = 0; i < menu->Items()->Count(); ++i)
           menu->Items()->Items(i)->SetVisible(false);
       },
       nullptr, nullptr},
      {"none once the menu is freed", [this] { delete menu; }, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildForm();
    Build();
    Log popups;
    // Set before `set_up` runs, since one case deletes the menu and `menu` dangles from then until
    // the next Build.
    menu->OnPopup = [&](ui::TObject* sender) {
      auto* m = static_cast<ui::TPopupMenu*>(sender);
      popups.push_back("OnPopup for " + m->PopupComponent()->Name());
    };
    c.set_up();
    // The system outlives the cases and keeps counting opened windows, so each case compares with
    // the count before its own run.
    const std::size_t before = Opened(ui::owMenu).size();
    RunSteps({[&] { RightClickGraph(); }, [&] { Type(ui::VK_ESCAPE); }});
    const auto menus = Opened(ui::owMenu);
    if (c.expected == nullptr) {
      EXPECT_EQ(menus.size(), before);
    } else {
      ASSERT_EQ(menus.size(), before + 1);
      EXPECT_EQ(menus.back().caption, c.expected);
      EXPECT_EQ(popups, Log{std::string("OnPopup for ") + c.component});
    }
  }
}

}  // namespace
}  // namespace input_test
