#pragma once

// Collections of the class library: a list of items that belong to it, each knowing its
// collection and its index, with an owner for the designer's paths. Grids keep their column
// definitions in them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

namespace vcl {

class TCollection;

class TCollectionItem : public TPersistent {
public:
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    int Index() const;
    // Moves the item to another place of its collection.
    void SetIndex(int index);
    // The name the designer lists the item under; the default is the class name.
    std::string DisplayName() const { return GetDisplayName(); }
    int ID() const { return id_; }

protected:
    explicit TCollectionItem(TCollection* collection);
    virtual std::string GetDisplayName() const { return ClassName(); }
    // Tells the collection that the item changed (all items when allItems is set).
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

// Owns its items; Items raises base::EListError "List index out of bounds (n)" for an index
// outside the list.
class TCollection : public TPersistent {
public:
    explicit TCollection(TPersistent* owner = nullptr) : owner_(owner) {}
    ~TCollection() override;

    TPersistent* Owner() const { return owner_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TCollectionItem* Items(int index) const;
    void Delete(int index);
    void Clear();
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // Ends an update without telling of the changes made in it.
    void EndUpdateQuietly() {
        if (updateCount_ > 0) --updateCount_;
    }
    int UpdateCount() const { return updateCount_; }
    void Move(int from, int to);
    // Copies the items of another collection of the same kind, each through its Assign.
    void Assign(const TPersistent& source) override;

protected:
    // Makes a new item of the collection's class; the item joins the collection in its
    // constructor.
    virtual TCollectionItem* NewItem() = 0;
    TCollectionItem* AddItem() { return NewItem(); }
    // The collection or one of its items changed (item is nullptr for the whole collection).
    virtual void Update(TCollectionItem* item) { (void)item; }
    void Changed(TCollectionItem* item = nullptr);

private:
    friend class TCollectionItem;
    void Insert(TCollectionItem* item);
    void Remove(TCollectionItem* item);

    TPersistent* owner_;
    std::vector<TCollectionItem*> items_;
    int updateCount_ = 0;
    int nextId_ = 0;
};

}  // namespace vcl
