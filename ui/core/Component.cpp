#include "ui/core/Component.h"

#include <algorithm>
#include <cctype>

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace ui {
namespace {

bool IsIdent(std::string_view s) {
  if (s.empty()) return false;
  auto head = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
  if (!head(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin() + 1, s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

void Erase(std::vector<TComponent*>& list, TComponent* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Everyone holding a borrowed reference to us hears of it before we are gone.
  while (!free_notifies_.empty()) {
    TComponent* peer = free_notifies_.back();
    free_notifies_.pop_back();
    Erase(peer->free_notifies_, this);
    peer->Notification(this, opRemove);
  }
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (rtl::SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsIdent(name))
    throw rtl::EComponentError("Component name \"" + name + "\" is not a valid identifier");
  if (owner_ != nullptr && !name.empty()) {
    TComponent* other = owner_->FindComponent(name);
    if (other != nullptr && other != this)
      throw rtl::EComponentError("A component named " + name + " already exists");
  }
  name_ = name;
}

void TComponent::SetDesigning(bool designing) {
  if (designing)
    state_.Include(csDesigning);
  else
    state_.Exclude(csDesigning);
  for (TComponent* c : components_) c->SetDesigning(designing);
}

void TComponent::FreeNotification(TComponent* other) {
  if (other == nullptr || other == this) return;
  if (std::find(free_notifies_.begin(), free_notifies_.end(), other) == free_notifies_.end()) {
    free_notifies_.push_back(other);
    other->free_notifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (other == nullptr) return;
  Erase(free_notifies_, other);
  Erase(other->free_notifies_, this);
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const {
  if (root == nullptr) return;
  for (TComponent* c : root->components_)
    if (c->GetParentComponent() == this) proc(c);
}

void TComponent::BeginLoading() {
  state_.Include(csLoading);
}

void TComponent::Loaded() {
  state_.Exclude(csLoading);
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  // A component that cannot be told of is not taken: a constructor that fails here leaves no
  // pointer to itself behind.
  try {
    Notification(component, opInsert);
  } catch (...) {
    Erase(components_, component);
    component->owner_ = nullptr;
    throw;
  }
}

void TComponent::RemoveComponent(TComponent* component) {
  Notification(component, opRemove);
  Erase(components_, component);
  component->owner_ = nullptr;
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component != nullptr) RemoveFreeNotification(component);
  // Newest first, over the live list: a sibling told may free others of the list, which a copy
  // of it would still hold (and a copy would allocate while a component is destroyed). After
  // each call the walk goes on below the one just told, wherever the list has moved it.
  for (std::size_t i = components_.size(); i-- > 0;) {
    TComponent* c = components_[i];
    if (c == component) continue;
    c->Notification(component, operation);
    if (i < components_.size() && components_[i] == c) continue;
    const auto at = std::find(components_.begin(), components_.end(), c);
    i = at != components_.end() ? static_cast<std::size_t>(at - components_.begin())
                                : std::min(i, components_.size());
  }
}

void TComponent::Destroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    RemoveComponent(c);
    delete c;
  }
}

}  // namespace ui
