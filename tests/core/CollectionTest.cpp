/*
 * Checks that a collection owns its items, keeps their indexes without gaps and reports changes
 * through Update. Band counts its living objects in g_items_alive, which shows whether items were
 * really freed, and Bands logs each notice as text. The counter is shared by the tests and not
 * reset between them, so each test must leave it at zero.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/core/Collection.h"

namespace {

int g_items_alive = 0;

class Band : public ui::TCollectionItem {
 public:
  explicit Band(ui::TCollection* c) : TCollectionItem(c) { ++g_items_alive; }
  ~Band() override { --g_items_alive; }
  // False reports a change of this item alone, so Update receives the item and not null.
  void Touch() { Changed(false); }
};

// Notes what it is told: "all" for the whole collection, else the item's index.
class Bands : public ui::TCollection {
 public:
  Bands() : TCollection(nullptr, ItemsOf<Band>()) {}
  std::vector<std::string> told;

 protected:
  void Update(ui::TCollectionItem* item) override {
    told.push_back(item == nullptr ? "all" : std::to_string(item->Index()));
  }
};

TEST(Collection, MakesOwnsAndFreesItsItemsInOrder) {
  {
    Bands bands;
    auto* a = bands.Add();
    auto* b = bands.Add();
    auto* c = bands.Add();
    EXPECT_EQ(bands.Count(), 3);
    EXPECT_EQ(g_items_alive, 3);
    EXPECT_EQ(b->Collection(), &bands);
    EXPECT_EQ((std::vector<int>{a->Index(), b->Index(), c->Index()}), (std::vector<int>{0, 1, 2}));

    // Removing the middle item moves the last one down from index 2 to 1.
    bands.Delete(1);
    EXPECT_EQ(bands.Items(1), c);
    EXPECT_EQ(c->Index(), 1);
    delete a;  // an item freed directly leaves its collection
    EXPECT_EQ(bands.Count(), 1);
    EXPECT_EQ(bands.Items(0), c);
    EXPECT_THROW(bands.Items(1), std::out_of_range);

    bands.Add();
    bands.Clear();
    EXPECT_EQ(bands.Count(), 0);
    EXPECT_EQ(g_items_alive, 0);
    // Two items are left in place so that the collection's destructor has something to free.
    bands.Add();
    bands.Add();
  }
  EXPECT_EQ(g_items_alive, 0) << "the collection frees what it holds";
  Band loose(nullptr);
  EXPECT_EQ(loose.Index(), -1);
}

TEST(Collection, ChangesAreToldAtOnceOrOnceAfterTheLastEndUpdate) {
  Bands bands;
  bands.Add();
  auto* second = static_cast<Band*>(bands.Add());
  second->Touch();
  // Each Add counts as a change of the whole collection; the touch names just the item at index 1.
  EXPECT_EQ(bands.told, (std::vector<std::string>{"all", "all", "1"}));

  bands.told.clear();
  bands.BeginUpdate();
  bands.BeginUpdate();
  // Frees the items added above, so `second` must not be used from here on.
  bands.Clear();
  bands.Add();
  bands.EndUpdate();
  EXPECT_TRUE(bands.told.empty());
  bands.EndUpdate();
  EXPECT_EQ(bands.told, (std::vector<std::string>{"all"}));
  bands.EndUpdate();  // one too many does nothing
  EXPECT_EQ(bands.told.size(), 1u);
}

TEST(Collection, AFactoryThatMakesNoItemOfItIsRefused) {
  ui::TCollection other(nullptr, ui::TCollection::ItemsOf<Band>());
  // The factory hands back an item that belongs to `other`. It holds `other` by reference, which
  // is why `other` is declared first and so outlives `wrong`.
  ui::TCollection wrong(nullptr, [&other](ui::TCollection*) { return other.Add(); });
  EXPECT_THROW(wrong.Add(), std::logic_error);
  EXPECT_EQ(other.Count(), 0) << "the stray item is freed";
  EXPECT_EQ(g_items_alive, 0);
}

}  // namespace
