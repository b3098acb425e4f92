#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/Exceptions.h"
#include "ui/core/Component.h"

namespace {

using ui::TComponent;
using ui::TOperation;

// Records the removals it hears of and clears its borrowed reference, as a control would.
class Watcher : public TComponent {
 public:
  using TComponent::TComponent;
  TComponent* borrowed = nullptr;
  std::vector<std::string>* log = nullptr;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == ui::opRemove && c == borrowed) borrowed = nullptr;
  }
};

class Logged : public TComponent {
 public:
  Logged(TComponent* owner, std::vector<std::string>& log, std::string tag)
      : TComponent(owner), log_(log), tag_(std::move(tag)) {}
  ~Logged() override { log_.push_back(tag_); }

 private:
  std::vector<std::string>& log_;
  std::string tag_;
};

TEST(Component, OwnerFreesOwnedComponentsLastFirst) {
  std::vector<std::string> log;
  auto* owner = new TComponent(nullptr);
  new Logged(owner, log, "a");
  new Logged(owner, log, "b");
  EXPECT_EQ(owner->ComponentCount(), 2);
  delete owner;
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST(Component, SiblingHearsOfRemovalThroughTheOwner) {
  TComponent owner(nullptr);
  auto* watcher = new Watcher(&owner);
  auto* target = new TComponent(&owner);
  watcher->borrowed = target;
  delete target;
  EXPECT_EQ(watcher->borrowed, nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
}

// Frees a sibling it owns no reference to the moment it hears of any removal, as a handler
// that tidies up after a deleted control may.
class Tidier : public TComponent {
 public:
  using TComponent::TComponent;
  TComponent* victim = nullptr;
  int removals_heard = 0;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == ui::opRemove) ++removals_heard;
    if (op == ui::opRemove && victim != nullptr && c != victim) {
      TComponent* v = victim;
      victim = nullptr;
      delete v;
    }
  }
};

// The owner tells its components one by one; one of them freeing another on the way must not
// leave the owner telling a freed one (the address checks of the sanitizer build catch it), nor
// telling one twice.
TEST(Component, SiblingFreedWhileTheOwnerTellsIsNotToldAfterwards) {
  for (int order = 0; order < 2; ++order) {
    TComponent owner(nullptr);
    auto* early = new Watcher(&owner);
    auto* tidier = new Tidier(&owner);
    auto* late = new Watcher(&owner);
    auto* target = new TComponent(&owner);
    tidier->victim = order == 0 ? static_cast<TComponent*>(early) : late;
    Watcher* kept = order == 0 ? late : early;
    kept->borrowed = target;
    delete target;
    EXPECT_EQ(kept->borrowed, nullptr) << order;
    EXPECT_EQ(owner.ComponentCount(), 2) << order;
    // The target's removal and the victim's, each once.
    EXPECT_EQ(tidier->removals_heard, 2) << order;
  }
}

TEST(Component, FreeNotificationReachesComponentsOfOtherOwners) {
  TComponent a(nullptr), b(nullptr);
  auto* watcher = new Watcher(&a);
  auto* target = new TComponent(&b);
  watcher->borrowed = target;
  watcher->FreeNotification(target);
  delete target;
  EXPECT_EQ(watcher->borrowed, nullptr);
}

TEST(Component, NamesAreIdentifiersUniqueAmongSiblings) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Timer1");
  EXPECT_EQ(owner.FindComponent("timer1"), a);
  EXPECT_THROW(b->SetName("TIMER1"), rtl::EComponentError);
  EXPECT_THROW(b->SetName("1x"), rtl::EComponentError);
  EXPECT_TRUE(b->Name().empty());
}

TEST(Component, DesigningAndLoadingStates) {
  TComponent owner(nullptr);
  auto* child = new TComponent(&owner);
  owner.SetDesigning(true);
  EXPECT_TRUE(child->ComponentState().Contains(ui::csDesigning));
  child->BeginLoading();
  EXPECT_TRUE(child->ComponentState().Contains(ui::csLoading));
  child->Loaded();
  EXPECT_FALSE(child->ComponentState().Contains(ui::csLoading));
}

}  // namespace
