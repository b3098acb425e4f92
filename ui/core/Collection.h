/// @file
/// Collections: items of one class that a collection makes, owns and frees (the columns of a
/// list, the bands of a bar), published by the object that owns the collection and stored in
/// forms as the list of its items.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "ui/core/Object.h"

namespace ui {

class TCollection;

/// One item of a TCollection: a class of the program's derives from it and adds the item's
/// properties.
class TCollectionItem : public TPersistent {
 public:
  /// Joins `collection` as its last item when one is given; the collection then owns it.
  explicit TCollectionItem(TCollection* collection);
  /// Leaves its collection, which is not told: TCollection::Delete tells it.
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  std::string_view ClassName() const override { return "TCollectionItem"; }

  /// The collection it belongs to; null outside one.
  TCollection* Collection() const { return collection_; }
  /// The place in the collection, from 0; -1 outside one.
  int Index() const;

 protected:
  /// Tells the collection that this item changed, or with `all_items` that every item did.
  void Changed(bool all_items);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
};

/// The items of a collection property, in order; it makes them with its factory and frees
/// them.
class TCollection : public TPersistent {
 public:
  /// Makes an item of the collection's item class, joined to the collection it is given.
  using ItemFactory = std::function<TCollectionItem*(TCollection*)>;

  /// `owner` is the object that publishes the collection, or null.
  TCollection(TPersistent* owner, ItemFactory make_item);
  ~TCollection() override;  ///< Frees the items.
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  std::string_view ClassName() const override { return "TCollection"; }
  /// The factory for items of class T (constructed from the collection).
  template <class T>
  static ItemFactory ItemsOf() {
    return [](TCollection* c) -> TCollectionItem* { return new T(c); };
  }

  /// The object that publishes the collection; null for none.
  TPersistent* Owner() const { return owner_; }
  /// How many items it has.
  int Count() const { return static_cast<int>(items_.size()); }
  /// Raises std::out_of_range for an index outside 0 to Count() - 1.
  TCollectionItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  /// A new item at the end.
  TCollectionItem* Add();
  /// Frees item `index` (std::out_of_range outside 0 to Count() - 1); the rest move up.
  void Delete(int index);
  /// Frees all items.
  void Clear();

  /// Changes between these are told once, by the last EndUpdate.
  void BeginUpdate() { ++update_count_; }
  /// Ends a BeginUpdate; the last one calls Update(nullptr) once.
  void EndUpdate();

 protected:
  /// Told after `item` changed, or with null after items were added, removed or all changed.
  virtual void Update(TCollectionItem* item);

 private:
  friend class TCollectionItem;
  void Changed(TCollectionItem* item);
  void FreeItems();

  TPersistent* owner_;
  ItemFactory make_item_;
  std::vector<TCollectionItem*> items_;
  int update_count_ = 0;
};

}  // namespace ui
