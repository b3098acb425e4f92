/*
 * Finds menu items by short cut and runs a popup menu from OnPopup to the click on the chosen
 * item. Popup shows the menu through one process-wide function, which SetTracker must install
 * before a menu with visible items can open. Handlers and that function may free the menu while
 * Popup runs, so Popup and the destructor share a flag through alive_.
 */
#include "ui/menus/PopupMenu.h"

#include <string>
#include <utility>

#include "rtl/Exceptions.h"

namespace ui {
namespace {

TPopupMenu::TTracker& InstalledTracker() {
  static TPopupMenu::TTracker tracker;
  return tracker;
}

}  // namespace

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(std::make_unique<TMenuItem>(nullptr)) {
  items_->menu_ = this;
}

TMenu::~TMenu() {
  items_.reset();
}

namespace {

TMenuItem* FindShortCutIn(const TMenuItem& parent, TShortCut shortcut) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    // Skipping the item leaves out its whole sub-menu too. When several items have the same short
    // cut, the first in depth-first order wins.
    if (!item->Visible() || !item->Enabled()) continue;
    if (item->ShortCut() == shortcut) return item;
    if (TMenuItem* inner = FindShortCutIn(*item, shortcut)) return inner;
  }
  return nullptr;
}

}  // namespace

TMenuItem* TMenu::FindShortCut(TShortCut shortcut) const {
  // An item without a short cut holds scNone, so a search for it would match the first such item.
  return shortcut == scNone ? nullptr : FindShortCutIn(*items_, shortcut);
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const {
  items_->GetChildren(proc, root);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() {
  if (alive_ != nullptr) *alive_ = false;
}

void TPopupMenu::SetPopupComponent(TComponent* value) {
  if (value == popup_component_) return;
  if (popup_component_ != nullptr) RemoveFreeNotification(popup_component_);
  popup_component_ = value;
  if (popup_component_ != nullptr) FreeNotification(popup_component_);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == popup_component_) popup_component_ = nullptr;
}

TPopupMenu::TTracker TPopupMenu::SetTracker(TTracker tracker) {
  return std::exchange(InstalledTracker(), std::move(tracker));
}

void TPopupMenu::Popup(int x, int y) {
  // A handler may free the menu; from then on nothing of it is touched.
  bool alive = true;
  // A handler may call Popup again on the same menu: alive_ then points to the inner call's flag
  // and the destructor clears that one. Restore passes the loss on to the outer flag or, if the
  // menu lives, puts the outer pointer back, also when an exception leaves.
  bool* const outer = std::exchange(alive_, &alive);
  struct Restore {
    bool& alive;
    bool* outer;
    TPopupMenu* menu;
    ~Restore() {
      if (alive)
        menu->alive_ = outer;
      else if (outer != nullptr)
        *outer = false;
    }
  } restore{alive, outer, this};
  popup_point_ = TPoint{x, y};
  Fire(OnPopup, this);
  if (!alive || !Items()->HasVisibleItems()) return;
  const TTracker tracker = InstalledTracker();  // a copy: tracking may install another
  if (!tracker) throw rtl::EInvalidOperation("No window system to show the popup menu " + Name());
  TMenuItem* chosen = tracker(*this, popup_point_);
  if (alive && chosen != nullptr) chosen->Click();
}

}  // namespace ui
