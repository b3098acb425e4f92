/*
 * Keeps a list that items join in their constructor and leave in their destructor, while the
 * collection's own methods report the change. Reports go through Changed to Update, unless an
 * update block is open.
 */
#include "ui/core/Collection.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace ui {

TCollectionItem::TCollectionItem(TCollection* collection) {
  if (collection == nullptr) return;
  collection->items_.push_back(this);
  collection_ = collection;
}

TCollectionItem::~TCollectionItem() {
  if (collection_ != nullptr) std::erase(collection_->items_, this);
}

int TCollectionItem::Index() const {
  if (collection_ == nullptr) return -1;
  const auto& items = collection_->items_;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::Changed(bool all_items) {
  if (collection_ != nullptr) collection_->Changed(all_items ? nullptr : this);
}

TCollection::TCollection(TPersistent* owner, ItemFactory make_item)
    : owner_(owner), make_item_(std::move(make_item)) {}

TCollection::~TCollection() {
  FreeItems();
}

void TCollection::FreeItems() {
  // Last first, each let go before it is freed, so that none searches the list on its way.
  while (!items_.empty()) {
    TCollectionItem* item = items_.back();
    items_.pop_back();
    item->collection_ = nullptr;
    delete item;
  }
}

TCollectionItem* TCollection::Add() {
  TCollectionItem* item = make_item_(this);
  // The item must have joined this very collection; a stray one is freed, which also takes it out
  // of any other collection.
  if (item == nullptr || item->collection_ != this) {
    delete item;
    throw std::logic_error("the item factory of a collection made no item of it");
  }
  Changed(nullptr);
  return item;
}

void TCollection::Delete(int index) {
  // A bad index raises before anything is freed; the item's destructor takes it off the list.
  delete Items(index);
  Changed(nullptr);
}

void TCollection::Clear() {
  if (items_.empty()) return;
  FreeItems();
  Changed(nullptr);
}

void TCollection::EndUpdate() {
  // A surplus call is ignored. The last one reports null even if nothing changed in the block.
  if (update_count_ > 0 && --update_count_ == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed(TCollectionItem* item) {
  // Inside a block the item is not remembered.
  if (update_count_ == 0) Update(item);
}

}  // namespace ui
