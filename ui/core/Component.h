#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/core/Object.h"
#include "ui/core/Set.h"

namespace ui {

/// What a component is going through: being loaded from a form stream (csLoading, csReading),
/// written to one, destroyed, or designed.
enum class TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning };
/// The states a component is in (ComponentState).
using TComponentState = TSet<TComponentStateItem>;
using enum TComponentStateItem;

/// What Notification tells: a component was inserted into, or is being removed from, the owner.
enum class TOperation { opInsert, opRemove };
using enum TOperation;

/// Ownership, names, component state and the removal notification.
class TComponent : public TPersistent {
 public:
  /// The owner, when given, takes the new component into its list and frees it on its own
  /// destruction.
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string_view ClassName() const override { return "TComponent"; }

  /// The component that frees this one; null for none.
  TComponent* Owner() const { return owner_; }
  /// How many components this one owns.
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  /// The owned component `index`, in the order they were inserted; std::out_of_range outside.
  TComponent* Components(int index) const { return components_.at(index); }
  /// The owned component of that name (case-insensitive), or null.
  TComponent* FindComponent(std::string_view name) const;

  /// The name by which forms and FindComponent know it; empty for none.
  const std::string& Name() const { return name_; }
  /// Raises EComponentError for a name that is not an identifier or is taken by a sibling.
  virtual void SetName(const std::string& name);
  /// A number for the program's own use; the library never reads it.
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }  ///< Stores only.

  /// Where a form designer shows a non-visual component: left in the low 16 bits, top in the
  /// high 16 bits. Only stored in forms; it has no effect at run time.
  std::int32_t DesignInfo() const { return design_info_; }
  void SetDesignInfo(std::int32_t value) { design_info_ = value; }  ///< Stores only.

  /// The states it is in: loading, destroying, designing, ...
  TComponentState ComponentState() const { return state_; }
  /// Designer support: marks this component and everything it owns as being designed.
  void SetDesigning(bool designing);

  /// Asks to be told (Notification with opRemove) when `other` goes away; for borrowed
  /// references to components that are not siblings.
  void FreeNotification(TComponent* other);
  /// Undoes FreeNotification(other).
  void RemoveFreeNotification(TComponent* other);

  /// Sets csLoading: the form reader is about to assign this component's properties.
  void BeginLoading();
  /// Clears csLoading once the form reader has assigned all properties and references of the
  /// form; overrides call the base first.
  virtual void Loaded();

  /// Takes `component` into the owned list (its owner becomes this one); the others are told
  /// (opInsert).
  void InsertComponent(TComponent* component);
  /// Takes `component` out of the owned list without freeing it; the others are told.
  void RemoveComponent(TComponent* component);

  /// Nesting in form streams, apart from ownership: a control is written inside its parent, a
  /// menu item inside its menu or parent item. The component this one is written inside; null
  /// (the base) when that is its owner.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  /// A stream read this component inside `parent`; the base ignores it.
  virtual void SetParentComponent(TComponent* /*parent*/) {}
  /// Calls `proc` for each component owned by `root` that is written inside this one, in the
  /// order they are kept: the base lists root's components whose parent component this is.
  virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const;

 protected:
  /// Told when a component is inserted into or removed from this component's owner, or when a
  /// component registered through FreeNotification goes away. The default forwards to every
  /// owned component, so that siblings hear of each other's removal; overrides must call it.
  virtual void Notification(TComponent* component, TOperation operation);
  /// Marks this component and all it owns as being destroyed.
  void Destroying();
  /// Frees the owned components, last created first.
  void DestroyComponents();

 private:
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> free_notifies_;
  std::string name_;
  int tag_ = 0;
  std::int32_t design_info_ = 0;
  TComponentState state_;
};

}  // namespace ui
