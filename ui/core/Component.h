// TComponent: ownership, names, component state and the removal notification.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/core/Object.h"
#include "ui/core/Set.h"

namespace ui {

enum class TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;
using enum TComponentStateItem;

enum class TOperation { opInsert, opRemove };
using enum TOperation;

class TComponent : public TPersistent {
 public:
  // The owner, when given, takes the new component into its list and frees it on its own
  // destruction.
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string_view ClassName() const override { return "TComponent"; }

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  // The owned component of that name (case-insensitive), or null.
  TComponent* FindComponent(std::string_view name) const;

  const std::string& Name() const { return name_; }
  // Raises EComponentError for a name that is not an identifier or is taken by a sibling.
  virtual void SetName(const std::string& name);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // Where a form designer shows a non-visual component: left in the low 16 bits, top in the
  // high 16 bits. Only stored in forms; it has no effect at run time.
  std::int32_t DesignInfo() const { return design_info_; }
  void SetDesignInfo(std::int32_t value) { design_info_ = value; }

  TComponentState ComponentState() const { return state_; }
  // Designer support: marks this component and everything it owns as being designed.
  void SetDesigning(bool designing);

  // Asks to be told (Notification with opRemove) when `other` goes away; for borrowed
  // references to components that are not siblings.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  // Loading protocol, driven by the form reader.
  void BeginLoading();    // sets csLoading on this component
  virtual void Loaded();  // clears csLoading; overrides call the base first

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  // Nesting in form streams, apart from ownership: a control is written inside its parent, a
  // menu item inside its menu or parent item. The component this one is written inside; null
  // (the base) when that is its owner.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // A stream read this component inside `parent`; the base ignores it.
  virtual void SetParentComponent(TComponent* /*parent*/) {}
  // Calls `proc` for each component owned by `root` that is written inside this one, in the
  // order they are kept: the base lists root's components whose parent component this is.
  virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const;

 protected:
  // Told when a component is inserted into or removed from this component's owner, or when a
  // component registered through FreeNotification goes away. The default forwards to every
  // owned component, so that siblings hear of each other's removal; overrides must call it.
  virtual void Notification(TComponent* component, TOperation operation);
  // Marks this component and all it owns as being destroyed.
  void Destroying();
  // Frees the owned components, last created first.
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
