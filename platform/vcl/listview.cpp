/*
 * Shows a list of items with sub-items in a Qt tree widget, one top-level row for each item. An
 * item holds its row, and the row holds a pointer back to the item; the item's own fields are the
 * master copy and UpdateItem writes them to the row. The order of the item vector and of the rows
 * must stay the same. While the code itself changes the tree it sets syncing_, so that the Qt
 * signals are not taken for user input; SelectionChanged then compares the selection with the last
 * one known and fires the events.
 */
#include "platform/vcl/listview.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comctrls_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/strings_qt.h"
#include "platform/vcl/uiscript.h"

namespace vcl {

namespace {

// The tree behind a list view, which opens a caption's editor only when the view allows it.
class ListTree : public QTreeWidget {
public:
    std::function<bool()> mayEdit;

protected:
    // Only column 0, the caption, can be edited. Until mayEdit is set, no editor opens at all.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (index.column() != 0 || !mayEdit || !mayEdit()) return false;
        return QTreeWidget::edit(index, trigger, event);
    }
};

QTreeWidget* ListOf(const TListView* view) {
    return static_cast<QTreeWidget*>(view->Widget());
}

QTreeWidgetItem* QtItem(const TListItem* item, void* handle) {
    (void)item;
    return static_cast<QTreeWidgetItem*>(handle);
}

}  // namespace

void TListColumn::SetCaption(const std::string& caption) {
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
    // A linear search by address; -1 means the column is not in the view's list.
    auto& cols = view_->columns_->columns_;
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (cols[i].get() == this) return static_cast<int>(i);
    return -1;
}

TListColumns::~TListColumns() = default;

TListColumn* TListColumns::Add() {
    // The column must be in the list before UpdateColumns runs, since that reads the list afresh.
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
    columns_.erase(columns_.begin() + index);
    view_->UpdateColumns();
}

void TListColumns::Clear() {
    columns_.clear();
    view_->UpdateColumns();
}

// The row does not exist yet: Insert sets item_ afterwards. A change to the sub-items rewrites the
// whole row through UpdateItem, so none may happen before that.
TListItem::TListItem(TListItems* owner) : owner_(owner) {
    auto sub = std::make_unique<TNotifyStrings>();
    sub->Changed = [this] { UpdateItem(); };
    subItems_ = std::move(sub);
}

TListItem::~TListItem() {
    // Deleting a tree row also takes it out of its tree. Clear sets item_ to null first, which
    // makes this a no-op.
    delete QtItem(this, item_);
}

TListView* TListItem::ListView() const {
    return owner_->view_;
}

// Writes every field to the row and needs item_ to be set. syncing_ is a plain flag, not a
// counter: it is false on return, so a call from inside another guarded stretch would end that
// guard early.
void TListItem::UpdateItem() {
    auto* item = QtItem(this, item_);
    TListView* view = ListView();
    view->syncing_ = true;
    item->setText(0, Q(caption_));
    for (int i = 0; i < subItems_->Count(); ++i) item->setText(i + 1, Q(subItems_->Strings(i)));
    // Blanks the cells past the last sub-item, which may still hold text from a removed one. With
    // 2 sub-items, columns 1 and 2 are filled and 3 onwards are cleared.
    for (int i = subItems_->Count() + 1; i < item->columnCount(); ++i) item->setText(i, QString());
    item->setIcon(0, IconOf(view->smallImages_, imageIndex_));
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

void TListItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    UpdateItem();
    // OnChange fires even when the text is the same, and before the sort, so a handler still sees
    // the item at its old index.
    if (ListView()->OnChange) ListView()->OnChange(ListView(), this, ctText);
    if (ListView()->sortType_ == stText || ListView()->sortType_ == stBoth) ListView()->Resort();
}

void TListItem::SetChecked(bool on) {
    // An unchanged state fires no event, so setting the same state again is silent.
    if (on == checked_) return;
    checked_ = on;
    UpdateItem();
    if (ListView()->OnChange) ListView()->OnChange(ListView(), this, ctState);
}

bool TListItem::Selected() const {
    return QtItem(this, item_)->isSelected();
}

// Programmatic selection: it reports through SelectionChanged but, unlike a user's click, does not
// call Click.
void TListItem::SetSelected(bool on) {
    TListView* view = ListView();
    view->syncing_ = true;
    // Without multi-select the old row is cleared first, so that only this one is left selected.
    if (on && !view->multiSelect_) ListOf(view)->clearSelection();
    QtItem(this, item_)->setSelected(on);
    // NoUpdate moves the focus without letting Qt alter the selection just made.
    if (on) ListOf(view)->setCurrentItem(QtItem(this, item_), 0, QItemSelectionModel::NoUpdate);
    view->syncing_ = false;
    view->SelectionChanged();
}

bool TListItem::Focused() const {
    return ListOf(ListView())->currentItem() == QtItem(this, item_);
}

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

// An index equal to Count() appends; anything beyond raises the index error. The new item is not
// sorted in here: that happens when its caption is set.
TListItem* TListItems::Insert(int index) {
    if (index < 0 || index > Count()) IndexError(index);
    auto* item = new TListItem(this);
    auto* qt = new QTreeWidgetItem;
    qt->setFlags(qt->flags() | Qt::ItemIsEditable);
    // The way back from a row to its item, read by ItemOf.
    qt->setData(0, Qt::UserRole + 1, QVariant::fromValue<void*>(item));
    item->item_ = qt;
    items_.insert(items_.begin() + index, item);
    view_->syncing_ = true;
    ListOf(view_)->insertTopLevelItem(index, qt);
    view_->syncing_ = false;
    // Comes after item_ is set and the row is in the tree, as UpdateItem writes to the row and
    // goes by the tree's columns.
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
    // Called while the item is still whole and in the list, so that OnDeletion can read it.
    view_->ItemRemoved(item);
    // The item leaves the vector before it is freed, because SelectionChanged walks the vector and
    // would touch freed memory.
    items_.erase(items_.begin() + index);
    view_->syncing_ = true;
    delete item;
    view_->syncing_ = false;
    view_->SelectionChanged();
}

void TListItems::Clear() {
    if (items_.empty()) return;
    for (TListItem* item : items_) view_->ItemRemoved(item);
    std::vector<TListItem*> gone;
    // Empties the list before anything is freed, so nothing that walks items_ can meet a dying
    // item.
    gone.swap(items_);
    view_->syncing_ = true;
    ListOf(view_)->clear();
    for (TListItem* item : gone) {
        // The tree's clear() has already deleted the rows; without this the item's destructor
        // would delete its row a second time.
        item->item_ = nullptr;
        delete item;
    }
    view_->syncing_ = false;
    view_->SelectionChanged();
}

TListView::TListView(TComponent* owner)
    : TWinControl(owner, NewWidget<ListTree>()),
      columns_(new TListColumns(this)),
      items_(new TListItems(this)) {
    QTreeWidget* list = ListOf(this);
    static_cast<ListTree*>(list)->mayEdit = [this] { return MayEditCaptions(); };
    list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setColumnCount(1);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionsClickable(true);
    Impl().Watch(list->viewport());
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [this] {
        // Only the user's own changes get here. Programmatic ones set syncing_ and call
        // SelectionChanged themselves, without Click.
        if (!syncing_)
            RunInput(this, [this] {
                SelectionChanged();
                Click();
            });
    });
    QObject::connect(
        list, &QTreeWidget::itemChanged, list, [this](QTreeWidgetItem* qt, int column) {
            // The check box and the editable caption are both in column 0, so changes elsewhere
            // are of no interest.
            if (syncing_ || column != 0) return;
            TListItem* item = ItemOf(qt);
            if (!item) return;
            // Qt sends the same signal for a tick and for a new text. Comparing the row with the
            // stored fields tells which one it was.
            if (checkboxes_ && (qt->checkState(0) == Qt::Checked) != item->checked_)
                RunInput(this, [item, qt] { item->SetChecked(qt->checkState(0) == Qt::Checked); });
            const std::string typed = qt->text(0).toStdString();
            if (typed != item->caption_) RunInput(this, [this, item, typed] { CaptionTyped(item, typed); });
        });
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [this](int section) { SimulateColumnClick(section); });
    SetViewStyle(vsIcon);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
}

TListView::~TListView() {
    // Frees the items while the tree and the other members still exist, with the signal handlers
    // silenced. The items are deleted directly, so OnDeletion is not called for them.
    syncing_ = true;
    items_.reset();
}

// Gives null for a null row, so callers can pass on the result of itemAt or currentItem unchecked.
TListItem* TListView::ItemOf(const void* qt) const {
    if (!qt) return nullptr;
    return static_cast<TListItem*>(
        static_cast<const QTreeWidgetItem*>(qt)->data(0, Qt::UserRole + 1).value<void*>());
}

void TListView::CaptionTyped(TListItem* item, const std::string& typed) {
    std::string text = typed;
    if (MayEditCaptions()) OnEdited(this, item, text);
    else text = item->caption_;
    item->SetCaption(text);
}

void TListView::UpdateColumns() {
    QTreeWidget* list = ListOf(this);
    // The tree keeps one column even when none is defined, since the captions need a place.
    int count = std::max(columns_->Count(), 1);
    list->setColumnCount(count);
    QStringList labels;
    for (int i = 0; i < columns_->Count(); ++i) {
        labels << Q(columns_->Items(i)->Caption());
        list->setColumnWidth(i, columns_->Items(i)->Width());
    }
    if (!labels.isEmpty()) list->setHeaderLabels(labels);
    // Each row is rewritten because its alignments and its blank cells depend on the columns.
    for (TListItem* item : items_->items_) item->UpdateItem();
}

void TListView::SetViewStyle(TViewStyle style) {
    viewStyle_ = style;
    // The style decides only whether the header shows: it does in vsReport with column headers
    // switched on.
    ListOf(this)->setHeaderHidden(style != vsReport || !showColumnHeaders_);
}

void TListView::SetShowColumnHeaders(bool on) {
    showColumnHeaders_ = on;
    SetViewStyle(viewStyle_);
}

TListItem* TListView::Selected() const {
    // With several items selected, the first in list order is returned.
    for (TListItem* item : items_->items_)
        if (item->Selected()) return item;
    return nullptr;
}

void TListView::SetSelected(TListItem* item) {
    if (!item) {
        ClearSelection();
        return;
    }
    syncing_ = true;
    // Cleared silently, so that the item's SetSelected makes one comparison for the whole move:
    // going from A to B reports A off, then B on.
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

// Reports differences only. If A and B were selected and now B and C are, A is reported as
// deselected, then C as selected, and B not at all.
void TListView::SelectionChanged() {
    std::vector<TListItem*> now;
    for (TListItem* item : items_->items_)
        if (item->Selected()) now.push_back(item);
    std::vector<TListItem*> before = lastSelection_;
    // Stored before any event fires, so a handler that changes the selection is compared with the
    // new state and nothing is reported twice.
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
    // Forgets the item, as SelectionChanged would otherwise pass a freed pointer to the events. A
    // deleted item is therefore not reported as deselected.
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

// Sorts the items, then rebuilds the rows in the same order. A negative result puts a before b,
// and items that compare equal keep their order. The selected set stays the same, so no selection
// event is fired.
bool TListView::CustomSort(const std::function<int(TListItem*, TListItem*)>& compare) {
    auto& items = items_->items_;
    std::stable_sort(items.begin(), items.end(),
                     [&](TListItem* a, TListItem* b) { return compare(a, b) < 0; });
    QTreeWidget* list = ListOf(this);
    syncing_ = true;
    std::vector<bool> selected;
    // Read after the sort, so that selected[i] belongs to items[i], but before the rows leave the
    // tree, which loses their selection.
    for (TListItem* item : items) selected.push_back(item->Selected());
    // The pointer stays valid: takeTopLevelItem hands a row back without deleting it.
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
            // Starts at 0, so a handler that leaves it alone makes the two items equal.
            int result = 0;
            OnCompare(this, a, b, 0, result);
            return result;
        });
    return CustomSort([](TListItem* a, TListItem* b) {
        return base::AnsiCompareText(a->Caption(), b->Caption());
    });
}

// Searches from start to the end and, with wrap, from the top up to where it began. With 5 items,
// start 3 and not inclusive, it tries 4, then 0, 1, 2, 3, so the start item comes last. Partial
// means the caption begins with the text. A start of -1, not inclusive, covers the whole list.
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

// Takes coordinates of the tree's viewport and gives null where there is no row.
TListItem* TListView::GetItemAt(int x, int y) const {
    return ItemOf(ListOf(this)->itemAt(x, y));
}

TListItem* TListView::TopItem() const {
    return ItemOf(ListOf(this)->itemAt(0, 0));
}

void TListView::SimulateSelect(int index, TShiftState shift) {
    RunInput(this, [&] {
        // Looked up before syncing_ is set: a bad index throws here, and the flag would otherwise
        // stay on and silence the handlers.
        TListItem* item = items_->Item(index);
        QTreeWidget* list = ListOf(this);
        syncing_ = true;
        if (multiSelect_ && shift.Contains(ssCtrl)) {
            QtItem(item, item->item_)->setSelected(!item->Selected());
        } else if (multiSelect_ && shift.Contains(ssShift) && ItemFocused()) {
            // The range runs from the focused item to the clicked one in either direction: focus
            // on 5 and a click on 2 select 2 to 5.
            int from = std::min(ItemFocused()->Index(), index),
                to = std::max(ItemFocused()->Index(), index);
            list->clearSelection();
            for (int i = from; i <= to; ++i)
                QtItem(items_->Item(i), items_->Item(i)->item_)->setSelected(true);
        } else {
            list->clearSelection();
            QtItem(item, item->item_)->setSelected(true);
        }
        // The clicked row takes the focus, so a following shift click counts its range from here.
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
        // The header's own clicks come here too. The tree has one section even without columns, so
        // the range check is needed.
        if (column >= 0 && column < columns_->Count() && OnColumnClick)
            OnColumnClick(this, columns_->Items(column));
    });
}

// Goes through the real editor: selects the item, presses F2, types the text and confirms with
// Return. Gives false when no editor opened, as when captions may not be edited.
bool TListView::SimulateEditCaption(int index, const std::string& text) {
    SimulateSelect(index);
    SimulateKeyDown(VK_F2);
    auto* editor = ListOf(this)->viewport()->findChild<QLineEdit*>();
    if (!editor || !editor->isVisible()) return false;
    // With the old caption selected, the first typed character replaces it.
    editor->selectAll();
    for (QChar ch : Q(text)) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(editor, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
    // The editor hands its text back through a queued call.
    QCoreApplication::processEvents();
    return true;
}

bool TListView::WantsKey(WORD key, TShiftState) const {
    // The arrow keys are claimed by the list, which moves its current row with them.
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

}  // namespace vcl

namespace vcl {
namespace {

// A script's "select": the item whose caption, its blanks aside, is the text, clicked.
const bool selectsItems = RegisterUiControlStep("select", [](TComponent& target, const std::string& text) {
    auto* view = dynamic_cast<TListView*>(&target);
    // Tells the caller that this control is not a list view, whereas a list view without a
    // matching item throws.
    if (!view) return false;
    for (int i = 0; i < view->Items().Count(); ++i)
        if (base::Trim(view->Items()[i]->Caption()) == text) {
            // The first match is taken, so later items with the same caption cannot be reached
            // this way.
            view->SimulateSelect(i);
            return true;
        }
    throw base::EConvertError("no item " + text);
});

}  // namespace
}  // namespace vcl
