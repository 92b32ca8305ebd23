/*
 * Implements a tree view that keeps its own tree of nodes beside the items of a QTreeWidget. A
 * node points to its Qt item, and the item's data points back to the node. Calls from the program
 * change the node and then the item, while signals from Qt run through RunInput into the same node
 * methods. syncing_ is set around many of the view's own changes to the widget, so that the signal
 * handlers ignore them. The last part registers a script step that selects a node by its text.
 */
#include "platform/vcl/treeview.h"

#include <QTreeWidget>
#include <algorithm>

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comctrls_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/uiscript.h"

namespace vcl {

namespace {

// The cast holds because the constructor creates the widget as a QTreeWidget.
QTreeWidget* TreeOf(const TTreeView* view) {
    return static_cast<QTreeWidget*>(view->Widget());
}

QTreeWidgetItem* ItemOfNode(const TTreeNode* node, void* item) {
    (void)node;
    return static_cast<QTreeWidgetItem*>(item);
}

}  // namespace

TTreeNode::TTreeNode(TTreeNodes* owner) : owner_(owner) {}

// Child nodes go first: deleting a Qt item also deletes the items below it, so the other order
// would free those twice. The node does not leave its parent's list here; TTreeNodes::Delete sees
// to that.
TTreeNode::~TTreeNode() {
    for (TTreeNode* child : children_) delete child;
    delete ItemOfNode(this, item_);
}

TTreeView* TTreeNode::TreeView() const {
    return owner_->view_;
}

// Copies the node's state to its Qt item. Setting the text fires itemChanged, whose handler finds
// it equal to text_ and stops, so text_ must be changed before this is called.
void TTreeNode::UpdateItem() {
    auto* item = ItemOfNode(this, item_);
    item->setText(0, Q(text_));
    TTreeView* view = TreeView();
    // The selected node shows its own picture if it has one: with imageIndex_ 1 and selectedIndex_
    // 3 it shows 3 while selected and 1 otherwise. With selectedIndex_ -1 it shows 1 in both
    // cases.
    int image = Selected() && selectedIndex_ >= 0 ? selectedIndex_ : imageIndex_;
    item->setIcon(0, IconOf(view->images_, image));
    // Shows the expand sign even on a node without children, so that OnExpanding can add them when
    // the node is first opened.
    item->setChildIndicatorPolicy(hasChildren_ ? QTreeWidgetItem::ShowIndicator
                                               : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TTreeNode::SetText(const std::string& text) {
    text_ = text;
    UpdateItem();
    if (TreeView()->sortType_ == stText || TreeView()->sortType_ == stBoth) TreeView()->Resort();
}

void TTreeNode::SetImageIndex(int index) {
    imageIndex_ = index;
    UpdateItem();
}

void TTreeNode::SetSelectedIndex(int index) {
    selectedIndex_ = index;
    UpdateItem();
}

void TTreeNode::SetStateIndex(int index) {
    stateIndex_ = index;
    UpdateItem();
}

void TTreeNode::SetHasChildren(bool on) {
    hasChildren_ = on;
    UpdateItem();
}

void TTreeNode::SetExpanded(bool on) {
    if (on)
        Expand(false);
    else
        Collapse(false);
}

// Opens the node if OnExpanding allows it. A node that is already open, or has no children, raises
// no events. With recurse the nodes below are tried even when this one was refused.
void TTreeNode::Expand(bool recurse) {
    TTreeView* view = TreeView();
    if (!expanded_ && HasChildren()) {
        bool allow = true;
        if (view->OnExpanding) view->OnExpanding(view, this, allow);
        if (allow) {
            // Set before the widget changes and OnExpanded runs, so that both see the new state.
            expanded_ = true;
            view->syncing_ = true;
            ItemOfNode(this, item_)->setExpanded(true);
            view->syncing_ = false;
            if (view->OnExpanded) view->OnExpanded(view, this);
        }
    }
    // Walks a copy, because the event handlers may add or remove children during the loop.
    if (recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(children_)) child->Expand(true);
}

// Mirrors Expand: OnCollapsing may refuse, and recursion goes on below nodes that are already
// closed.
void TTreeNode::Collapse(bool recurse) {
    TTreeView* view = TreeView();
    if (expanded_) {
        bool allow = true;
        if (view->OnCollapsing) view->OnCollapsing(view, this, allow);
        if (allow) {
            expanded_ = false;
            view->syncing_ = true;
            ItemOfNode(this, item_)->setExpanded(false);
            view->syncing_ = false;
            if (view->OnCollapsed) view->OnCollapsed(view, this);
        }
    }
    if (recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(children_)) child->Collapse(true);
}

bool TTreeNode::Selected() const {
    return TreeView()->selected_ == this;
}

void TTreeNode::SetSelected(bool on) {
    if (on)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

// Opens the ancestors from the nearest upwards, then scrolls. OnExpanding can refuse for any of
// them.
void TTreeNode::MakeVisible() {
    for (TTreeNode* p = parent_; p; p = p->parent_) p->Expand(false);
    TreeOf(TreeView())->scrollToItem(ItemOfNode(this, item_));
}

int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return children_[static_cast<std::size_t>(index)];
}

// Searches the list the node stands in, which for a root is the owner's roots_. The cost grows
// with the number of siblings.
int TTreeNode::Index() const {
    const auto& siblings = parent_ ? parent_->children_ : owner_->roots_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The node's place in a walk of the whole tree, whether open or closed. With roots A and B, and A1
// and A2 under A, the indexes are A 0, A1 1, A2 2 and B 3.
int TTreeNode::AbsoluteIndex() const {
    const auto& flat = owner_->Flat();
    auto it = std::find(flat.begin(), flat.end(), this);
    return it == flat.end() ? -1 : static_cast<int>(it - flat.begin());
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& siblings = parent_ ? parent_->children_ : owner_->roots_;
    std::size_t i = static_cast<std::size_t>(Index());
    return i + 1 < siblings.size() ? siblings[i + 1] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const auto& siblings = parent_ ? parent_->children_ : owner_->roots_;
    int i = Index();
    return i > 0 ? siblings[static_cast<std::size_t>(i - 1)] : nullptr;
}

// Goes to the first child, or else to the next sibling of the nearest ancestor that has one. From
// A2, the last child of A, it climbs to A and returns A's next sibling B. Null marks the end of
// the tree.
TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* next = n->GetNextSibling()) return next;
    return nullptr;
}

// Undoes GetNext: from B it takes the sibling A and goes down through last children to A2. A first
// child gives its parent, and the first root gives null.
TTreeNode* TTreeNode::GetPrev() const {
    TTreeNode* prev = GetPrevSibling();
    if (!prev) return parent_;
    while (!prev->children_.empty()) prev = prev->children_.back();
    return prev;
}

// The node is destroyed by this call, so the caller must not touch it afterwards.
void TTreeNode::Delete() {
    owner_->Delete(this);
}

void TTreeNode::DeleteChildren() {
    while (!children_.empty()) owner_->Delete(children_.back());
}

// Sorts the node list, then rebuilds the Qt children in the same order. Nodes that compare equal
// keep their order.
void TTreeNode::SortChildren(const std::function<int(TTreeNode*, TTreeNode*)>& compare,
                             bool recurse) {
    std::stable_sort(children_.begin(), children_.end(),
                     [&](TTreeNode* a, TTreeNode* b) { return compare(a, b) < 0; });
    // Needed as after an insert or delete, since Flat() reuses its list while flatValid_ holds.
    owner_->Changed();
    auto* item = ItemOfNode(this, item_);
    QList<QTreeWidgetItem*> taken = item->takeChildren();
    for (TTreeNode* child : children_) item->addChild(ItemOfNode(child, child->item_));
    for (TTreeNode* child : children_) {
        // An item taken out of the widget loses its open state, so it is set again from the node.
        ItemOfNode(child, child->item_)->setExpanded(child->expanded_);
        if (recurse) child->SortChildren(compare, true);
    }
}

// Compares by text alone; the view's OnCompare is used only by TTreeView::AlphaSort.
bool TTreeNode::AlphaSort(bool recurse) {
    SortChildren(
        [](TTreeNode* a, TTreeNode* b) { return base::AnsiCompareText(a->text_, b->text_); },
        recurse);
    return true;
}

bool TTreeNode::CustomSort(const std::function<int(TTreeNode*, TTreeNode*)>& compare,
                           bool recurse) {
    SortChildren(compare, recurse);
    return true;
}

// ---- TTreeNodes -----------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TTreeView* view) : view_(view) {}

// Frees the nodes without NodeRemoved, so OnDeletion is not raised here.
TTreeNodes::~TTreeNodes() {
    for (TTreeNode* n : roots_) delete n;
}

// Builds the list on first use after a change, which keeps loops over Item(i) from walking the
// tree each time. The reference shows new contents after a rebuild, so don't hold iterators across
// changes.
const std::vector<TTreeNode*>& TTreeNodes::Flat() const {
    if (!flatValid_) {
        flat_.clear();
        for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) flat_.push_back(n);
        flatValid_ = true;
    }
    return flat_;
}

int TTreeNodes::Count() const {
    return static_cast<int>(Flat().size());
}

TTreeNode* TTreeNodes::Item(int index) const {
    const auto& flat = Flat();
    if (index < 0 || index >= static_cast<int>(flat.size())) IndexError(index);
    return flat[static_cast<std::size_t>(index)];
}

// The Add and Insert methods all end here. The index must lie between 0 and the number of
// siblings. It places the node in both trees, and a null parent makes it a root.
TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, int index, const std::string& text, void* data) {
    auto* node = new TTreeNode(this);
    node->text_ = text;
    node->data_ = data;
    node->parent_ = parent;
    auto& siblings = SiblingsOf(parent);
    siblings.insert(siblings.begin() + index, node);
    auto* item = new QTreeWidgetItem;
    // The way back from item to node, read by NodeOf. It is set before the item enters the widget,
    // so that signals fired by the insertion can already find the node.
    item->setData(0, Qt::UserRole + 1, QVariant::fromValue<void*>(node));
    node->item_ = item;
    Changed();
    QTreeWidget* tree = TreeOf(view_);
    if (parent)
        ItemOfNode(parent, parent->item_)->insertChild(index, item);
    else
        tree->insertTopLevelItem(index, item);
    node->UpdateItem();
    // The first child can change the parent's expand sign.
    if (parent && parent->Count() == 1) parent->UpdateItem();
    // In a view sorted by text the order wins over the index, so the node may end up elsewhere.
    if (view_->sortType_ == stText || view_->sortType_ == stBoth) view_->Resort();
    return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
    return AddObject(sibling, text, nullptr);
}

// The sibling only tells which list to use: the node goes to its end, not next to the sibling.
// Null means the roots.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data) {
    TTreeNode* parent = sibling ? sibling->parent_ : nullptr;
    return InsertAt(parent, static_cast<int>(SiblingsOf(parent).size()), text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
    return AddObjectFirst(sibling, text, nullptr);
}

TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* sibling, const std::string& text, void* data) {
    return InsertAt(sibling ? sibling->parent_ : nullptr, 0, text, data);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
    return InsertAt(parent, static_cast<int>(SiblingsOf(parent).size()), text, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text) {
    return AddChildObjectFirst(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* parent, const std::string& text, void* data) {
    return InsertAt(parent, 0, text, data);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text) {
    return InsertObject(sibling, text, nullptr);
}

// Places the node just before sibling: with roots A and B, inserting at B uses index 1 and gives
// A, new, B. A null sibling appends to the roots.
TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const std::string& text, void* data) {
    if (!sibling) return InsertAt(nullptr, static_cast<int>(roots_.size()), text, data);
    return InsertAt(sibling->parent_, sibling->Index(), text, data);
}

void TTreeNodes::Delete(TTreeNode* node) {
    if (!node) return;
    // The view hears of every node that goes, the children before their parent.
    std::function<void(TTreeNode*)> removed = [&](TTreeNode* n) {
        for (TTreeNode* child : n->children_) removed(child);
        view_->NodeRemoved(n);
    };
    // Runs before anything is freed, so that OnDeletion can still read the nodes and the selection
    // is dropped in time.
    removed(node);
    auto& siblings = SiblingsOf(node->parent_);
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    // Read before the delete, as the parent is needed once the node is gone.
    TTreeNode* parent = node->parent_;
    delete node;
    Changed();
    if (parent) parent->UpdateItem();
}

void TTreeNodes::Clear() {
    while (!roots_.empty()) Delete(roots_.back());
}

// Calls may be nested: only the first stops painting and only the matching last EndUpdate starts
// it again. An EndUpdate too many is ignored.
void TTreeNodes::BeginUpdate() {
    if (updateCount_++ == 0) TreeOf(view_)->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) TreeOf(view_)->setUpdatesEnabled(true);
}

// ---- TTreeView ------------------------------------------------------------------------------

TTreeView::TTreeView(TComponent* owner)
    : TWinControl(owner, NewWidget<QTreeWidget>()), items_(new TTreeNodes(this)) {
    QTreeWidget* tree = TreeOf(this);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // Mouse events on a Qt item view arrive at its viewport, not at the tree widget itself.
    Impl().Watch(tree->viewport());
    QObject::connect(
        tree, &QTreeWidget::currentItemChanged, tree, [this](QTreeWidgetItem* current) {
            if (syncing_) return;
            RunInput(this, [&] {
                // Qt has already moved its current item by now. If OnChanging refuses, the widget
                // is put back to selected_.
                if (!SelectNode(NodeOf(current))) {
                    syncing_ = true;
                    TreeOf(this)->setCurrentItem(selected_ ? ItemOfNode(selected_, selected_->item_)
                                                           : nullptr);
                    syncing_ = false;
                }
            });
        });
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this](QTreeWidgetItem* item) {
        if (syncing_) return;
        if (TTreeNode* node = NodeOf(item)) RunInput(this, [node] { node->Expand(false); });
        // The widget has opened the item before the node was asked. If OnExpanding refused,
        // expanded_ is still false and the item is closed again.
        if (TTreeNode* node = NodeOf(item); node && !node->expanded_) {
            syncing_ = true;
            item->setExpanded(false);
            syncing_ = false;
        }
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [this](QTreeWidgetItem* item) {
        if (syncing_) return;
        if (TTreeNode* node = NodeOf(item)) RunInput(this, [node] { node->Collapse(false); });
        // The same for closing: a refused collapse opens the item again.
        if (TTreeNode* node = NodeOf(item); node && node->expanded_) {
            syncing_ = true;
            item->setExpanded(true);
            syncing_ = false;
        }
    });
    QObject::connect(tree, &QTreeWidget::itemChanged, tree, [this](QTreeWidgetItem* item, int) {
        if (syncing_) return;
        TTreeNode* node = NodeOf(item);
        if (!node) return;
        std::string text = item->text(0).toStdString();
        // Qt also fires this signal for changes of icon and for texts set by UpdateItem. Only a
        // text that differs from the node's comes from the user's editing.
        if (text == node->text_) return;
        RunInput(this, [&] {
            // During OnEdited the node still has its old text; SetText follows and may sort the
            // view again.
            if (OnEdited) OnEdited(this, node, text);
            node->SetText(text);
        });
    });
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

TTreeView::~TTreeView() {
    // The nodes delete their Qt items, so they must go while the widget still exists. Had the
    // widget gone first, it would have freed the same items. syncing_ silences the signals this
    // fires.
    syncing_ = true;
    selected_ = nullptr;
    items_.reset();
}

TTreeNode* TTreeView::NodeOf(const void* item) const {
    if (!item) return nullptr;
    return static_cast<TTreeNode*>(
        static_cast<const QTreeWidgetItem*>(item)->data(0, Qt::UserRole + 1).value<void*>());
}

// The common path for selection by program, user and script. It returns false only if OnChanging
// refuses; selecting the selected node again succeeds without events.
bool TTreeView::SelectNode(TTreeNode* node) {
    if (node == selected_) return true;
    bool allow = true;
    if (OnChanging) OnChanging(this, node, allow);
    if (!allow) return false;
    TTreeNode* old = selected_;
    // Set before the two UpdateItem calls, which choose the picture by Selected().
    selected_ = node;
    syncing_ = true;
    TreeOf(this)->setCurrentItem(node ? ItemOfNode(node, node->item_) : nullptr);
    syncing_ = false;
    if (old) old->UpdateItem();
    if (node) node->UpdateItem();
    if (OnChange) OnChange(this, node);
    return true;
}

void TTreeView::SetSelected(TTreeNode* node) {
    SelectNode(node);
}

void TTreeView::SimulateSelect(TTreeNode* node) {
    RunInput(this, [&] {
        // The click follows only when the selection was accepted.
        if (SelectNode(node)) Click();
    });
}

// Called for a node about to be freed. OnDeletion is left out while the view itself is being
// destroyed.
void TTreeView::NodeRemoved(TTreeNode* node) {
    if (OnDeletion && !ComponentState().Contains(csDestroying)) OnDeletion(this, node);
    if (selected_ == node) {
        selected_ = nullptr;
        syncing_ = true;
        // With no current item, Qt does not move the selection to a neighbour when the item goes.
        // OnChange is not raised.
        TreeOf(this)->setCurrentItem(nullptr);
        syncing_ = false;
    }
}

// The node at the top left corner of the visible area, or null if nothing is there.
TTreeNode* TTreeView::TopItem() const {
    return NodeOf(TreeOf(this)->itemAt(0, 0));
}

void TTreeView::SetImages(TImageList* images) {
    images_ = images;
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext()) n->UpdateItem();
}

void TTreeView::SetStateImages(TImageList* images) {
    stateImages_ = images;
}

void TTreeView::SetReadOnly(bool on) {
    readOnly_ = on;
    // When editing is allowed, it starts with the platform's edit key, not with a click.
    TreeOf(this)->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::EditKeyPressed);
}

void TTreeView::SetShowRoot(bool on) {
    showRoot_ = on;
    TreeOf(this)->setRootIsDecorated(on);
}

void TTreeView::SetSortType(TSortType type) {
    sortType_ = type;
    Resort();
}

void TTreeView::Resort() {
    if (sortType_ == stText || sortType_ == stBoth) AlphaSort();
}

// Sorts all levels, starting with the roots. Taking items out of the widget loses the open state
// and the current item, so both are restored from the nodes. syncing_ covers the whole sort, so
// this raises no selection or expand events.
bool TTreeView::CustomSort(const std::function<int(TTreeNode*, TTreeNode*)>& compare) {
    QTreeWidget* tree = TreeOf(this);
    syncing_ = true;
    std::stable_sort(items_->roots_.begin(), items_->roots_.end(),
                     [&](TTreeNode* a, TTreeNode* b) { return compare(a, b) < 0; });
    items_->Changed();
    while (tree->topLevelItemCount() > 0) tree->takeTopLevelItem(0);
    for (TTreeNode* n : items_->roots_) tree->addTopLevelItem(ItemOfNode(n, n->item_));
    for (TTreeNode* n : items_->roots_) {
        ItemOfNode(n, n->item_)->setExpanded(n->expanded_);
        n->SortChildren(compare, true);
    }
    if (selected_) tree->setCurrentItem(ItemOfNode(selected_, selected_->item_));
    syncing_ = false;
    return true;
}

bool TTreeView::AlphaSort() {
    if (OnCompare)
        return CustomSort([this](TTreeNode* a, TTreeNode* b) {
            // Stays 0 if the handler leaves it alone, which counts as equal and keeps the two
            // nodes in order.
            int result = 0;
            OnCompare(this, a, b, 0, result);
            return result;
        });
    return CustomSort(
        [](TTreeNode* a, TTreeNode* b) { return base::AnsiCompareText(a->Text(), b->Text()); });
}

void TTreeView::FullExpand() {
    // Loops over a copy, since the expand handlers may change the roots.
    for (TTreeNode* n : std::vector<TTreeNode*>(items_->roots_)) n->Expand(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* n : std::vector<TTreeNode*>(items_->roots_)) n->Collapse(true);
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const {
    return NodeOf(TreeOf(this)->itemAt(x, y));
}

bool TTreeView::WantsKey(WORD key, TShiftState) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

}  // namespace vcl

namespace vcl {
namespace {

// A script's "select": the node of that text, or else the first whose text begins with it
// and a blank (a code before its name), or else with it, clicked.
const bool selectsNodes = RegisterUiControlStep("select", [](TComponent& target, const std::string& text) {
    auto* tree = dynamic_cast<TTreeView*>(&target);
    // Tells the caller that the control is not a tree view, so this step does not apply.
    if (!tree) return false;
    TTreeNode* found = nullptr;
    for (int i = 0; i < tree->Items().Count() && !found; ++i)
        if (tree->Items()[i]->Text() == text) found = tree->Items()[i];
    // The blank comes first so that a code is not taken for a longer one. For "100" among "1001
    // Cash" and "100 Bank", the start "100 " finds "100 Bank"; the bare "100" would have stopped
    // at "1001 Cash".
    for (const std::string& start : {text + " ", text})
        for (int i = 0; i < tree->Items().Count() && !found; ++i)
            if (tree->Items()[i]->Text().rfind(start, 0) == 0) found = tree->Items()[i];
    if (!found) throw base::EConvertError("no node " + text);
    // Goes the user's way, with OnChanging, OnChange and the click. A refusal by OnChanging is not
    // reported to the script.
    tree->SimulateSelect(found);
    return true;
});

}  // namespace
}  // namespace vcl
