#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/forms/WindowSystem.h"
#include "ui/menus/MenuTracker.h"
#include "ui/menus/PopupMenu.h"

namespace ui {

/// A popup menu on the screen while it is open: a window of our own drawing
/// for each open level (the menu and its open sub-menus), the keys and the pointer handed to
/// the menu's tracker (ui/menus/MenuTracker.h), and the message loop going on until the menu
/// closes. While one is open the main window's input goes to it instead of to the form.
class TPopupMenuWindow {
 public:
  /// Shows `menu` at `at` (screen) on `system` until an item is chosen or the menu is closed;
  /// returns the item chosen, or null (also when the loop ended first).
  static TMenuItem* Track(TWindowSystem& system, TPopupMenu& menu, TPoint at);
  /// The menu open now, if any.
  static TPopupMenuWindow* Active();

  /// Input of the main window while the menu is open: `origin` is where its client area begins
  /// on the screen. A press outside the menu closes it.
  void MainWindowPointer(const TPointerMessage& message, TPoint origin);
  /// A key of any window while the menu is open: the tracker's (arrows, Return, Escape, letters).
  void Key(const TKeyMessage& message);
  /// Closes the menu without a choice.
  void Close();

 private:
  class TLevelWindow;
  TPopupMenuWindow(TWindowSystem& system, TPopupMenu& menu, TPoint at);
  ~TPopupMenuWindow();
  /// The pointer at `at` on the screen.
  void Pointer(TPointerAction action, TPoint at);
  /// Opens, closes and repaints level windows to show what the tracker holds.
  void Sync();

  TWindowSystem& system_;
  std::string name_;  ///< the menu's, as its windows' title
  TMenuTracker tracker_;
  std::vector<std::unique_ptr<TLevelWindow>> windows_;
  TPopupMenuWindow* outer_ = nullptr;  ///< a menu open under this one
};

}  // namespace ui
