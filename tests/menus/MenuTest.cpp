// Menu items, short cuts and accelerators, the layout of a menu level, and the tracker that
// places the levels on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"
#include "ui/menus/MenuTracker.h"
#include "ui/menus/MenuView.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/ShortCut.h"

namespace {

// The expected texts fix both the wording and the order: Shift comes first, then Ctrl, then Alt,
// whatever order the set was written in. A shortcut with no key, or a key without a name, gives an
// empty text even when a modifier is set.
TEST(ShortCut, TextNamesTheModifiersThenTheKey) {
  struct Case {
    ui::TShortCut shortcut;
    const char* text;
  };
  // The stored number 16450 is 16384 + 66: 66 is the code of 'B', and the rest is the Ctrl bit.
  // Forms keep such numbers, so changing the encoding would change what existing forms mean.
  const Case cases[] = {
      {ui::ShortCut('S', {ui::ssCtrl}), "Ctrl+S"},
      {ui::ShortCut('A', {ui::ssCtrl, ui::ssShift, ui::ssAlt}), "Shift+Ctrl+Alt+A"},
      {ui::ShortCut(ui::VK_F1 + 4, {}), "F5"},
      {ui::ShortCut(ui::VK_F1 + 11, {ui::ssAlt}), "Alt+F12"},
      {ui::ShortCut(ui::VK_DELETE, {ui::ssShift}), "Shift+Del"},
      {ui::ShortCut(ui::VK_PRIOR, {}), "PgUp"},
      {ui::ShortCut(ui::VK_RETURN, {}), "Enter"},
      {ui::ShortCut('7', {}), "7"},
      {16450, "Ctrl+B"},  // as forms store it
      {ui::scNone, ""},
      {ui::ShortCut(0xDE, {ui::ssCtrl}), ""},  // a key without a name
  };
  for (const Case& c : cases) EXPECT_EQ(ui::ShortCutToText(c.shortcut), c.text) << c.shortcut;
}

// A doubled ampersand stands for a literal one, a trailing one is dropped, and of several single
// ones the first names the accelerator while the others just vanish from the shown text.
TEST(ShortCut, AcceleratorsAreTheLetterAfterALoneAmpersand) {
  struct Case {
    const char* caption;
    const char* shown;
    const char* hotkey;
    // Byte offset in the shown text, not in the caption: "Fish && &Chips" has its C at 9, but it
    // is expected at 7 because two ampersands have gone by then.
    std::size_t start;
  };
  const Case cases[] = {
      {"&File", "File", "F", 0},
      {"Save &As", "Save As", "A", 5},
      {"Fish && &Chips", "Fish & Chips", "C", 7},
      {"No accelerator", "No accelerator", "", 0},
      {"&&Only", "&Only", "", 0},
      {"Trailing&", "Trailing", "", 0},
      {"&\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9", 0},  // a whole UTF-8 character
      {"a&b&c", "abc", "b", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(ui::StripHotkey(c.caption), c.shown);
    EXPECT_EQ(ui::GetHotkey(c.caption), c.hotkey);
    // Rows without an accelerator hold 0 only as a filler, so their span is not compared.
    if (*c.hotkey != '\0') {
      EXPECT_EQ(ui::HotkeySpan(c.caption).start, c.start);
    }
  }
  // The accelerator text is matched without regard to case against a key code, and an empty text
  // matches no key.
  EXPECT_TRUE(ui::IsHotkey("c", 'C'));
  EXPECT_TRUE(ui::IsHotkey("7", '7'));
  EXPECT_FALSE(ui::IsHotkey("c", 'D'));
  EXPECT_FALSE(ui::IsHotkey("", 'C'));
}

TEST(MenuItem, ATreeOfItemsKeepsItselfSound) {
  ui::TComponent owner(nullptr);
  auto* file = new ui::TMenuItem(&owner);
  auto* open = new ui::TMenuItem(&owner);
  auto* save = new ui::TMenuItem(&owner);
  file->Add(open);
  file->Insert(0, save);
  EXPECT_EQ(file->IndexOf(save), 0);
  EXPECT_EQ(open->Parent(), file);
  // The three refused calls must also leave the tree as it was; a second entry for the same item
  // would upset the count checked after the deletion below.
  EXPECT_THROW(file->Add(open), rtl::EMenuError) << "an item belongs to one item only";
  EXPECT_THROW(open->Add(file), rtl::EMenuError) << "an item cannot hold its own parent";
  EXPECT_THROW(open->Add(open), rtl::EMenuError);
  open->SetDefault(true);
  save->SetDefault(true);
  EXPECT_FALSE(open->Default()) << "one default per sub-menu";
  // Deleting a sub-item takes it out of its parent's list, so only save remains and file holds no
  // dangling pointer.
  delete open;
  EXPECT_EQ(file->Count(), 1);
  // save is freed here together with its parent and must not be deleted again.
  delete file;  // frees its sub-items, which leave their owner
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(PopupMenu, PopupRunsOnPopupAndShowsThroughTheTrackerThenClicksTheChoice) {
  ui::TComponent owner(nullptr);
  auto* menu = new ui::TPopupMenu(&owner);
  menu->SetName("Menu");
  auto* item = new ui::TMenuItem(&owner);
  menu->Items()->Add(item);
  std::vector<std::string> log;
  menu->OnPopup = [&](ui::TObject*) { log.push_back("OnPopup"); };
  item->OnClick = [&](ui::TObject*) { log.push_back("OnClick"); };
  // Without a window system nothing can show it.
  const ui::TPopupMenu::TTracker previous = ui::TPopupMenu::SetTracker({});
  // OnPopup runs before the missing tracker is noticed, which is why the log below starts with two
  // "OnPopup" entries: one from this failed call and one from the call that succeeds.
  EXPECT_THROW(menu->Popup(10, 20), rtl::EInvalidOperation);
  // This tracker plays the user: it notes where the menu was asked for and returns the first item
  // as the choice. Popup fires OnClick only after the tracker has returned.
  ui::TPopupMenu::SetTracker([&](ui::TPopupMenu& m, ui::TPoint at) -> ui::TMenuItem* {
    log.push_back("shown at " + std::to_string(at.X) + "," + std::to_string(at.Y));
    return m.Items()->Items(0);
  });
  menu->Popup(30, 40);
  EXPECT_EQ(log, (std::vector<std::string>{"OnPopup", "OnPopup", "shown at 30,40", "OnClick"}));
  EXPECT_EQ(menu->PopupPoint(), (ui::TPoint{30, 40}));
  // OnPopup may free the menu: nothing of it is touched afterwards.
  menu->OnPopup = [menu](ui::TObject*) { delete menu; };
  // The handler frees the menu in the middle of this call, so Popup has to notice and return
  // before it reaches the tracker or the items.
  menu->Popup(1, 2);
  // Both the menu and its item have left the owner.
  EXPECT_EQ(owner.ComponentCount(), 0);
  // The tracker is shared by all popup menus, and the one set above refers to locals of this test,
  // so it has to be replaced before they go.
  ui::TPopupMenu::SetTracker(previous);
}

class TrackerTest : public ::testing::Test {
 protected:
  // The separator counts as an item, so index 2 is Two, the one item given a sub-menu, and index 3
  // is Three.
  void SetUp() override {
    menu = new ui::TPopupMenu(&owner);
    for (const char* caption : {"&One", "-", "&Two", "T&hree"}) {
      auto* i = new ui::TMenuItem(&owner);
      i->SetCaption(caption);
      menu->Items()->Add(i);
    }
    auto* sub = new ui::TMenuItem(&owner);
    sub->SetCaption("&Inner");
    menu->Items()->Items(2)->Add(sub);
  }
  ui::TComponent owner{nullptr};
  ui::TPopupMenu* menu = nullptr;
  ui::TFont font;
  const ui::TRect screen{0, 0, 640, 480};
};

TEST_F(TrackerTest, TheMenuLiesBesideThePointAsAlignedAndStaysOnTheScreen) {
  // Measured from the same items and font as the trackers below, so the expected corners follow
  // the real size instead of fixed pixel numbers.
  const ui::TMenuView view(*menu->Items(), font);
  const int w = view.Width(), h = view.Height();
  struct Case {
    const char* name;
    ui::TPopupAlignment alignment;
    ui::TPoint at;
    ui::TPoint corner;
  };
  // Where the menu does not fit, it flips to the other side of the point instead of sliding along
  // the edge: at x = 630 on a screen 640 wide its right edge lands on 630, and at y = 470 its
  // bottom lands on 470.
  const Case cases[] = {
      {"left edge at the point", ui::paLeft, {100, 50}, {100, 50}},
      {"right edge at the point", ui::paRight, {300, 50}, {300 - w, 50}},
      {"centred", ui::paCenter, {300, 50}, {300 - w / 2, 50}},
      {"no room on the right: it opens leftwards", ui::paLeft, {630, 50}, {630 - w, 50}},
      {"no room on the left: it opens rightwards", ui::paRight, {10, 50}, {10, 50}},
      {"no room below: it opens upwards", ui::paLeft, {100, 470}, {100, 470 - h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the tracker is made, because the tracker places its first level while it is
    // constructed.
    menu->SetAlignment(c.alignment);
    ui::TMenuTracker tracker(*menu, c.at, screen, font);
    ASSERT_EQ(tracker.Levels().size(), 1u);
    const ui::TRect b = tracker.Levels()[0].bounds;
    EXPECT_EQ((ui::TPoint{b.Left, b.Top}), c.corner);
    EXPECT_EQ(b.Width(), w);
  }
}

TEST_F(TrackerTest, ASubMenuOpensBesideItsItemAndFlipsAtTheScreensEdge) {
  for (int x : {100, 600}) {
    SCOPED_TRACE(x);
    ui::TMenuTracker tracker(*menu, {x, 40}, screen, font);
    // The first press selects One, as nothing is selected at the start.
    tracker.Key(ui::VK_DOWN, {});
    tracker.Key(ui::VK_DOWN, {});  // over the separator to Two
    tracker.Key(ui::VK_RIGHT, {});
    ASSERT_EQ(tracker.Levels().size(), 2u);
    const ui::TRect outer = tracker.Levels()[0].bounds, inner = tracker.Levels()[1].bounds;
    const ui::TMenuView::TRow& row = tracker.Levels()[0].view.Rows()[2];
    // Rows start a border's height below the top of their level, so raising the sub-menu by one
    // border puts its first row level with the row that opened it.
    EXPECT_EQ(inner.Top, outer.Top + row.top - ui::TMenuView::kBorder);
    if (x == 100) {
      // The two levels overlap by one border on whichever side the sub-menu opens.
      EXPECT_EQ(inner.Left, outer.Right - ui::TMenuView::kBorder) << "on the right";
    } else {
      EXPECT_EQ(inner.Right, outer.Left + ui::TMenuView::kBorder) << "no room there: on the left";
    }
    EXPECT_EQ(tracker.Levels()[1].selected, 0) << "opened by a key: its first item selected";
  }
}

TEST_F(TrackerTest, AMenuShowingAnItemThatGoesAwayEndsWithoutAChoice) {
  ui::TMenuTracker tracker(*menu, {10, 10}, screen, font);
  tracker.Key(ui::VK_DOWN, {});
  // The deleted item, Three, is not the selected one; losing any item on show is enough to end the
  // menu.
  delete menu->Items()->Items(3);
  EXPECT_TRUE(tracker.Done());
  EXPECT_EQ(tracker.Chosen(), nullptr);
  EXPECT_TRUE(tracker.Levels().empty());
  // While the menu was open this key would have acted on the item selected above; now it must
  // leave the choice null.
  tracker.Key(ui::VK_RETURN, {});  // nothing more happens
  EXPECT_EQ(tracker.Chosen(), nullptr);
}

TEST(MenuView, RowsStackInsideTheFrameWithRoomForMarksAndShortCuts) {
  ui::TComponent owner(nullptr);
  // Declared after the owner, so it is destroyed first and frees its sub-items while their owner
  // still exists to be told.
  ui::TMenuItem parent(nullptr);
  auto add = [&](const char* caption, ui::TShortCut shortcut = 0) {
    auto* i = new ui::TMenuItem(&owner);
    i->SetCaption(caption);
    i->SetShortCut(shortcut);
    parent.Add(i);
    return i;
  };
  add("&Open");
  add("-");
  add("Hidden")->SetVisible(false);
  add("&Save", ui::ShortCut('S', {ui::ssCtrl}));
  ui::TFont font;
  const ui::TMenuView view(parent, font);
  // The hidden item gets no row at all, so row indices differ from item indices: row 2 is Save,
  // which is item 3.
  ASSERT_EQ(view.Rows().size(), 3u);
  // The height of an item depends on the font, so it is read from the view and the other positions
  // are checked relative to it.
  const int item = view.Rows()[0].height;
  EXPECT_EQ(view.Rows()[0].top, ui::TMenuView::kBorder);
  EXPECT_EQ(view.Rows()[1].top, ui::TMenuView::kBorder + item);
  EXPECT_EQ(view.Rows()[1].height, ui::TMenuView::kSeparatorHeight);
  EXPECT_EQ(view.Rows()[2].top, ui::TMenuView::kBorder + item + ui::TMenuView::kSeparatorHeight);
  EXPECT_EQ(view.Height(), 2 * ui::TMenuView::kBorder + 2 * item + ui::TMenuView::kSeparatorHeight);
  EXPECT_FALSE(view.Selectable(1));
  // The border's width is the first x inside the frame, while x = 1 still lies on it.
  EXPECT_EQ(view.RowAt(ui::TMenuView::kBorder, view.Rows()[2].top), 2);
  EXPECT_EQ(view.RowAt(1, view.Rows()[2].top), -1) << "the frame is no row";
  ui::TCanvas canvas;
  // Captions are measured without their ampersands, and the hidden item's caption does not widen
  // the column.
  const int captions = std::max(canvas.TextWidth("Open"), canvas.TextWidth("Save"));
  // Each column is as wide as its widest entry, so the single short cut makes room for itself and
  // its gap in every row. Space for the check mark and the arrow is kept although no item here has
  // either.
  EXPECT_EQ(view.Width(), 2 * ui::TMenuView::kBorder + ui::TMenuView::kCheckWidth + captions +
                              ui::TMenuView::kShortCutGap + canvas.TextWidth("Ctrl+S") +
                              ui::TMenuView::kArrowWidth);
}

}  // namespace
