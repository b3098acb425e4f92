#pragma once

#include <cstdint>
#include <vector>

#include "ui/core/Component.h"
#include "ui/core/Keys.h"
#include "ui/graphics/GraphicsObjects.h"
#include "ui/graphics/Types.h"
#include "ui/menus/MenuView.h"
#include "ui/menus/PopupMenu.h"

namespace ui {

/// What an open popup menu does with the keys and the pointer, apart from any
/// window: the levels open (the menu and the sub-menus opened from it, each laid out at its place
/// on the screen), the selected item of each, and the end: an item chosen, or the menu closed.
///
/// Keys: Up and Down move through the deepest level's items (separators skipped, wrapping round),
/// Right and Return open the selected item's sub-menu, Return chooses an item without one, Left
/// and Escape close the deepest sub-menu (Escape on the menu itself closes it), and a letter or
/// digit acts on the item whose accelerator it is, or, when several share it, selects the next of
/// them. The pointer: resting on an item selects it and opens its sub-menu, releasing a button on
/// an item chooses it, and a press outside every level closes the menu. Disabled items can be
/// selected but not chosen, nor their sub-menus opened. An item whose sub-menu opens is clicked
/// first (its OnClick may fill the sub-menu).
class TMenuTracker : public TComponent {
 public:
  /// One open level: a sub-menu, laid out at its place.
  struct TLevel {
    TMenuItem* parent;  ///< Whose sub-items it shows.
    TMenuView view;     ///< Its rows and look.
    TRect bounds;       ///< On the screen.
    int selected = -1;  ///< A row of the view; -1 for none.
  };

  /// Opens `menu` at `at` on a screen of `screen` (its Alignment decides the side, and the menu
  /// moves to the other side of the point where it would leave the screen), in `font`.
  TMenuTracker(TPopupMenu& menu, TPoint at, const TRect& screen, const TFont& font);
  ~TMenuTracker() override;
  std::string_view ClassName() const override { return "TMenuTracker"; }

  /// The levels open, the menu first; a window of the caller's shows each.
  const std::vector<TLevel>& Levels() const { return levels_; }
  /// Closed: an item was chosen, the menu was dismissed, or something it shows went away.
  bool Done() const { return done_; }
  /// The item chosen, or null.
  TMenuItem* Chosen() const { return chosen_; }

  /// A key went down.
  void Key(std::uint16_t key, TShiftState shift);
  /// The pointer at `at` on the screen.
  void PointerMove(TPoint at);
  /// A button went down at `at` on the screen.
  void PointerDown(TPoint at);
  /// A button went up at `at` on the screen.
  void PointerUp(TPoint at);
  /// The pointer left the menu's windows for somewhere else.
  void PointerLeft();
  /// Ends without a choice.
  void Close();

 protected:
  /// Something shown went away: the menu ends without a choice.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  /// Where a level of `view` goes: beside `beside` (a row of the level before, on the screen),
  /// or at the point for the menu itself.
  TRect Place(const TMenuView& view, const TRect* beside) const;
  void OpenLevel(TMenuItem& parent, const TRect* beside);
  /// Opens the sub-menu of the deepest level's row `row` (clicking its item first), selecting
  /// its first item when `select_first`.
  void OpenSubmenu(std::size_t level, int row, bool select_first);
  void CloseLevelsAfter(std::size_t level);
  /// The level and row under a screen point; level -1 when outside them all.
  struct THit {
    int level = -1;
    int row = -1;
  };
  THit HitAt(TPoint at) const;
  void Choose(TMenuItem& item);
  void Watch(const TMenuItem& parent);
  void StepSelection(int direction);

  TPopupMenu& menu_;
  TPoint at_;
  TRect screen_;
  TFont font_;
  std::vector<TLevel> levels_;
  bool done_ = false;
  TMenuItem* chosen_ = nullptr;
};

}  // namespace ui
