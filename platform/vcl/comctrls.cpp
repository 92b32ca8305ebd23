/*
 * Builds the paged, tabbed, tree, list, progress, status, tool bar, date, up-down and rich text
 * controls on Qt widgets or on a canvas. The controls keep state in fields and write it to Qt from
 * there; a flag such as updating_ or syncing_ marks that stretch, so that the signals it causes
 * are not taken for the user's. User actions arrive as Qt signals or Simulate calls, run inside
 * RunInput, ask the handler that may refuse them where there is one, and then change the state and
 * fire the events. Tree nodes and list items own a Qt item that carries their address, which leads
 * from a signal back to the object.
 */
#include "platform/vcl/comctrls.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/base/strutils.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/printer.h"
#include "platform/vcl/strings_qt.h"

namespace vcl {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// No list, an index of -1 or one past the end gives an empty icon, so callers pass their image
// index unchecked.
QIcon IconOf(TImageList* images, int index) {
    if (!images || index < 0 || index >= images->Count()) return QIcon();
    return QIcon(QPixmap::fromImage(ImageOf(images->Image(index))));
}

// It does not return, which lets TToolBar::Buttons end with this call instead of a return
// statement.
[[noreturn]] void IndexError(int index) {
    throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// ---- TTabSheet and TPageControl -------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    // A page starts hidden; ShowActive shows it once it is the active page.
    SetVisibleFlag(false);
    Widget()->hide();
}

TTabSheet::~TTabSheet() {
    // When the page control is destroyed first, it has set pageControl_ to nullptr and this step
    // is skipped.
    if (pageControl_) pageControl_->RemovePage(this);
}

// Moves the page between controls. The old control lets go first, because RemovePage clears
// pageControl_ and would wipe out a new value stored before it.
void TTabSheet::SetPageControl(TPageControl* control) {
    if (control == pageControl_) return;
    if (pageControl_) pageControl_->RemovePage(this);
    pageControl_ = control;
    if (control) {
        SetParent(control);
        control->InsertPage(this);
    }
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
    if (!pageControl_) return;
    auto& pages = pageControl_->pages_;
    // The index counts in the list without this page, so the clamp comes after the erase: with 3
    // pages, an index of 5 becomes 2, the last place. The active page stays the same.
    pages.erase(std::find(pages.begin(), pages.end(), this));
    index = std::clamp(index, 0, static_cast<int>(pages.size()));
    pages.insert(pages.begin() + index, this);
    pageControl_->UpdateTabs();
}

void TTabSheet::SetTabVisible(bool on) {
    // The flag is stored before the search below, so FindNextPage passes over this page. When no
    // other tab is visible it returns nullptr and no page is active.
    tabVisible_ = on;
    if (!pageControl_) return;
    if (!on && pageControl_->activePage_ == this)
        pageControl_->SetActivePage(pageControl_->FindNextPage(this, true, true));
    pageControl_->UpdateTabs();
}

// Counts the visible tabs ahead of this page, as the tab bar holds none for a hidden page. With
// pages A, B (hidden) and C, C has PageIndex 2 but TabIndex 1. A hidden page gives -1.
int TTabSheet::TabIndex() const {
    if (!pageControl_ || !tabVisible_) return -1;
    int index = 0;
    for (TTabSheet* p : pageControl_->pages_) {
        if (p == this) return index;
        if (p->tabVisible_) ++index;
    }
    return -1;
}

void TTabSheet::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    if (pageControl_) pageControl_->UpdateTabs();
}

// The tab bar is a child widget that BoundsChanged lays along the top. Qt sends the click signal
// for the user's clicks and not for setCurrentIndex, so a page switched by code does not come back
// as a user's choice.
TPageControl::TPageControl(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    auto* bar = new QTabBar(Widget());
    bar->setDrawBase(true);
    bar->setExpanding(false);
    bar->setFocusPolicy(Qt::NoFocus);
    tabBar_ = bar;
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [this](int index) {
        if (!updating_ && index >= 0) SimulateSelectTab(index);
    });
    bar->show();
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
    // The pages are cut loose because their destructors may run later, when pages_ no longer
    // exists; with pageControl_ still set they would call RemovePage.
    SetDestroying();
    for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount()) IndexError(index);
    return pages_[static_cast<std::size_t>(index)];
}

// The new page becomes active only when none is and its tab is visible. SetActivePage accepts it
// because SetPageControl has stored pageControl_ before this call.
void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    page->SetAlign(alClient);
    UpdateTabs();
    if (!activePage_ && page->tabVisible_) SetActivePage(page);
}

// Finds the successor while the page is still in the list, as FindNextPage starts from its place.
// With pages A, B, C, removing an active B activates C and removing an active C activates A. If
// the search comes round to the page itself, no other tab is visible and no page stays active.
// OnChanging and OnChange do not fire.
void TPageControl::RemovePage(TTabSheet* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    if (activePage_ == page && !ComponentState().Contains(csDestroying)) {
        TTabSheet* next = FindNextPage(page, true, true);
        activePage_ = next == page ? nullptr : next;
    }
    pages_.erase(std::find(pages_.begin(), pages_.end(), page));
    page->pageControl_ = nullptr;
    if (!ComponentState().Contains(csDestroying)) {
        UpdateTabs();
        ShowActive();
    }
}

// Rebuilds the bar from nothing, so that the position of a tab in it equals the page's TabIndex.
// BoundsChanged follows because new texts or icons can change the bar's height and with it the
// area left for the pages.
void TPageControl::UpdateTabs() {
    auto* bar = static_cast<QTabBar*>(tabBar_);
    updating_ = true;
    while (bar->count() > 0) bar->removeTab(0);
    for (TTabSheet* p : pages_)
        if (p->tabVisible_) bar->addTab(IconOf(images_, p->imageIndex_), Q(p->Caption()));
    if (activePage_) bar->setCurrentIndex(activePage_->TabIndex());
    updating_ = false;
    BoundsChanged();
}

// Brings each page's visibility in line with activePage_ and fires OnShow or OnHide just for pages
// whose state changes, in page order. Going from page 2 to page 0 thus fires page 0's OnShow
// before page 2's OnHide.
void TPageControl::ShowActive() {
    for (TTabSheet* p : pages_) {
        bool show = p == activePage_;
        if (show == p->Visible()) continue;
        p->SetVisibleFlag(show);
        p->Widget()->setVisible(show);
        if (show)
            p->Fire(p->OnShow);
        else
            p->Fire(p->OnHide);
    }
    if (activePage_) {
        auto* bar = static_cast<QTabBar*>(tabBar_);
        updating_ = true;
        bar->setCurrentIndex(activePage_->TabIndex());
        updating_ = false;
    }
    AlignControls();
}

// Ignores a page of another control; nullptr hides every page. This is the way for code and fires
// no OnChanging or OnChange, which UserSelects adds for the user.
void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->pageControl_ != this) return;
    if (page == activePage_) return;
    // The focus leaves a page that is put away.
    if (TCustomForm* form = GetParentForm(this);
        form && activePage_ && form->ActiveControl() &&
        activePage_->ContainsControl(form->ActiveControl()))
        if (CanFocus()) SetFocus();
    activePage_ = page;
    ShowActive();
}

int TPageControl::ActivePageIndex() const {
    return activePage_ ? activePage_->PageIndex() : -1;
}

// An index outside the pages, such as -1, leaves no page active.
void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)]
                                                    : nullptr);
}

// Walks the pages in a ring and tests current last, so the only visible page is its own successor.
// With 3 pages, forward from 2 gives (2 + 1) % 3 = 0 and back from 0 gives (0 + 3 - 1) % 3 = 2.
// When current is not in the list, the first page tested is page 0 going forward and the last page
// going back.
TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward,
                                      bool checkTabVisible) const {
    if (pages_.empty()) return nullptr;
    int count = PageCount();
    auto it = std::find(pages_.begin(), pages_.end(), current);
    int start =
        it == pages_.end() ? (goForward ? count - 1 : 0) : static_cast<int>(it - pages_.begin());
    int i = start;
    do {
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* p = pages_[static_cast<std::size_t>(i)];
        if (!checkTabVisible || p->tabVisible_) return p;
    } while (i != start);
    return nullptr;
}

// OnChanging may refuse by clearing allow; OnChange fires when the new page is already shown.
// Returns false for no page, for the active page and for a refusal.
bool TPageControl::UserSelects(TTabSheet* page) {
    if (!page || page == activePage_) return false;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) {
        ShowActive();
        return false;
    }
    SetActivePage(page);
    Fire(OnChange);
    return true;
}

void TPageControl::SelectNextPage(bool goForward) {
    // FindNextPage may give nullptr or the active page itself; UserSelects ignores both.
    RunInput(this, [&] { UserSelects(FindNextPage(activePage_, goForward, true)); });
}

void TPageControl::SimulateSelectTab(int tabIndex) {
    RunInput(this, [&] {
        // The page is looked up by TabIndex because hidden pages make tab and page numbers differ.
        // The loop is left right after UserSelects, whose handlers may have changed pages_.
        for (TTabSheet* p : pages_)
            if (p->TabIndex() == tabIndex) {
                UserSelects(p);
                return;
            }
    });
}

// Leaves a margin of 2 pixels around the children, below the tabs. A client area of 289 by 193
// with a bar 24 high gives (2, 26, 287, 191). The maxima keep right and bottom from passing left
// and top when the control is tiny.
TRect TPageControl::AlignArea() const {
    int top = static_cast<QTabBar*>(tabBar_)->sizeHint().height();
    return Rect(2, top + 2, std::max(ClientWidth() - 2, 2), std::max(ClientHeight() - 2, top + 2));
}

void TPageControl::BoundsChanged() {
    auto* bar = static_cast<QTabBar*>(tabBar_);
    bar->setGeometry(0, 0, Width(), bar->sizeHint().height());
    TWinControl::BoundsChanged();
}

// ---- TTabControl ----------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    auto* bar = new QTabBar(Widget());
    bar->setExpanding(false);
    bar->setFocusPolicy(Qt::NoFocus);
    tabBar_ = bar;
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [this](int index) {
        if (!updating_ && index >= 0) SimulateSelectTab(index);
    });
    bar->show();
    auto tabs = std::make_unique<TNotifyStrings>();
    // A change of the tab texts calls Rebuild, which uses tabBar_; the bar is therefore made
    // before the list.
    tabs->Changed = [this] { Rebuild(); };
    tabs_ = std::move(tabs);
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TTabControl::~TTabControl() = default;

// Refills the bar and then corrects tabIndex_: one past the end becomes the last tab, and -1
// becomes 0 once there is a tab. Deleting the last of 3 tabs while it is selected turns 2 into 1;
// an emptied list gives -1 and the next text added gives 0. OnChange does not fire for such a
// shift.
void TTabControl::Rebuild() {
    auto* bar = static_cast<QTabBar*>(tabBar_);
    updating_ = true;
    while (bar->count() > 0) bar->removeTab(0);
    for (int i = 0; i < tabs_->Count(); ++i) bar->addTab(Q(tabs_->Strings(i)));
    if (tabIndex_ >= tabs_->Count()) tabIndex_ = tabs_->Count() - 1;
    if (tabIndex_ < 0 && tabs_->Count() > 0) tabIndex_ = 0;
    bar->setCurrentIndex(tabIndex_);
    updating_ = false;
    BoundsChanged();
}

// Accepts -1 for no selection, ignores other indexes outside the tabs and fires no event.
void TTabControl::SetTabIndex(int index) {
    if (index < -1 || index >= tabs_->Count()) return;
    tabIndex_ = index;
    updating_ = true;
    static_cast<QTabBar*>(tabBar_)->setCurrentIndex(index);
    updating_ = false;
}

// tabIndex_ still holds the old tab during OnChanging and holds the new one during OnChange.
void TTabControl::SimulateSelectTab(int index) {
    RunInput(this, [&] {
        if (index == tabIndex_ || index < 0 || index >= tabs_->Count()) return;
        bool allow = true;
        if (OnChanging) OnChanging(this, allow);
        if (!allow) {
            SetTabIndex(tabIndex_);
            return;
        }
        SetTabIndex(index);
        Fire(OnChange);
    });
}

TRect TTabControl::AlignArea() const {
    int top = static_cast<QTabBar*>(tabBar_)->sizeHint().height();
    return Rect(2, top + 2, std::max(ClientWidth() - 2, 2), std::max(ClientHeight() - 2, top + 2));
}

void TTabControl::BoundsChanged() {
    auto* bar = static_cast<QTabBar*>(tabBar_);
    bar->setGeometry(0, 0, Width(), bar->sizeHint().height());
    TWinControl::BoundsChanged();
}

// ---- TTreeNode ------------------------------------------------------------------------------

namespace {

QTreeWidget* TreeOf(const TTreeView* view) {
    return static_cast<QTreeWidget*>(view->Widget());
}

QTreeWidgetItem* ItemOfNode(const TTreeNode* node, void* item) {
    (void)node;
    return static_cast<QTreeWidgetItem*>(item);
}

}  // namespace

TTreeNode::TTreeNode(TTreeNodes* owner) : owner_(owner) {}

// The children go first. A Qt item deletes the child items still under it, so deleting this node's
// item earlier would free the children's items twice.
TTreeNode::~TTreeNode() {
    for (TTreeNode* child : children_) delete child;
    delete ItemOfNode(this, item_);
}

TTreeView* TTreeNode::TreeView() const {
    return owner_->view_;
}

// Writes the node's fields to its Qt item. The selected node shows selectedIndex_ if that is 0 or
// more and imageIndex_ otherwise, so a change of selection calls this for the old and the new
// node. hasChildren_ shows the expand sign even before there are children.
void TTreeNode::UpdateItem() {
    auto* item = ItemOfNode(this, item_);
    item->setText(0, Q(text_));
    TTreeView* view = TreeView();
    int image = Selected() && selectedIndex_ >= 0 ? selectedIndex_ : imageIndex_;
    item->setIcon(0, IconOf(view->images_, image));
    item->setChildIndicatorPolicy(hasChildren_ ? QTreeWidgetItem::ShowIndicator
                                               : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TTreeNode::SetText(const std::string& text) {
    // Stored before the Qt item is written: the itemChanged handler compares the two and takes
    // equal texts for the code's own change. With sorting by text on, the node may get another
    // index.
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

// Opens the node if OnExpanding allows it and then fires OnExpanded. A node that is open or whose
// HasChildren() is false fires nothing. syncing_ keeps the tree's itemExpanded signal from
// starting the same path again.
void TTreeNode::Expand(bool recurse) {
    TTreeView* view = TreeView();
    if (!expanded_ && HasChildren()) {
        bool allow = true;
        if (view->OnExpanding) view->OnExpanding(view, this, allow);
        if (allow) {
            expanded_ = true;
            view->syncing_ = true;
            ItemOfNode(this, item_)->setExpanded(true);
            view->syncing_ = false;
            if (view->OnExpanded) view->OnExpanded(view, this);
        }
    }
    // The descent goes on even if this node was open or its handler refused. A copy of the list is
    // walked, so a handler that adds children does not upset the loop.
    if (recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(children_)) child->Expand(true);
}

// The mirror of Expand, with OnCollapsing and OnCollapsed. The node is asked before its children,
// so a recursive call closes from the top down.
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

// Turning it off on a node that is not selected leaves another node's selection alone.
void TTreeNode::SetSelected(bool on) {
    if (on)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

void TTreeNode::MakeVisible() {
    // The ancestors are opened from the nearest upwards through Expand, so their events fire and a
    // handler may keep one closed.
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

int TTreeNode::Index() const {
    // A root has no parent, so its siblings are the owner's roots_.
    const auto& siblings = parent_ ? parent_->children_ : owner_->roots_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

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

// Steps through the tree with each parent before its children. A node without children takes its
// next sibling or, failing that, the next sibling of its nearest ancestor that has one. With roots
// A and D, and B and C under A, the order is A, B, C, D: from C the climb reaches A and finds D.
// The last node gives nullptr.
TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* next = n->GetNextSibling()) return next;
    return nullptr;
}

// The reverse of GetNext: the parent for a first child, otherwise the previous sibling followed
// down through its last children. With roots A and D, and B and C under A, the node before D is C.
// The first root gives nullptr, its parent_.
TTreeNode* TTreeNode::GetPrev() const {
    TTreeNode* prev = GetPrevSibling();
    if (!prev) return parent_;
    while (!prev->children_.empty()) prev = prev->children_.back();
    return prev;
}

// The node is destroyed in this call and must not be used afterwards.
void TTreeNode::Delete() {
    owner_->Delete(this);
}

void TTreeNode::DeleteChildren() {
    while (!children_.empty()) owner_->Delete(children_.back());
}

// Orders children_ and then rebuilds the Qt children to match. compare gives a negative number
// when its first node goes first; nodes that compare equal keep their order. Qt forgets whether an
// item was open when it is taken out of the tree, so this is set again from expanded_.
void TTreeNode::SortChildren(const std::function<int(TTreeNode*, TTreeNode*)>& compare,
                             bool recurse) {
    std::stable_sort(children_.begin(), children_.end(),
                     [&](TTreeNode* a, TTreeNode* b) { return compare(a, b) < 0; });
    owner_->Changed();
    auto* item = ItemOfNode(this, item_);
    QList<QTreeWidgetItem*> taken = item->takeChildren();
    for (TTreeNode* child : children_) item->addChild(ItemOfNode(child, child->item_));
    for (TTreeNode* child : children_) {
        ItemOfNode(child, child->item_)->setExpanded(child->expanded_);
        if (recurse) child->SortChildren(compare, true);
    }
}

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

TTreeNodes::~TTreeNodes() {
    for (TTreeNode* n : roots_) delete n;
}

// The tree itself has no running numbers, so the flat order is built when asked for and kept while
// flatValid_ is set. A loop over Item(i) then walks the tree once, not once for each index.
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

// The Add and Insert methods work out a parent and an index and end here. The node and its Qt item
// go in at the same index, which keeps both trees in one order; a nullptr parent means the top
// level. When the view sorts by text, the node may end up at another index than the one given.
TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, int index, const std::string& text, void* data) {
    auto* node = new TTreeNode(this);
    node->text_ = text;
    node->data_ = data;
    node->parent_ = parent;
    auto& siblings = SiblingsOf(parent);
    siblings.insert(siblings.begin() + index, node);
    auto* item = new QTreeWidgetItem;
    // The Qt item carries the node's address, from which NodeOf finds the node when a signal
    // brings the item.
    item->setData(0, Qt::UserRole + 1, QVariant::fromValue<void*>(node));
    node->item_ = item;
    Changed();
    QTreeWidget* tree = TreeOf(view_);
    if (parent)
        ItemOfNode(parent, parent->item_)->insertChild(index, item);
    else
        tree->insertTopLevelItem(index, item);
    node->UpdateItem();
    if (parent && parent->Count() == 1) parent->UpdateItem();
    if (view_->sortType_ == stText || view_->sortType_ == stBoth) view_->Resort();
    return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
    return AddObject(sibling, text, nullptr);
}

// The node goes behind the last of sibling's siblings, not right behind sibling itself; nullptr
// adds a root.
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

// Puts the node directly before sibling, which moves on by one; without a sibling it goes behind
// the last root.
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
    // This runs while the whole subtree still exists, so OnDeletion handlers can read the nodes
    // and the view can drop its selection. Only then is the node taken from its siblings and
    // deleted with everything under it.
    removed(node);
    auto& siblings = SiblingsOf(node->parent_);
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    TTreeNode* parent = node->parent_;
    delete node;
    Changed();
    if (parent) parent->UpdateItem();
}

// Goes through Delete, so OnDeletion fires for each node; the destructor deletes the roots
// directly and fires nothing.
void TTreeNodes::Clear() {
    while (!roots_.empty()) Delete(roots_.back());
}

// Updates may be nested: painting stops at the first BeginUpdate and resumes at the EndUpdate that
// brings the count back to 0.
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
    // The viewport is the part of a Qt item view that receives the mouse events over the rows.
    Impl().Watch(tree->viewport());
    QObject::connect(
        tree, &QTreeWidget::currentItemChanged, tree, [this](QTreeWidgetItem* current) {
            if (syncing_) return;
            RunInput(this, [&] {
                // Qt has already moved its current item when the signal comes. If OnChanging
                // refuses, it is set back to the item of selected_, with syncing_ on so that this
                // is not taken for another choice.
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
        // Qt has opened the item before the node is asked. If OnExpanding refuses, expanded_ is
        // still false afterwards and the item is closed again. The handler for collapsing below
        // does the same the other way round.
        if (TTreeNode* node = NodeOf(item)) RunInput(this, [node] { node->Expand(false); });
        if (TTreeNode* node = NodeOf(item); node && !node->expanded_) {
            syncing_ = true;
            item->setExpanded(false);
            syncing_ = false;
        }
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [this](QTreeWidgetItem* item) {
        if (syncing_) return;
        if (TTreeNode* node = NodeOf(item)) RunInput(this, [node] { node->Collapse(false); });
        if (TTreeNode* node = NodeOf(item); node && node->expanded_) {
            syncing_ = true;
            item->setExpanded(true);
            syncing_ = false;
        }
    });
    QObject::connect(tree, &QTreeWidget::itemChanged, tree, [this](QTreeWidgetItem* item, int) {
        // The signal comes for every change of an item's data, icons included. A text equal to
        // text_ was written by UpdateItem; a different one is the user's edit. OnEdited runs
        // before the node takes it, so the node still has its old text there.
        if (syncing_) return;
        TTreeNode* node = NodeOf(item);
        if (!node) return;
        std::string text = item->text(0).toStdString();
        if (text == node->text_) return;
        RunInput(this, [&] {
            if (OnEdited) OnEdited(this, node, text);
            node->SetText(text);
        });
    });
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

TTreeView::~TTreeView() {
    // The nodes go before the base class's part of the control. syncing_ stays on, so signals sent
    // while the Qt items are deleted do not reach nodes that are going.
    syncing_ = true;
    selected_ = nullptr;
    items_.reset();
}

// Gives nullptr for no item, as itemAt returns over empty space.
TTreeNode* TTreeView::NodeOf(const void* item) const {
    if (!item) return nullptr;
    return static_cast<TTreeNode*>(
        static_cast<const QTreeWidgetItem*>(item)->data(0, Qt::UserRole + 1).value<void*>());
}

// The user's and the code's choices both come here, so OnChanging can refuse either. Returns false
// for a refusal only; a node that is already selected gives true and fires nothing. selected_
// changes before the two UpdateItem calls because they pick the icon by it.
bool TTreeView::SelectNode(TTreeNode* node) {
    if (node == selected_) return true;
    bool allow = true;
    if (OnChanging) OnChanging(this, node, allow);
    if (!allow) return false;
    TTreeNode* old = selected_;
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
        // Click also follows when the node was selected before, but not after a refusal.
        if (SelectNode(node)) Click();
    });
}

// OnDeletion still finds the node selected; after it the selection is dropped without OnChange.
// Qt's current item is cleared as well, since Qt would otherwise move to a neighbour when the
// current item is deleted.
void TTreeView::NodeRemoved(TTreeNode* node) {
    if (OnDeletion && !ComponentState().Contains(csDestroying)) OnDeletion(this, node);
    if (selected_ == node) {
        selected_ = nullptr;
        syncing_ = true;
        TreeOf(this)->setCurrentItem(nullptr);
        syncing_ = false;
    }
}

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

// Sorts the roots, then each subtree through SortChildren. Taking the top-level items out makes Qt
// forget which are open and which is current, so both are set again from expanded_ and selected_.
// syncing_ covers all of it, so that no handler takes the moves for the user's.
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
    // result starts at 0, so a handler that leaves it alone makes the two nodes equal and they
    // keep their order.
    if (OnCompare)
        return CustomSort([this](TTreeNode* a, TTreeNode* b) {
            int result = 0;
            OnCompare(this, a, b, 0, result);
            return result;
        });
    return CustomSort(
        [](TTreeNode* a, TTreeNode* b) { return base::AnsiCompareText(a->Text(), b->Text()); });
}

void TTreeView::FullExpand() {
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

// ---- TListView ------------------------------------------------------------------------------

namespace {

QTreeWidget* ListOf(const TListView* view) {
    return static_cast<QTreeWidget*>(view->Widget());
}

QTreeWidgetItem* QtItem(const TListItem* item, void* handle) {
    (void)item;
    return static_cast<QTreeWidgetItem*>(handle);
}

}  // namespace

void TListColumn::SetCaption(const std::string& caption) {
    // A column keeps its own values and the view copies them all to Qt, so each setter ends in
    // UpdateColumns.
    caption_ = caption;
    view_->UpdateColumns();
}

void TListColumn::SetWidth(int width) {
    width_ = width;
    view_->UpdateColumns();
}

void TListColumn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    view_->UpdateColumns();
}

int TListColumn::Index() const {
    auto& cols = view_->columns_->columns_;
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (cols[i].get() == this) return static_cast<int>(i);
    return -1;
}

TListColumns::~TListColumns() = default;

TListColumn* TListColumns::Add() {
    columns_.push_back(std::unique_ptr<TListColumn>(new TListColumn(view_)));
    view_->UpdateColumns();
    return columns_.back().get();
}

TListColumn* TListColumns::Items(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return columns_[static_cast<std::size_t>(index)].get();
}

void TListColumns::Delete(int index) {
    if (index < 0 || index >= Count()) IndexError(index);
    // The list owns its columns, so the erase destroys the column object.
    columns_.erase(columns_.begin() + index);
    view_->UpdateColumns();
}

void TListColumns::Clear() {
    columns_.clear();
    view_->UpdateColumns();
}

TListItem::TListItem(TListItems* owner) : owner_(owner) {
    auto sub = std::make_unique<TNotifyStrings>();
    // UpdateItem writes to item_, so sub items may be changed only once TListItems::Insert has set
    // it.
    sub->Changed = [this] { UpdateItem(); };
    subItems_ = std::move(sub);
}

TListItem::~TListItem() {
    // item_ is nullptr when TListItems::Clear has let Qt delete the row; the delete then does
    // nothing.
    delete QtItem(this, item_);
}

TListView* TListItem::ListView() const {
    return owner_->view_;
}

// Writes the whole row, with sub item i in column i + 1: two sub items fill columns 1 and 2, and
// the loop after them blanks what a longer list left in column 3 and beyond. syncing_ keeps the
// itemChanged handler from taking this for a ticked box. The flag is cleared at the end, not
// restored, so a caller that needs it on has to set it again.
void TListItem::UpdateItem() {
    auto* item = QtItem(this, item_);
    TListView* view = ListView();
    view->syncing_ = true;
    item->setText(0, Q(caption_));
    for (int i = 0; i < subItems_->Count(); ++i) item->setText(i + 1, Q(subItems_->Strings(i)));
    for (int i = subItems_->Count() + 1; i < item->columnCount(); ++i) item->setText(i, QString());
    item->setIcon(0, IconOf(view->smallImages_, imageIndex_));
    // Qt draws a box for any valid check state, so without check boxes the role is emptied rather
    // than set to unchecked.
    if (view->checkboxes_)
        item->setCheckState(0, checked_ ? Qt::Checked : Qt::Unchecked);
    else
        item->setData(0, Qt::CheckStateRole, QVariant());
    for (int c = 0; c < view->columns_->Count(); ++c) {
        TAlignment a = view->columns_->Items(c)->Alignment();
        item->setTextAlignment(c, (a == taRightJustify ? Qt::AlignRight
                                   : a == taCenter     ? Qt::AlignHCenter
                                                       : Qt::AlignLeft) |
                                      Qt::AlignVCenter);
    }
    view->syncing_ = false;
}

// OnChange comes before the sort, so its handler still finds the item at its old index.
void TListItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    UpdateItem();
    if (ListView()->OnChange) ListView()->OnChange(ListView(), this, ctText);
    if (ListView()->sortType_ == stText || ListView()->sortType_ == stBoth) ListView()->Resort();
}

void TListItem::SetChecked(bool on) {
    if (on == checked_) return;
    checked_ = on;
    UpdateItem();
    if (ListView()->OnChange) ListView()->OnChange(ListView(), this, ctState);
}

// The Qt item alone holds the selection; this object keeps no copy.
bool TListItem::Selected() const {
    return QtItem(this, item_)->isSelected();
}

// Without multi-select the old selection is cleared first, because setSelected adds to it.
// NoUpdate makes the item current without touching the selection. SelectionChanged at the end
// compares the outcome with the last known selection and fires the events once.
void TListItem::SetSelected(bool on) {
    TListView* view = ListView();
    view->syncing_ = true;
    if (on && !view->multiSelect_) ListOf(view)->clearSelection();
    QtItem(this, item_)->setSelected(on);
    if (on) ListOf(view)->setCurrentItem(QtItem(this, item_), 0, QItemSelectionModel::NoUpdate);
    view->syncing_ = false;
    view->SelectionChanged();
}

bool TListItem::Focused() const {
    return ListOf(ListView())->currentItem() == QtItem(this, item_);
}

// Moves the current row and, through NoUpdate, leaves the selection alone, so no selection event
// is due. Turning it off leaves no row focused, whichever had the focus.
void TListItem::SetFocused(bool on) {
    TListView* view = ListView();
    view->syncing_ = true;
    ListOf(view)->setCurrentItem(on ? QtItem(this, item_) : nullptr, 0,
                                 QItemSelectionModel::NoUpdate);
    view->syncing_ = false;
}

void TListItem::SetImageIndex(int index) {
    imageIndex_ = index;
    UpdateItem();
}

int TListItem::Index() const {
    return owner_->IndexOf(this);
}

// Destroys this item, so nothing of it may be used after the call.
void TListItem::Delete() {
    owner_->Delete(Index());
}

void TListItem::MakeVisible() {
    ListOf(ListView())->scrollToItem(QtItem(this, item_));
}

TListItems::~TListItems() {
    for (TListItem* item : items_) delete item;
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

// An index equal to Count() appends. The item goes in at the same index in items_ and in Qt, its
// address is stored in the row for ItemOf, and item_ is set before UpdateItem writes the texts.
TListItem* TListItems::Insert(int index) {
    if (index < 0 || index > Count()) IndexError(index);
    auto* item = new TListItem(this);
    auto* qt = new QTreeWidgetItem;
    qt->setData(0, Qt::UserRole + 1, QVariant::fromValue<void*>(item));
    item->item_ = qt;
    items_.insert(items_.begin() + index, item);
    view_->syncing_ = true;
    ListOf(view_)->insertTopLevelItem(index, qt);
    view_->syncing_ = false;
    item->UpdateItem();
    return item;
}

TListItem* TListItems::Item(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return items_[static_cast<std::size_t>(index)];
}

int TListItems::IndexOf(const TListItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TListItems::Delete(int index) {
    TListItem* item = Item(index);
    // The view drops the item from lastSelection_ and fires OnDeletion while the item is still
    // whole. SelectionChanged below then has nothing to say about it, but reports a row that Qt
    // may have selected in its place.
    view_->ItemRemoved(item);
    items_.erase(items_.begin() + index);
    view_->syncing_ = true;
    delete item;
    view_->syncing_ = false;
    view_->SelectionChanged();
}

void TListItems::Clear() {
    if (items_.empty()) return;
    for (TListItem* item : items_) view_->ItemRemoved(item);
    // The items are moved aside, so items_ is empty while Qt removes the rows. Qt's clear deletes
    // the rows itself; item_ is therefore set to nullptr, or each item's destructor would delete
    // its row a second time.
    std::vector<TListItem*> gone;
    gone.swap(items_);
    view_->syncing_ = true;
    ListOf(view_)->clear();
    for (TListItem* item : gone) {
        item->item_ = nullptr;
        delete item;
    }
    view_->syncing_ = false;
    view_->SelectionChanged();
}

TListView::TListView(TComponent* owner)
    : TWinControl(owner, NewWidget<QTreeWidget>()),
      columns_(new TListColumns(this)),
      items_(new TListItems(this)) {
    QTreeWidget* list = ListOf(this);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setColumnCount(1);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionsClickable(true);
    Impl().Watch(list->viewport());
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [this] {
        if (!syncing_)
            RunInput(this, [this] {
                SelectionChanged();
                Click();
            });
    });
    QObject::connect(
        list, &QTreeWidget::itemChanged, list, [this](QTreeWidgetItem* qt, int column) {
            // The check box sits in column 0. Comparing it with checked_ tells a tick from other
            // changes of the row's data; SetChecked then stores the new state and fires OnChange.
            if (syncing_ || column != 0) return;
            TListItem* item = ItemOf(qt);
            if (item && checkboxes_ && (qt->checkState(0) == Qt::Checked) != item->checked_)
                RunInput(this, [item, qt] { item->SetChecked(qt->checkState(0) == Qt::Checked); });
        });
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [this](int section) { SimulateColumnClick(section); });
    SetViewStyle(vsIcon);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
}

TListView::~TListView() {
    // The items go first and with syncing_ on, so the selection handler does not read items that
    // are being deleted.
    syncing_ = true;
    items_.reset();
}

TListItem* TListView::ItemOf(const void* qt) const {
    if (!qt) return nullptr;
    return static_cast<TListItem*>(
        static_cast<const QTreeWidgetItem*>(qt)->data(0, Qt::UserRole + 1).value<void*>());
}

// Qt keeps one column even when none is defined, because column 0 carries the captions. The rows
// are written again too, as the alignment of a cell comes from its column.
void TListView::UpdateColumns() {
    QTreeWidget* list = ListOf(this);
    int count = std::max(columns_->Count(), 1);
    list->setColumnCount(count);
    QStringList labels;
    for (int i = 0; i < columns_->Count(); ++i) {
        labels << Q(columns_->Items(i)->Caption());
        list->setColumnWidth(i, columns_->Items(i)->Width());
    }
    if (!labels.isEmpty()) list->setHeaderLabels(labels);
    for (TListItem* item : items_->items_) item->UpdateItem();
}

// The header shows in report style while showColumnHeaders_ is on; SetShowColumnHeaders calls this
// with the current style to apply its flag.
void TListView::SetViewStyle(TViewStyle style) {
    viewStyle_ = style;
    ListOf(this)->setHeaderHidden(style != vsReport || !showColumnHeaders_);
}

void TListView::SetShowColumnHeaders(bool on) {
    showColumnHeaders_ = on;
    SetViewStyle(viewStyle_);
}

TListItem* TListView::Selected() const {
    for (TListItem* item : items_->items_)
        if (item->Selected()) return item;
    return nullptr;
}

void TListView::SetSelected(TListItem* item) {
    if (!item) {
        ClearSelection();
        return;
    }
    // The item becomes the only one selected, even with multi-select. The clearing stays silent;
    // item->SetSelected ends in SelectionChanged, which reports old and new together.
    syncing_ = true;
    ListOf(this)->clearSelection();
    syncing_ = false;
    item->SetSelected(true);
}

TListItem* TListView::ItemFocused() const {
    return ItemOf(ListOf(this)->currentItem());
}

void TListView::SetItemFocused(TListItem* item) {
    if (item)
        item->SetFocused(true);
    else {
        syncing_ = true;
        ListOf(this)->setCurrentItem(nullptr);
        syncing_ = false;
    }
}

int TListView::SelCount() const {
    int n = 0;
    for (TListItem* item : items_->items_)
        if (item->Selected()) ++n;
    return n;
}

void TListView::SetMultiSelect(bool on) {
    multiSelect_ = on;
    ListOf(this)->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                      : QAbstractItemView::SingleSelection);
}

void TListView::SetCheckboxes(bool on) {
    checkboxes_ = on;
    for (TListItem* item : items_->items_) item->UpdateItem();
}

void TListView::SetSmallImages(TImageList* images) {
    smallImages_ = images;
    for (TListItem* item : items_->items_) item->UpdateItem();
}

// Finds what changed by comparing Qt's selection with lastSelection_. Going from A, B to B, C
// reports A as deselected, then C as selected, and nothing for B. lastSelection_ is updated before
// the handlers run, so a handler that changes the selection starts from the current state and no
// change is told twice.
void TListView::SelectionChanged() {
    std::vector<TListItem*> now;
    for (TListItem* item : items_->items_)
        if (item->Selected()) now.push_back(item);
    std::vector<TListItem*> before = lastSelection_;
    lastSelection_ = now;
    for (TListItem* item : before)
        if (std::find(now.begin(), now.end(), item) == now.end()) {
            if (OnChange) OnChange(this, item, ctState);
            if (OnSelectItem) OnSelectItem(this, item, false);
        }
    for (TListItem* item : now)
        if (std::find(before.begin(), before.end(), item) == before.end()) {
            if (OnChange) OnChange(this, item, ctState);
            if (OnSelectItem) OnSelectItem(this, item, true);
        }
}

void TListView::ItemRemoved(TListItem* item) {
    // A destroyed item must not stay in this list, or the next SelectionChanged would hand it to a
    // handler.
    lastSelection_.erase(std::remove(lastSelection_.begin(), lastSelection_.end(), item),
                         lastSelection_.end());
    if (OnDeletion && !ComponentState().Contains(csDestroying)) OnDeletion(this, item);
}

void TListView::ClearSelection() {
    syncing_ = true;
    ListOf(this)->clearSelection();
    syncing_ = false;
    SelectionChanged();
}

void TListView::SelectAll() {
    if (!multiSelect_) return;
    syncing_ = true;
    ListOf(this)->selectAll();
    syncing_ = false;
    SelectionChanged();
}

void TListView::SetSortType(TSortType type) {
    sortType_ = type;
    Resort();
}

void TListView::Resort() {
    if (sortType_ == stText || sortType_ == stBoth) AlphaSort();
}

// Qt drops a row's selection when the row is taken out, so it is read before and set again after.
// It is read when items is already sorted, so entry i of selected belongs to the item now at i.
// NoUpdate puts the current row back without touching the restored selection.
bool TListView::CustomSort(const std::function<int(TListItem*, TListItem*)>& compare) {
    auto& items = items_->items_;
    std::stable_sort(items.begin(), items.end(),
                     [&](TListItem* a, TListItem* b) { return compare(a, b) < 0; });
    QTreeWidget* list = ListOf(this);
    syncing_ = true;
    std::vector<bool> selected;
    for (TListItem* item : items) selected.push_back(item->Selected());
    QTreeWidgetItem* current = list->currentItem();
    while (list->topLevelItemCount() > 0) list->takeTopLevelItem(0);
    for (TListItem* item : items) list->addTopLevelItem(QtItem(item, item->item_));
    for (std::size_t i = 0; i < items.size(); ++i)
        QtItem(items[i], items[i]->item_)->setSelected(selected[i]);
    if (current) list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    syncing_ = false;
    return true;
}

bool TListView::AlphaSort() {
    if (OnCompare)
        return CustomSort([this](TListItem* a, TListItem* b) {
            int result = 0;
            OnCompare(this, a, b, 0, result);
            return result;
        });
    return CustomSort([](TListItem* a, TListItem* b) {
        return base::AnsiCompareText(a->Caption(), b->Caption());
    });
}

// Searches from start to the end and, with wrap, goes on from the beginning. For 5 items, start 2
// and wrap the order is 3, 4, 0, 1, 2, so the start item comes last; with inclusive it is 2, 3, 4,
// 0, 1. A start of -1 without inclusive begins at 0. With partial, the caption need only begin
// with the text.
TListItem* TListView::FindCaption(int start, const std::string& text, bool partial, bool inclusive,
                                  bool wrap) const {
    int count = items_->Count();
    if (count == 0) return nullptr;
    auto matches = [&](TListItem* item) {
        const std::string& c = item->Caption();
        return partial ? base::StartsText(text, c) : base::SameText(c, text);
    };
    int first = inclusive ? start : start + 1;
    for (int i = std::max(first, 0); i < count; ++i)
        if (matches(items_->Item(i))) return items_->Item(i);
    if (wrap)
        for (int i = 0; i < std::min(first, count); ++i)
            if (matches(items_->Item(i))) return items_->Item(i);
    return nullptr;
}

// Searches in the same order as FindCaption and compares the pointers themselves, not what they
// point to.
TListItem* TListView::FindData(int start, const void* data, bool inclusive, bool wrap) const {
    int count = items_->Count();
    int first = inclusive ? start : start + 1;
    for (int i = std::max(first, 0); i < count; ++i)
        if (items_->Item(i)->Data() == data) return items_->Item(i);
    if (wrap)
        for (int i = 0; i < std::min(first, count); ++i)
            if (items_->Item(i)->Data() == data) return items_->Item(i);
    return nullptr;
}

TListItem* TListView::GetItemAt(int x, int y) const {
    return ItemOf(ListOf(this)->itemAt(x, y));
}

TListItem* TListView::TopItem() const {
    return ItemOf(ListOf(this)->itemAt(0, 0));
}

// Acts as a click on the row. With multi-select, Ctrl toggles it and Shift selects the range from
// the focused row in either direction: with row 4 focused and index 1, rows 1 to 4 are selected.
// Otherwise the row is selected alone. The focus moves last, because the range is measured from
// where it was.
void TListView::SimulateSelect(int index, TShiftState shift) {
    RunInput(this, [&] {
        TListItem* item = items_->Item(index);
        QTreeWidget* list = ListOf(this);
        syncing_ = true;
        if (multiSelect_ && shift.Contains(ssCtrl)) {
            QtItem(item, item->item_)->setSelected(!item->Selected());
        } else if (multiSelect_ && shift.Contains(ssShift) && ItemFocused()) {
            int from = std::min(ItemFocused()->Index(), index),
                to = std::max(ItemFocused()->Index(), index);
            list->clearSelection();
            for (int i = from; i <= to; ++i)
                QtItem(items_->Item(i), items_->Item(i)->item_)->setSelected(true);
        } else {
            list->clearSelection();
            QtItem(item, item->item_)->setSelected(true);
        }
        list->setCurrentItem(QtItem(item, item->item_), 0, QItemSelectionModel::NoUpdate);
        syncing_ = false;
        SelectionChanged();
        Click();
    });
}

void TListView::SimulateCheck(int index) {
    RunInput(this, [&] {
        TListItem* item = items_->Item(index);
        item->SetChecked(!item->Checked());
    });
}

void TListView::SimulateColumnClick(int column) {
    RunInput(this, [&] {
        // Qt shows one column even when none is defined, so a click may name a column the list
        // does not have.
        if (column >= 0 && column < columns_->Count() && OnColumnClick)
            OnColumnClick(this, columns_->Items(column));
    });
}

bool TListView::WantsKey(WORD key, TShiftState) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// ---- TProgressBar ---------------------------------------------------------------------------

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner, NewWidget<QProgressBar>()) {
    static_cast<QProgressBar*>(Widget())->setTextVisible(false);
    Apply();
    SetBounds(0, 0, 150, 16);
}

// The range goes first, as Qt ignores a value outside it. A max_ below min_ shrinks the range to
// min_ alone.
void TProgressBar::Apply() {
    auto* bar = static_cast<QProgressBar*>(Widget());
    bar->setRange(min_, std::max(max_, min_));
    bar->setValue(position_);
}

void TProgressBar::SetMin(int v) {
    min_ = v;
    position_ = std::max(position_, min_);
    Apply();
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    position_ = std::min(position_, max_);
    Apply();
}

void TProgressBar::SetPosition(int v) {
    position_ = std::clamp(v, min_, std::max(max_, min_));
    Apply();
}

void TProgressBar::StepIt() {
    // Stepping past the end starts again from Min, as the window system's bar does.
    int next = position_ + step_;
    // In 0 to 100, a step of 10 from 95 gives 105, which becomes 0 + 5 - 1 = 4. The - 1 counts Min
    // as a position of its own, so 101 lands on 0.
    if (next > max_) next = min_ + (next - max_) - 1;
    SetPosition(next);
}

// Unlike StepIt this stops at the ends, because SetPosition clamps.
void TProgressBar::StepBy(int delta) {
    SetPosition(position_ + delta);
}

void TProgressBar::SetOrientation(TProgressBarOrientation o) {
    orientation_ = o;
    static_cast<QProgressBar*>(Widget())->setOrientation(o == pbVertical ? Qt::Vertical
                                                                         : Qt::Horizontal);
}

// ---- TStatusBar -----------------------------------------------------------------------------

void TStatusPanel::SetText(const std::string& text) {
    // A change repaints the whole bar, which an unchanged text does not need.
    if (text == text_) return;
    text_ = text;
    bar_->Invalidate();
}

void TStatusPanel::SetWidth(int width) {
    width_ = width;
    bar_->Invalidate();
}

void TStatusPanel::SetStyle(TStatusPanelStyle style) {
    style_ = style;
    bar_->Invalidate();
}

void TStatusPanel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    bar_->Invalidate();
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel) {
    bevel_ = bevel;
    bar_->Invalidate();
}

int TStatusPanel::Index() const {
    auto& panels = bar_->Panels().panels_;
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (panels[i].get() == this) return static_cast<int>(i);
    return -1;
}

TStatusPanel* TStatusPanels::Add() {
    panels_.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(bar_)));
    bar_->Invalidate();
    return panels_.back().get();
}

TStatusPanel* TStatusPanels::Items(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return panels_[static_cast<std::size_t>(index)].get();
}

void TStatusPanels::Delete(int index) {
    if (index < 0 || index >= Count()) IndexError(index);
    panels_.erase(panels_.begin() + index);
    bar_->Invalidate();
}

void TStatusPanels::Clear() {
    panels_.clear();
    bar_->Invalidate();
}

TStatusBar::TStatusBar(TComponent* owner)
    : TCustomControl(owner), panels_(new TStatusPanels(this)) {
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool on) {
    simplePanel_ = on;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& text) {
    simpleText_ = text;
    Invalidate();
}

// The last panel takes the width that is left, whatever its own is. With 200 pixels and widths 50,
// 80 and any third, the panels span x from 1 to 49, 51 to 129 and 131 to 199. An unknown index
// gives an empty rectangle.
TRect TStatusBar::PanelRect(int index) const {
    int left = 0;
    for (int i = 0; i < panels_->Count(); ++i) {
        int width = i == panels_->Count() - 1 ? std::max(ClientWidth() - left, 0)
                                              : panels_->Items(i)->Width();
        if (i == index) return Rect(left + 1, 2, left + width - 1, ClientHeight() - 1);
        left += width;
    }
    return Rect(0, 0, 0, 0);
}

void TStatusBar::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetColor(Color());
    c.Brush().SetStyle(bsSolid);
    c.FillRect(ClientRect());
    c.Font().Assign(Font());
    // Without panels the bar shows the simple text even if simplePanel_ is off.
    if (simplePanel_ || panels_->Count() == 0) {
        c.Brush().SetStyle(bsClear);
        TRect r = Rect(3, 0, ClientWidth(), ClientHeight());
        std::string text = simpleText_;
        DrawText(c, text, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        return;
    }
    for (int i = 0; i < panels_->Count(); ++i) {
        TStatusPanel* panel = panels_->Items(i);
        TRect r = PanelRect(i);
        if (panel->Bevel() != pbNone) {
            TRect frame = r;
            // Raised and lowered frames differ in which of the two colours comes first. The brush
            // is made solid again because the text of the panel before may have left it clear.
            bool raised = panel->Bevel() == pbRaised;
            c.Brush().SetStyle(bsSolid);
            Frame3D(c, frame, raised ? clBtnHighlight : clBtnShadow,
                    raised ? clBtnShadow : clBtnHighlight, 1);
        }
        TRect inner = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        // The frame is already drawn when the handler paints the inside; the panel's own text is
        // left out.
        if (panel->Style() == psOwnerDraw) {
            if (OnDrawPanel) OnDrawPanel(this, panel, inner);
            continue;
        }
        c.Brush().SetStyle(bsClear);
        TRect textRect = Rect(inner.Left + 2, inner.Top, inner.Right - 2, inner.Bottom);
        unsigned align = panel->Alignment() == taCenter         ? DT_CENTER
                         : panel->Alignment() == taRightJustify ? DT_RIGHT
                                                                : DT_LEFT;
        std::string text = panel->Text();
        DrawText(c, text, textRect, DT_SINGLELINE | DT_VCENTER | align);
    }
}

// ---- TToolButton and TToolBar ---------------------------------------------------------------

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner, NewWidget<QToolButton>()) {
    auto* button = static_cast<QToolButton*>(Widget());
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    QObject::connect(button, &QToolButton::clicked, button, [this] { Click(); });
    SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() {
    if (menuItem_) menuItem_->RemoveFreeNotification(this);
}

TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(Parent());
}

// Writes all of the button's state to Qt. setCheckable comes before setChecked, which has no
// effect on a button that is not checkable. Writing down_ again also matters because Qt toggles a
// checkable button by itself on a click. A separator gets no text and no icon and cannot be
// pressed; images and captions depend on the tool bar, if there is one.
void TToolButton::Refresh() {
    auto* button = static_cast<QToolButton*>(Widget());
    TToolBar* bar = ToolBar();
    bool separator = style_ == tbsSeparator || style_ == tbsDivider;
    button->setEnabled(Enabled() && !separator);
    button->setAutoRaise(true);
    button->setCheckable(style_ == tbsCheck);
    button->setChecked(down_);
    button->setText(separator ? QString() : Q(StripHotkey(Caption())));
    button->setIcon(separator ? QIcon() : IconOf(bar ? bar->images_ : nullptr, imageIndex_));
    button->setToolButtonStyle(bar && bar->showCaptions_ ? Qt::ToolButtonTextUnderIcon
                                                         : Qt::ToolButtonIconOnly);
    if (bar && bar->images_)
        button->setIconSize(QSize(bar->images_->Width(), bar->images_->Height()));
}

void TToolButton::SetStyle(TToolButtonStyle style) {
    style_ = style;
    Refresh();
    if (ToolBar()) ToolBar()->ArrangeButtons();
}

void TToolButton::SetDown(bool down) {
    if (down == down_) return;
    down_ = down;
    // Pressing one button of a group releases the others that are down; the group is made up of
    // the grouped check buttons on the same parent. Their down_ is set directly, since a release
    // has nothing to pass on.
    if (down && grouped_ && style_ == tbsCheck && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TToolButton*>(Parent()->Controls(i));
                b && b != this && b->grouped_ && b->style_ == tbsCheck && b->down_) {
                b->down_ = false;
                b->Refresh();
            }
    Refresh();
}

void TToolButton::SetImageIndex(int index) {
    imageIndex_ = index;
    Refresh();
}

// Copies the item's caption, hint, enabled state and image at the time of the call; a negative
// image index keeps the button's own image. The free notification lets the button forget the item
// when it is destroyed.
void TToolButton::SetMenuItem(TMenuItem* item) {
    if (menuItem_) menuItem_->RemoveFreeNotification(this);
    menuItem_ = item;
    if (item) {
        item->FreeNotification(this);
        SetCaption(item->Caption());
        SetHint(item->Hint());
        SetEnabled(item->Enabled());
        if (item->ImageIndex() >= 0) SetImageIndex(item->ImageIndex());
    }
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == menuItem_) menuItem_ = nullptr;
    if (operation == opRemove && component == dropdownMenu_) dropdownMenu_ = nullptr;
}

void TToolButton::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    Refresh();
    if (ToolBar()) ToolBar()->ArrangeButtons();
}

void TToolButton::EnabledChanged() {
    Refresh();
}

// The state changes before the handler runs, so OnClick sees the new down_. A grouped button that
// is down stays down unless allowAllUp_ is set; Refresh then undoes the toggle Qt made by itself.
// The menu item is clicked only when there is no OnClick, and a drop-down menu opens last, at the
// button's lower left corner.
void TToolButton::Click() {
    RunInput(this, [this] {
        if (style_ == tbsSeparator || style_ == tbsDivider) return;
        if (style_ == tbsCheck) {
            if (!down_)
                SetDown(true);
            else if (!grouped_ || allowAllUp_)
                SetDown(false);
            else
                Refresh();
        }
        if (OnClick)
            OnClick(this);
        else if (menuItem_)
            menuItem_->Click();
        if (style_ == tbsDropDown && dropdownMenu_) {
            TPoint p = ClientToScreen(Point(0, Height()));
            dropdownMenu_->Popup(p.X, p.Y);
        }
    });
}

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

void TToolBar::SetButtonWidth(int width) {
    buttonWidth_ = width;
    ArrangeButtons();
}

void TToolBar::SetButtonHeight(int height) {
    buttonHeight_ = height;
    ArrangeButtons();
}

void TToolBar::SetShowCaptions(bool on) {
    showCaptions_ = on;
    ArrangeButtons();
}

void TToolBar::SetFlat(bool on) {
    flat_ = on;
    ArrangeButtons();
}

void TToolBar::SetImages(TImageList* images) {
    // The old list is unhooked and the new one hooked up, so that Notification can clear images_
    // when the list in use is destroyed. ArrangeButtons also gives the buttons their new images.
    if (images_) images_->RemoveFreeNotification(this);
    images_ = images;
    if (images) images->FreeNotification(this);
    ArrangeButtons();
}

void TToolBar::SetWrapable(bool on) {
    wrapable_ = on;
    ArrangeButtons();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == images_) images_ = nullptr;
}

int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
    return n;
}

// The index counts tool buttons and passes over other controls on the bar. An index that no button
// reaches, a negative one included, ends in IndexError.
TToolButton* TToolBar::Buttons(int index) const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && n++ == index) return b;
    IndexError(index);
}

// Lays the visible controls out from left to right and refreshes the tool buttons on the way.
// arranging_ turns away calls that come back here while the controls are being moved. Separators
// are 8 wide, and a new row starts buttonHeight_ further down whatever stands in the row above.
void TToolBar::ArrangeButtons() {
    if (arranging_) return;
    arranging_ = true;
    int x = 0, y = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        auto* button = dynamic_cast<TToolButton*>(c);
        if (button) button->Refresh();
        int w =
            button ? (button->style_ == tbsSeparator || button->style_ == tbsDivider ? 8
                                                                                     : buttonWidth_)
                   : c->Width();
        int h = button ? buttonHeight_ : c->Height();
        // With buttons 23 wide and 60 pixels of room, the third would end at 46 + 23 = 69 and
        // starts a new row. x > 0 keeps a control wider than the bar from leaving an empty row
        // above it.
        if (wrapable_ && x > 0 && x + w > ClientWidth()) {
            x = 0;
            y += buttonHeight_;
        }
        c->SetBounds(x, y, w, h);
        x += w;
        // A button with wrap_ is the last of its row, whether or not the bar is wrapable_.
        if (button && button->wrap_) {
            x = 0;
            y += buttonHeight_;
        }
    }
    arranging_ = false;
}

void TToolBar::ControlsChanged() {
    ArrangeButtons();
}

void TToolBar::BoundsChanged() {
    TWinControl::BoundsChanged();
    ArrangeButtons();
}

// ---- TDateTimePicker ------------------------------------------------------------------------

namespace {

const QDate epoch(1899, 12, 30);

// A date is a number of days from epoch with the time of day as its fraction. 2.25 gives
// 1900-01-01, two days on, and 0.25 * 86400000 ms, which is 06:00. FromQDateTime turns that back
// into 2.25.
QDateTime ToQDateTime(double value) {
    double days = std::floor(value);
    double fraction = value - days;
    QDate date = epoch.addDays(static_cast<qint64>(days));
    int ms = static_cast<int>(std::llround(fraction * 86400000.0));
    return QDateTime(date, QTime(0, 0).addMSecs(ms));
}

double FromQDateTime(const QDateTime& dt) {
    double days = static_cast<double>(epoch.daysTo(dt.date()));
    return days + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

std::string DateText(double value) {
    return ToQDateTime(value).date().toString("yyyy-MM-dd").toStdString();
}

}  // namespace

TDateTimePicker::TDateTimePicker(TComponent* owner)
    : TWinControl(owner, NewWidget<QDateTimeEdit>()) {
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    edit->setCalendarPopup(true);
    edit->setDisplayFormat("yyyy-MM-dd");
    value_ = FromQDateTime(QDateTime::currentDateTime());
    Apply(value_);
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [this](const QDateTime& dt) {
        if (syncing_) return;
        double v = FromQDateTime(dt);
        // The date field shows no time, so the day comes from the field and the time of day from
        // value_.
        if (kind_ == dtkDate) v = std::floor(v) + (value_ - std::floor(value_));
        RunInput(this, [&] {
            value_ = v;
            Fire(OnChange);
        });
    });
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 186, 21);
}

// syncing_ keeps the field's change signal from being taken for the user's, so a value set by code
// fires no OnChange.
void TDateTimePicker::Apply(double value) {
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    syncing_ = true;
    edit->setDateTime(ToQDateTime(value));
    syncing_ = false;
}

double TDateTimePicker::Date() const {
    return std::floor(value_);
}

// Takes the whole day of date and keeps the time of day: with value_ 45000.75, SetDate(45010.2)
// gives 45010.75. A limit of 0 means none. Limits are compared by whole days, so the limit's own
// day passes at any time, and an error leaves value_ unchanged.
void TDateTimePicker::SetDate(double date) {
    double day = std::floor(date);
    if (minDate_ != 0 && day < std::floor(minDate_))
        throw EDateTimeError("Date exceeds minimum of " + DateText(minDate_));
    if (maxDate_ != 0 && day > std::floor(maxDate_))
        throw EDateTimeError("Date exceeds maximum of " + DateText(maxDate_));
    value_ = day + (value_ - std::floor(value_));
    Apply(value_);
}

double TDateTimePicker::Time() const {
    return value_ - std::floor(value_);
}

// Uses the fraction alone: SetTime(1.5) turns 45010.75 into 45010.5.
void TDateTimePicker::SetTime(double time) {
    value_ = std::floor(value_) + (time - std::floor(time));
    Apply(value_);
}

double TDateTimePicker::DateTime() const {
    return value_;
}

void TDateTimePicker::SetDateTime(double value) {
    // The date goes first because it is the step that can raise; the time is then still untouched.
    SetDate(value);
    SetTime(value);
}

// 0 lifts the limit, and a minimum after the maximum raises before anything changes. Qt moves its
// own date when the new minimum passes it, which syncing_ hides from the change handler; SetDate
// then brings value_ along.
void TDateTimePicker::SetMinDate(double date) {
    if (maxDate_ != 0 && date != 0 && date > maxDate_)
        throw EDateTimeError("Date exceeds maximum of " + DateText(maxDate_));
    minDate_ = date;
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    syncing_ = true;
    if (date != 0)
        edit->setMinimumDate(ToQDateTime(date).date());
    else
        edit->clearMinimumDate();
    syncing_ = false;
    if (date != 0 && Date() < std::floor(date)) SetDate(date);
}

// The counterpart of SetMinDate: a maximum before the minimum raises, and a later date is pulled
// back to the new limit.
void TDateTimePicker::SetMaxDate(double date) {
    if (minDate_ != 0 && date != 0 && date < minDate_)
        throw EDateTimeError("Date exceeds minimum of " + DateText(minDate_));
    maxDate_ = date;
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    syncing_ = true;
    if (date != 0)
        edit->setMaximumDate(ToQDateTime(date).date());
    else
        edit->clearMaximumDate();
    syncing_ = false;
    if (date != 0 && Date() > std::floor(date)) SetDate(date);
}

// The format decides what the user can edit: the day, or hours to seconds, for which there is no
// calendar to open. value_ keeps both its day and its time in either kind.
void TDateTimePicker::SetKind(TDateTimeKind kind) {
    kind_ = kind;
    auto* edit = static_cast<QDateTimeEdit*>(Widget());
    edit->setCalendarPopup(kind == dtkDate);
    edit->setDisplayFormat(kind == dtkDate
                               ? (dateFormat_ == dfLong ? "yyyy'年'M'月'd'日'" : "yyyy-MM-dd")
                               : "H:mm:ss");
}

void TDateTimePicker::SetDateFormat(TDTDateFormat format) {
    dateFormat_ = format;
    // While the picker shows a time, the new date format is just stored and shows once the kind is
    // dtkDate again.
    SetKind(kind_);
}

void TDateTimePicker::SimulatePick(double date) {
    RunInput(this, [&] {
        double day = std::floor(date);
        // A pick outside the limits is dropped here, where SetDate would raise.
        if ((minDate_ != 0 && day < std::floor(minDate_)) ||
            (maxDate_ != 0 && day > std::floor(maxDate_)))
            return;
        if (day == Date()) return;
        SetDate(day);
        Fire(OnChange);
    });
}

// ---- TUpDown --------------------------------------------------------------------------------

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(Widget());
    auto* down = new QToolButton(Widget());
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    QObject::connect(up, &QToolButton::clicked, up, [this] { ClickButton(btNext); });
    QObject::connect(down, &QToolButton::clicked, down, [this] { ClickButton(btPrev); });
    SetBounds(0, 0, 15, 25);
}

// Places the buttons beside the control: in the same parent first, as positions count from there,
// then at its top and with its height. For a control at left 100 and 50 wide, udRight gives left
// 150; otherwise a width of 15 gives 100 - 15 = 85. The control then shows the position at once.
void TUpDown::SetAssociate(TWinControl* control) {
    if (associate_) associate_->RemoveFreeNotification(this);
    associate_ = control;
    if (!control) return;
    control->FreeNotification(this);
    if (control->Parent()) SetParent(control->Parent());
    int left =
        alignButton_ == udRight ? control->Left() + control->Width() : control->Left() - Width();
    SetBounds(left, control->Top(), Width(), control->Height());
    ShowPosition();
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == associate_) associate_ = nullptr;
}

void TUpDown::SetPosition(int v) {
    // std::clamp needs its lower bound first, so a minimum above the maximum is swapped for the
    // call.
    position_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    ShowPosition();
}

// Commas go in from the right, so the places still to come stay valid: 1234567 becomes 1234,567
// and then 1,234,567. The sign is added last; counted as a digit it would turn -123 into -,123.
void TUpDown::ShowPosition() {
    if (!associate_) return;
    std::string text = std::to_string(std::abs(position_));
    if (thousands_)
        for (int i = static_cast<int>(text.size()) - 3; i > 0; i -= 3)
            text.insert(static_cast<std::size_t>(i), ",");
    if (position_ < 0) text = "-" + text;
    associate_->SetText(text);
}

// OnChanging can stop the step before it is worked out. With 0 to 10, an increment of 3 and
// position 9, next is 12, which becomes 0 with wrap_ and 10 without. OnClick fires when the
// position and the associate's text are up to date.
void TUpDown::ClickButton(TUDBtnType button) {
    RunInput(this, [&] {
        bool allow = true;
        if (OnChanging) OnChanging(this, allow);
        if (!allow) return;
        int next = position_ + (button == btNext ? increment_ : -increment_);
        if (next > max_) next = wrap_ ? min_ : max_;
        if (next < min_) next = wrap_ ? max_ : min_;
        SetPosition(next);
        if (OnClick) OnClick(this, button);
    });
}

// ---- TRichEdit ------------------------------------------------------------------------------

TRichEdit::TRichEdit(TComponent* owner) : TWinControl(owner, NewWidget<QTextEdit>()) {
    auto* edit = static_cast<QTextEdit*>(Widget());
    edit->setAcceptRichText(false);
    lines_ = NewDocumentLines(edit->document());
    Impl().Watch(edit->viewport());
    // Qt sends textChanged for text set by code as well as for typing, so OnChange fires for both.
    QObject::connect(edit, &QTextEdit::textChanged, edit, [this] {
        if (OnChange) RunInput(this, [this] { OnChange(this); });
    });
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
}

TRichEdit::~TRichEdit() = default;

std::string TRichEdit::GetText() const {
    return CrLfText(static_cast<QTextEdit*>(Widget())->toPlainText().toStdString());
}

void TRichEdit::SetTextValue(const std::string& text) {
    static_cast<QTextEdit*>(Widget())->setPlainText(Q(DocumentText(text)));
}

bool TRichEdit::ReadOnly() const {
    return static_cast<QTextEdit*>(Widget())->isReadOnly();
}

void TRichEdit::SetReadOnly(bool on) {
    static_cast<QTextEdit*>(Widget())->setReadOnly(on);
}

void TRichEdit::SetWordWrap(bool on) {
    wordWrap_ = on;
    static_cast<QTextEdit*>(Widget())->setLineWrapMode(on ? QTextEdit::WidgetWidth
                                                          : QTextEdit::NoWrap);
}

void TRichEdit::SetScrollBars(TScrollStyle style) {
    // A bar the style names appears when the text needs it; the other stays hidden, though the
    // text can still scroll that way.
    scrollBars_ = style;
    auto* edit = static_cast<QTextEdit*>(Widget());
    edit->setHorizontalScrollBarPolicy(
        style == ssHorizontal || style == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(
        style == ssVertical || style == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Positions are those of the Qt document, in UTF-16 units with one for a line break, not byte
// offsets into a std::string.
int TRichEdit::SelStart() const {
    return static_cast<QTextEdit*>(Widget())->textCursor().selectionStart();
}

void TRichEdit::SetSelStart(int start) {
    auto* edit = static_cast<QTextEdit*>(Widget());
    QTextCursor cursor = edit->textCursor();
    // Without KeepAnchor the anchor moves along, so an existing selection ends and SelLength
    // becomes 0.
    cursor.setPosition(start);
    edit->setTextCursor(cursor);
}

int TRichEdit::SelLength() const {
    QTextCursor cursor = static_cast<QTextEdit*>(Widget())->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TRichEdit::SetSelLength(int length) {
    auto* edit = static_cast<QTextEdit*>(Widget());
    QTextCursor cursor = edit->textCursor();
    // The first move drops the selection at its start; the second stretches a new one from there,
    // so the old length plays no part.
    cursor.setPosition(cursor.selectionStart());
    cursor.setPosition(cursor.position() + length, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

std::string TRichEdit::SelText() const {
    return static_cast<QTextEdit*>(Widget())->textCursor().selectedText().toStdString();
}

void TRichEdit::SelectAll() {
    static_cast<QTextEdit*>(Widget())->selectAll();
}

void TRichEdit::Print(const std::string& caption) {
    TPrinter& printer = Printer();
    printer.SetTitle(caption);
    printer.BeginDoc();
    // An error on any page aborts the print job and goes on to the caller, so EndDoc is reached on
    // success only.
    try {
        TCanvas& c = printer.Canvas();
        c.Font().Assign(Font());
        int width = printer.PageWidth(), height = printer.PageHeight();
        int lineHeight = c.TextHeight("Wg");
        int y = 0;
        auto out = [&](const std::string& piece) {
            // On a page 100 high with lines of 30, lines go to 0, 30 and 60; the next would end at
            // 120 and starts a new page. y > 0 lets a line be drawn at the top even if the page is
            // lower than the line.
            if (y > 0 && y + lineHeight > height) {
                printer.NewPage();
                y = 0;
            }
            c.TextOut(0, y, piece);
            y += lineHeight;
        };
        for (int i = 0; i < lines_->Count(); ++i) {
            // A line longer than the page is cut before the character that would pass it.
            QString rest = Q(lines_->Strings(i));
            // The body runs at least once, so an empty line still takes up its height. A text that
            // is not empty gives up at least one character per round, so the loop ends even on a
            // page narrower than a character.
            do {
                int n = static_cast<int>(rest.size());
                while (n > 1 && c.TextWidth(rest.left(n).toStdString()) > width) --n;
                out(rest.left(n).toStdString());
                rest = rest.mid(n);
            } while (!rest.isEmpty());
        }
    } catch (...) {
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}

bool TRichEdit::WantsKey(WORD key, TShiftState) const {
    return key == VK_RETURN || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

}  // namespace vcl
