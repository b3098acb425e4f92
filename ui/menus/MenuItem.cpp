/*
 * Keeps the tree of menu entries, storing each link at both ends: the parent's items_ and the
 * child's parent_. Insert and Remove change the two together, and an item's destruction goes
 * through Remove, so neither end is left pointing at a freed item. A menu's root item carries
 * menu_, which Menu finds by walking up.
 */
#include "ui/menus/MenuItem.h"

#include <algorithm>

#include "rtl/Exceptions.h"
#include "ui/menus/PopupMenu.h"

namespace ui {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  Clear();
  if (parent_ != nullptr) parent_->Remove(this);
}

void TMenuItem::SetDefault(bool value) {
  if (value && parent_ != nullptr)
    for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
  default_ = value;
}

void TMenuItem::Click() {
  Fire(OnClick, this);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item == nullptr) return;
  if (item->parent_ != nullptr) throw rtl::EMenuError("Menu inserted twice");
  // Walking up from this item meets `item` if it is this one or holds it. Such a ring would make
  // the loop in Menu endless.
  for (const TMenuItem* up = this; up != nullptr; up = up->parent_)
    if (up == item) throw rtl::EMenuError("A menu item cannot be inserted into itself");
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  const int index = IndexOf(item);
  if (index < 0) return;
  items_.erase(items_.begin() + index);
  item->parent_ = nullptr;
}

// Each deleted item's destructor takes it out of items_ through Remove, which is what ends the
// loop.
void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

TMenu* TMenuItem::Menu() const {
  const TMenuItem* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return top->menu_;
}

bool TMenuItem::HasVisibleItems() const {
  return std::any_of(items_.begin(), items_.end(), [](const TMenuItem* i) { return i->visible_; });
}

// Top items name the menu rather than its root item; SetParentComponent takes either kind of
// parent back.
TComponent* TMenuItem::GetParentComponent() const {
  if (parent_ == nullptr) return nullptr;
  return parent_->menu_ != nullptr ? static_cast<TComponent*>(parent_->menu_) : parent_;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
    item->Add(this);
  } else if (auto* menu = dynamic_cast<TMenu*>(parent)) {
    menu->Items()->Add(this);
  }
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const {
  for (TMenuItem* item : items_)
    if (item->Owner() == root) proc(item);
}

}  // namespace ui
