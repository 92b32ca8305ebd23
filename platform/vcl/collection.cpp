/*
 * Keeps an ordered list of items that join it in their constructor and leave it in their
 * destructor, so deleting an item is enough to take it out. Changes end in the virtual Update,
 * which is held back while updateCount_ is above zero and called once for the whole list when the
 * outermost update ends.
 */
#include "platform/vcl/collection.h"

#include <algorithm>

namespace vcl {

TCollectionItem::TCollectionItem(TCollection* collection) {
    if (collection) collection->Insert(this);
}

TCollectionItem::~TCollectionItem() {
    if (collection_) collection_->Remove(this);
}

int TCollectionItem::Index() const {
    if (!collection_) return -1;
    auto& items = collection_->items_;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
    if (collection_) collection_->Move(Index(), index);
}

void TCollectionItem::Changed(bool allItems) {
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

TCollection::~TCollection() {
    Clear();
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count())
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<std::size_t>(index)];
}

void TCollection::Delete(int index) {
    delete Items(index);
}

// Each deleted item calls Remove, which shortens items_ and so ends the loop; the update count
// turns those calls into one Update.
void TCollection::Clear() {
    if (items_.empty()) return;
    BeginUpdate();
    while (!items_.empty()) delete items_.back();
    EndUpdate();
}

void TCollection::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Move(int from, int to) {
    if (from < 0 || from >= Count()) return;
    to = std::clamp(to, 0, Count() - 1);
    if (from == to) return;
    TCollectionItem* item = items_[static_cast<std::size_t>(from)];
    // After the erase, to is the item's final index: moving 0 to 2 in a, b, c, d gives b, c, a, d.
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, item);
    Changed();
}

void TCollection::Assign(const TPersistent& source) {
    auto* other = dynamic_cast<const TCollection*>(&source);
    if (!other) return TPersistent::Assign(source);
    BeginUpdate();
    Clear();
    // The new item joined the list in its constructor, so just its contents are left to copy.
    for (TCollectionItem* item : other->items_) AddItem()->Assign(*item);
    EndUpdate();
}

void TCollection::Changed(TCollectionItem* item) {
    if (updateCount_ == 0) Update(item);
}

void TCollection::Insert(TCollectionItem* item) {
    items_.push_back(item);
    item->collection_ = this;
    // The counter does not go back, so an id is not used again after its item is gone.
    item->id_ = nextId_++;
}

void TCollection::Remove(TCollectionItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
    item->collection_ = nullptr;
    Changed();
}

}  // namespace vcl
