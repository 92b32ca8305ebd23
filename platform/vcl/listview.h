#pragma once

// List views: items with columns, icons and check boxes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/imglist.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"  // TSortType

namespace vcl {

class TListView;
class TListColumn : public TPersistent {
public:
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    int Width() const { return width_; }
    void SetWidth(int width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    int Index() const;

private:
    friend class TListColumns;
    explicit TListColumn(TListView* view) : view_(view) {}
    TListView* view_;
    std::string caption_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
};

class TListColumns : public TPersistent {
public:
    ~TListColumns() override;
    TListColumn* Add();
    int Count() const { return static_cast<int>(columns_.size()); }
    TListColumn* Items(int index) const;
    TListColumn* operator[](int index) const { return Items(index); }
    void Delete(int index);
    void Clear();

private:
    friend class TListView;
    friend class TListColumn;
    explicit TListColumns(TListView* view) : view_(view) {}
    TListView* view_;
    std::vector<std::unique_ptr<TListColumn>> columns_;
};

class TListItems;

class TListItem : public TPersistent {
public:
    ~TListItem() override;
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // The texts of the columns after the first.
    TStrings& SubItems() { return *subItems_; }
    bool Checked() const { return checked_; }
    void SetChecked(bool on);
    bool Selected() const;
    void SetSelected(bool on);
    bool Focused() const;
    void SetFocused(bool on);
    void* Data() const { return data_; }
    void SetData(void* data) { data_ = data; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int Index() const;
    TListView* ListView() const;
    void Delete();
    void MakeVisible();

private:
    friend class TListItems;
    friend class TListView;
    explicit TListItem(TListItems* owner);
    void UpdateItem();
    TListItems* owner_;
    std::string caption_;
    std::unique_ptr<TStrings> subItems_;
    bool checked_ = false;
    void* data_ = nullptr;
    int imageIndex_ = -1;
    void* item_ = nullptr;  // the Qt tree item
};

class TListItems : public TPersistent {
public:
    ~TListItems() override;
    TListItem* Add();
    TListItem* Insert(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    int IndexOf(const TListItem* item) const;
    void Delete(int index);
    void Clear();
    void BeginUpdate() {}
    void EndUpdate() {}
    TListView* Owner() const { return view_; }

private:
    friend class TListItem;
    friend class TListView;
    explicit TListItems(TListView* view) : view_(view) {}
    TListView* view_;
    std::vector<TListItem*> items_;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TItemChange { ctText, ctImage, ctState };

using TLVChangeEvent = std::function<void(TObject* sender, TListItem* item, TItemChange change)>;
using TLVSelectItemEvent = std::function<void(TObject* sender, TListItem* item, bool selected)>;
using TLVColumnClickEvent = std::function<void(TObject* sender, TListColumn* column)>;
using TLVCompareEvent = std::function<void(TObject* sender, TListItem* item1, TListItem* item2,
                                           int data, int& compare)>;
using TLVDeletedEvent = std::function<void(TObject* sender, TListItem* item)>;
// The user has typed a new caption: `text` is what the item's caption becomes.
using TLVEditedEvent = std::function<void(TObject* sender, TListItem* item, std::string& text)>;

// A list of items; in vsReport with columns whose first is the caption and the others the
// sub-items. Selection changes, by the user or the program, fire OnSelectItem and OnChange.
// Where the program listens to OnEdited and the list is not read-only, the user edits the
// focused item's caption in place (F2, or a click on the selected item; Enter ends it).
class TListView : public TWinControl {
public:
    explicit TListView(TComponent* owner);
    ~TListView() override;
    TListColumns& Columns() { return *columns_; }
    TListItems& Items() { return *items_; }
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle style);
    // The first selected item, or nullptr.
    TListItem* Selected() const;
    void SetSelected(TListItem* item);
    TListItem* ItemFocused() const;
    void SetItemFocused(TListItem* item);
    int SelCount() const;
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool on);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool on) { rowSelect_ = on; }
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool on) { gridLines_ = on; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on) { hideSelection_ = on; }
    bool ShowColumnHeaders() const { return showColumnHeaders_; }
    void SetShowColumnHeaders(bool on);
    TImageList* SmallImages() const { return smallImages_; }
    void SetSmallImages(TImageList* images);
    TImageList* LargeImages() const { return largeImages_; }
    void SetLargeImages(TImageList* images) { largeImages_ = images; }
    TSortType SortType() const { return sortType_; }
    void SetSortType(TSortType type);
    bool AlphaSort();
    bool CustomSort(const std::function<int(TListItem*, TListItem*)>& compare);
    // The first item from `start` on whose caption is (or with `partial` begins with) the
    // text, case ignored; nullptr when none.
    TListItem* FindCaption(int start, const std::string& text, bool partial, bool inclusive,
                           bool wrap) const;
    TListItem* FindData(int start, const void* data, bool inclusive, bool wrap) const;
    TListItem* GetItemAt(int x, int y) const;
    TListItem* TopItem() const;
    void ClearSelection();
    void SelectAll();

    TLVChangeEvent OnChange;
    TLVSelectItemEvent OnSelectItem;
    TLVColumnClickEvent OnColumnClick;
    TLVCompareEvent OnCompare;
    TLVDeletedEvent OnDeletion;
    TLVEditedEvent OnEdited;

    // The user clicks an item (Ctrl and Shift extend a multi-selection), ticks its box, or
    // clicks a column header.
    void SimulateSelect(int index, TShiftState shift = {});
    void SimulateCheck(int index);
    void SimulateColumnClick(int column);
    // The user selects an item, presses F2, types its new caption over the old and presses
    // Enter; false when no editor opened (a read-only list, or nobody listens to OnEdited).
    bool SimulateEditCaption(int index, const std::string& text);

protected:
    bool WantsKey(WORD key, TShiftState shift) const override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListColumns;
    void UpdateColumns();
    void SelectionChanged();
    void ItemRemoved(TListItem* item);
    TListItem* ItemOf(const void* item) const;
    bool MayEditCaptions() const { return !readOnly_ && OnEdited != nullptr; }
    void CaptionTyped(TListItem* item, const std::string& typed);
    void Resort();
    std::unique_ptr<TListColumns> columns_;
    std::unique_ptr<TListItems> items_;
    TViewStyle viewStyle_ = vsIcon;
    bool multiSelect_ = false, checkboxes_ = false, rowSelect_ = false, gridLines_ = false,
         readOnly_ = false, hideSelection_ = true, showColumnHeaders_ = true;
    TImageList* smallImages_ = nullptr;
    TImageList* largeImages_ = nullptr;
    TSortType sortType_ = stNone;
    std::vector<TListItem*> lastSelection_;
    bool syncing_ = false;
};

}  // namespace vcl
