// ShowHint and ParentShowHint: a control follows its parent's ShowHint until it is given one of
// its own.
#include <gtest/gtest.h>

#include "ui/controls/Control.h"

namespace {

TEST(ShowHint, FollowsTheParentUntilTheControlHasItsOwn) {
  ui::TWinControl parent(nullptr);
  ui::TControl child(nullptr);
  child.SetParent(&parent);
  EXPECT_TRUE(child.ParentShowHint());
  EXPECT_FALSE(child.ShowHint());
  // Giving the parent a value also ends its own following, although it has no parent to follow.
  parent.SetShowHint(true);
  EXPECT_TRUE(child.ShowHint()) << "follows the parent";
  EXPECT_FALSE(parent.ParentShowHint()) << "a ShowHint of its own";

  // Ending the following freezes the value shown at that moment, here the parent's true.
  child.SetParentShowHint(false);
  EXPECT_TRUE(child.ShowHint()) << "keeps what it showed";
  parent.SetShowHint(false);
  EXPECT_TRUE(child.ShowHint()) << "no longer follows";

  // The parent shows false by now, so following again replaces the kept true at once.
  child.SetParentShowHint(true);
  EXPECT_FALSE(child.ShowHint()) << "follows again";
  child.SetShowHint(true);
  EXPECT_FALSE(child.ParentShowHint());
  EXPECT_TRUE(child.ShowHint());

  ui::TControl orphan(nullptr);
  orphan.SetShowHint(true);
  // There is no parent to take a value from, so the true set before must survive.
  orphan.SetParentShowHint(true);
  EXPECT_TRUE(orphan.ShowHint()) << "without a parent, its own";
}

}  // namespace
