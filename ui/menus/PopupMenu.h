/// @file
/// TMenu (the items of a menu) and TPopupMenu: a menu that opens at a point of the screen, for a
/// control's right click or a program's Popup call. The window system shows it through a tracker
/// that the forms layer installs; the menu runs the chosen item's OnClick once it has closed.
#pragma once

#include <functional>
#include <memory>

#include "ui/core/Component.h"
#include "ui/graphics/Types.h"
#include "ui/menus/MenuItem.h"

namespace ui {

/// A menu: its top items and their sub-menus.
class TMenu : public TComponent {
 public:
  /// Without items.
  explicit TMenu(TComponent* owner);
  /// Frees the items with their sub-items.
  ~TMenu() override;
  std::string_view ClassName() const override { return "TMenu"; }

  /// The top items, held as the sub-menu of an item of the menu's own.
  TMenuItem* Items() const { return items_.get(); }
  /// The item whose ShortCut is `shortcut`, visible and enabled with every item above it; null
  /// when there is none (or for scNone).
  TMenuItem* FindShortCut(TShortCut shortcut) const;

  /// A stream holds the top items inside the menu.
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;

 private:
  std::unique_ptr<TMenuItem> items_;
};

/// Where the menu lies against the point it opens at.
enum class TPopupAlignment { paLeft, paRight, paCenter };
using enum TPopupAlignment;

/// A menu that opens at a point of the screen: on a right click of a control that names it
/// (TControl::PopupMenu), or when the program calls Popup.
class TPopupMenu : public TMenu {
 public:
  /// AutoPopup, aligned left.
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;
  std::string_view ClassName() const override { return "TPopupMenu"; }

  /// Opens on a right click of the controls that name it (True), or only through Popup.
  bool AutoPopup() const { return auto_popup_; }
  void SetAutoPopup(bool value) { auto_popup_ = value; }  ///< Stores.
  /// paLeft: the menu's left edge at the point; paRight: its right edge; paCenter: its middle.
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment value) { alignment_ = value; }  ///< Stores.
  /// Runs before the menu opens, so that it can set its items up.
  TNotifyEvent OnPopup;

  /// The control that was clicked to open the menu, until the next opening; null for Popup
  /// called by a program (set it before), or once that component went away.
  TComponent* PopupComponent() const { return popup_component_; }
  void SetPopupComponent(TComponent* value);  ///< Borrows it; cleared when it goes.
  /// Where the menu last opened, on the screen.
  TPoint PopupPoint() const { return popup_point_; }

  /// Runs OnPopup, shows the menu at (x, y) on the screen and returns once it has closed; then
  /// runs the chosen item's OnClick. A menu without a visible item does not open. Raises
  /// rtl::EInvalidOperation when no window system can show it.
  virtual void Popup(int x, int y);

  /// Shows `menu` at `at` and returns the item chosen, or null; installed by the window layer.
  using TTracker = std::function<TMenuItem*(TPopupMenu& menu, TPoint at)>;
  /// Replaces the tracker; returns the previous one.
  static TTracker SetTracker(TTracker tracker);

 protected:
  /// Clears PopupComponent when that component goes away.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool auto_popup_ = true;
  TPopupAlignment alignment_ = paLeft;
  TComponent* popup_component_ = nullptr;
  TPoint popup_point_;
  bool* alive_ = nullptr;  ///< while Popup runs: cleared when the menu is freed meanwhile
};

}  // namespace ui
