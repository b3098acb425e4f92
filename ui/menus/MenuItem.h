#pragma once

#include <string>
#include <vector>

#include "ui/core/Component.h"
#include "ui/menus/ShortCut.h"

namespace ui {

class TMenu;

/// One entry of a menu, holding the entries of its sub-menu. Items are owned as
/// components (by the form), and belong to the item or menu they were added to, which frees
/// them with itself.
class TMenuItem : public TComponent {
 public:
  /// Belongs to no item or menu until it is added to one.
  explicit TMenuItem(TComponent* owner);
  /// Frees its sub-items and leaves the item it belongs to.
  ~TMenuItem() override;
  std::string_view ClassName() const override { return "TMenuItem"; }

  /// "&" marks the accelerator ("&View"), "&&" shows "&", and "-" alone makes a separator.
  const std::string& Caption() const { return caption_; }
  /// Stores; each setter of an item shows at the menu's next opening.
  void SetCaption(const std::string& value) { caption_ = value; }
  /// Shown with a check mark.
  bool Checked() const { return checked_; }
  void SetChecked(bool value) { checked_ = value; }  ///< Stores.
  /// Drawn in bold; at most one item of a sub-menu is the default, so setting it clears the
  /// others'.
  bool Default() const { return default_; }
  void SetDefault(bool value);  ///< Stores; True clears the other items' Default.
  /// A disabled item is shown greyed and cannot be chosen.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }  ///< Stores.
  /// A hidden item takes no place in its menu.
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }  ///< Stores.
  /// Shown as text at the right of the caption.
  TShortCut ShortCut() const { return shortcut_; }
  void SetShortCut(TShortCut value) { shortcut_ = value; }  ///< Stores.

  /// The item was chosen (or its sub-menu opens).
  TNotifyEvent OnClick;
  /// Runs OnClick: the menu calls it when the item is chosen, or when its sub-menu opens.
  virtual void Click();

  /// A separator: the caption "-".
  bool IsLine() const { return caption_ == "-"; }

  /// How many items the sub-menu has.
  int Count() const { return static_cast<int>(items_.size()); }
  /// The sub-menu's item `index`; std::out_of_range outside 0 to Count() - 1.
  TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  /// The place of `item` in the sub-menu, or -1.
  int IndexOf(const TMenuItem* item) const;
  /// Adds `item` at the end or at `index`. Raises rtl::EMenuError when it already belongs to an
  /// item, or when it is this item or holds it.
  void Add(TMenuItem* item) { Insert(Count(), item); }
  /// As Add, at `index` (kept within 0 to Count()).
  void Insert(int index, TMenuItem* item);
  /// Takes `item` out of the sub-menu without freeing it.
  void Remove(TMenuItem* item);
  /// Frees every sub-item.
  void Clear();
  /// The item this one belongs to, or null.
  TMenuItem* Parent() const { return parent_; }
  /// The menu whose Items this item is, or lies under; null when none.
  TMenu* Menu() const;
  /// Whether any sub-item would be shown.
  bool HasVisibleItems() const;

  /// Streams nest items inside their parent item, or inside the menu for its top items.
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;

 private:
  friend class TMenu;  ///< a menu marks the item that holds its top items
  std::string caption_;
  bool checked_ = false;
  bool default_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  TShortCut shortcut_ = scNone;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  ///< set on a menu's own Items
};

}  // namespace ui
