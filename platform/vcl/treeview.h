/*
 * Gives a program a tree of nodes that it can build, walk, sort and select from, shown through Qt
 * tree items. The view owns one node collection, which holds the top-level nodes; each node holds
 * the nodes directly below it, so these vectors together are the tree and their order is the
 * sibling order. Node constructors are private, so callers get nodes from the collection's Add and
 * Insert methods. All links between nodes, collection and view are plain pointers, so one kept by
 * a caller dangles once its node is deleted. Access by position over the whole tree relies on a
 * cached list that changes of shape must invalidate.
 */
#pragma once

// Tree views and their nodes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/imglist.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

class TTreeView;
class TTreeNodes;

class TTreeNode : public TPersistent {
public:
    ~TTreeNode() override;
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    void* Data() const { return data_; }
    // Replaces the pointer without freeing the one held before. The type is lost in void*, so a
    // reader must cast back to the type that was stored.
    void SetData(void* data) { data_ = data; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);
    int StateIndex() const { return stateIndex_; }
    void SetStateIndex(int index);
    int OverlayIndex() const { return overlayIndex_; }
    void SetOverlayIndex(int index) { overlayIndex_ = index; }

    bool Expanded() const { return expanded_; }
    void SetExpanded(bool on);
    // Asks OnExpanding (OnCollapsing), then opens (closes) the node and fires OnExpanded
    // (OnCollapsed); with recurse the same for every node below.
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool Selected() const;
    void SetSelected(bool on);
    // There is no focus state apart from the selection: the selected node counts as the focused
    // one.
    bool Focused() const { return Selected(); }
    void MakeVisible();

    TTreeNode* Parent() const { return parent_; }
    int Level() const;
    // Counts direct children only, unlike TTreeNodes::Count, which takes in every level.
    int Count() const { return static_cast<int>(children_.size()); }
    TTreeNode* Item(int index) const;
    TTreeNode* operator[](int index) const { return Item(index); }
    // Can be true while Count() is 0, because the flag alone is enough. A caller must therefore
    // still test GetFirstChild() for nullptr.
    bool HasChildren() const { return !children_.empty() || hasChildren_; }
    void SetHasChildren(bool on);
    int Index() const;
    int AbsoluteIndex() const;
    TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front(); }
    TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node in the depth-first order of the whole tree, or nullptr.
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    // The parent test is needed because Index() is relative to the siblings: the first child of a
    // node has index 0 too.
    bool IsFirstNode() const { return !parent_ && Index() == 0; }
    TTreeNodes* Owner() const { return owner_; }
    TTreeView* TreeView() const;

    void Delete();
    void DeleteChildren();
    // Sorts the children by text, or with a comparison (negative, 0, positive).
    bool AlphaSort(bool recurse = false);
    bool CustomSort(const std::function<int(TTreeNode*, TTreeNode*)>& compare,
                    bool recurse = false);

private:
    friend class TTreeNodes;
    friend class TTreeView;
    // Sets only the owning collection. Until it is linked in, a new node has a null parent_, which
    // is also the mark of a root.
    explicit TTreeNode(TTreeNodes* owner);
    void SortChildren(const std::function<int(TTreeNode*, TTreeNode*)>& compare, bool recurse);
    void UpdateItem();

    TTreeNodes* owner_;
    // nullptr for a top-level node, which SiblingsOf takes as the sign to use the collection's
    // roots_.
    TTreeNode* parent_ = nullptr;
    // In sibling order, as GetFirstChild and GetLastChild read the two ends. The elements are
    // plain pointers, so erasing one here does not free the node.
    std::vector<TTreeNode*> children_;
    std::string text_;
    void* data_ = nullptr;
    // These start at -1 because 0 would already be a valid zero-based image index.
    int imageIndex_ = -1, selectedIndex_ = -1, stateIndex_ = -1, overlayIndex_ = -1;
    bool expanded_ = false;
    bool hasChildren_ = false;
    // Untyped, so this header needs no Qt tree class. Code that uses it must cast to exactly the
    // type that was stored.
    void* item_ = nullptr;  // the Qt tree item
};

// The nodes of a tree view. Count and Item count every node, depth first.
class TTreeNodes : public TPersistent {
public:
    ~TTreeNodes() override;
    TTreeView* Owner() const { return view_; }
    int Count() const;
    TTreeNode* Item(int index) const;
    TTreeNode* operator[](int index) const { return Item(index); }
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front(); }

    // A node after the last sibling of `sibling` (a new root for nullptr).
    TTreeNode* Add(TTreeNode* sibling, const std::string& text);
    TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, void* data);
    TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
    TTreeNode* AddObjectFirst(TTreeNode* sibling, const std::string& text, void* data);
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
    TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildObjectFirst(TTreeNode* parent, const std::string& text, void* data);
    // A node just before `sibling` (the last root for nullptr).
    TTreeNode* Insert(TTreeNode* sibling, const std::string& text);
    TTreeNode* InsertObject(TTreeNode* sibling, const std::string& text, void* data);
    void Delete(TTreeNode* node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TTreeNode;
    friend class TTreeView;
    explicit TTreeNodes(TTreeView* view);
    TTreeNode* InsertAt(TTreeNode* parent, int index, const std::string& text, void* data);
    // Hands out the vector itself, so a change through the reference changes the tree and calls
    // for Changed(). For a node under p this is p->children_, for a top-level node roots_.
    std::vector<TTreeNode*>& SiblingsOf(TTreeNode* parent) {
        return parent ? parent->children_ : roots_;
    }
    // Every node depth first, kept until the tree's shape changes.
    const std::vector<TTreeNode*>& Flat() const;
    // Needed after each insertion, removal or reordering, or Flat would go on giving an old order
    // or pointers to deleted nodes. It only drops the flag, so ten changes in a row cost one
    // rebuild at the next use.
    void Changed() { flatValid_ = false; }
    TTreeView* view_;
    std::vector<TTreeNode*> roots_;
    // Mutable because Flat is const yet has to fill the list when it is stale.
    mutable std::vector<TTreeNode*> flat_;
    mutable bool flatValid_ = false;
    // A count rather than a flag, so that pairs of BeginUpdate and EndUpdate can nest.
    int updateCount_ = 0;
};

using TTVChangedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVChangingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowChange)>;
using TTVExpandingEvent =
    std::function<void(TObject* sender, TTreeNode* node, bool& allowExpansion)>;
using TTVCollapsingEvent =
    std::function<void(TObject* sender, TTreeNode* node, bool& allowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVEditedEvent = std::function<void(TObject* sender, TTreeNode* node, std::string& text)>;
using TTVCompareEvent = std::function<void(TObject* sender, TTreeNode* node1, TTreeNode* node2,
                                           int data, int& compare)>;

enum TSortType { stNone, stData, stText, stBoth };

// A tree. Selecting a node, by the user or the program, asks OnChanging, then fires OnChange.
class TTreeView : public TWinControl {
public:
    explicit TTreeView(TComponent* owner);
    ~TTreeView() override;
    // Dereferences items_ without a test, so the collection has to exist for the whole life of the
    // view.
    TTreeNodes& Items() { return *items_; }
    TTreeNode* Selected() const { return selected_; }
    void SetSelected(TTreeNode* node);
    TTreeNode* TopItem() const;
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    TImageList* StateImages() const { return stateImages_; }
    void SetStateImages(TImageList* images);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on) { hideSelection_ = on; }
    bool ShowLines() const { return showLines_; }
    void SetShowLines(bool on) { showLines_ = on; }
    bool ShowRoot() const { return showRoot_; }
    void SetShowRoot(bool on);
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool on) { showButtons_ = on; }
    TSortType SortType() const { return sortType_; }
    void SetSortType(TSortType type);
    // Sorts every level by text (ignoring case, Chinese in the order of its GBK codes).
    bool AlphaSort();
    bool CustomSort(const std::function<int(TTreeNode*, TTreeNode*)>& compare);
    void FullExpand();
    void FullCollapse();
    TTreeNode* GetNodeAt(int x, int y) const;

    // Each handler is an empty std::function until assigned, and calling an empty one throws
    // std::bad_function_call, so test it before firing. The handlers with a bool& refuse the
    // action by setting it to false; OnEdited can rewrite the text and OnCompare answers through
    // its last argument.
    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVEditedEvent OnEdited;
    TTVCompareEvent OnCompare;
    TTVChangedEvent OnDeletion;

    // The user clicks a node (selects it, then OnClick).
    void SimulateSelect(TTreeNode* node);

protected:
    bool WantsKey(WORD key, TShiftState shift) const override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    bool SelectNode(TTreeNode* node);
    void NodeRemoved(TTreeNode* node);
    void Resort();
    TTreeNode* NodeOf(const void* item) const;
    std::unique_ptr<TTreeNodes> items_;
    // Does not own the node. It must be cleared or moved when that node is deleted, or Selected()
    // returns a dangling pointer.
    TTreeNode* selected_ = nullptr;
    TImageList* images_ = nullptr;
    TImageList* stateImages_ = nullptr;
    bool readOnly_ = false, hideSelection_ = true, showLines_ = true, showRoot_ = true,
         showButtons_ = true;
    TSortType sortType_ = stNone;
    bool syncing_ = false;
};

}  // namespace vcl
