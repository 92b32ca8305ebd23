#pragma once

// The common controls: page and tab controls, trees, list views, progress bars, status bars,
// tool bars, date pickers, up-down buttons and the rich edit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/canvas.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

class TMenuItem;
class TPopupMenu;
class TTreeView;
class TListView;

using TTabChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;

// ---- Page control ---------------------------------------------------------------------------

class TPageControl;

// A page of a page control; its Caption is the tab's text.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* control);
    int PageIndex() const;
    void SetPageIndex(int index);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool on);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    // The index of the sheet's tab among the visible tabs, or -1.
    int TabIndex() const;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void SetTextValue(const std::string& text) override;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    int imageIndex_ = -1;
};

// Tabbed pages. The user's choice of a tab asks OnChanging, then fires OnChange; setting
// ActivePage from the program fires neither.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    void SelectNextPage(bool goForward);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images) { images_ = images; }
    // The user clicks the tab with that index among the visible tabs.
    void SimulateSelectTab(int tabIndex);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    TRect AlignArea() const override;
    void BoundsChanged() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void UpdateTabs();
    void ShowActive();
    bool UserSelects(TTabSheet* page);
    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
    TImageList* images_ = nullptr;
    QWidget* tabBar_;
    bool updating_ = false;
};

// Tabs over one client area; the program shows what belongs to TabIndex.
class TTabControl : public TWinControl {
public:
    explicit TTabControl(TComponent* owner);
    ~TTabControl() override;
    TStrings& Tabs() { return *tabs_; }
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index);
    void SimulateSelectTab(int index);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    TRect AlignArea() const override;
    void BoundsChanged() override;

private:
    void Rebuild();
    std::unique_ptr<TStrings> tabs_;
    int tabIndex_ = -1;
    QWidget* tabBar_;
    bool updating_ = false;
};

// ---- Tree view ------------------------------------------------------------------------------

class TTreeNodes;

class TTreeNode : public TPersistent {
public:
    ~TTreeNode() override;
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    void* Data() const { return data_; }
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
    bool Focused() const { return Selected(); }
    void MakeVisible();

    TTreeNode* Parent() const { return parent_; }
    int Level() const;
    int Count() const { return static_cast<int>(children_.size()); }
    TTreeNode* Item(int index) const;
    TTreeNode* operator[](int index) const { return Item(index); }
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
    explicit TTreeNode(TTreeNodes* owner);
    void SortChildren(const std::function<int(TTreeNode*, TTreeNode*)>& compare, bool recurse);
    void UpdateItem();

    TTreeNodes* owner_;
    TTreeNode* parent_ = nullptr;
    std::vector<TTreeNode*> children_;
    std::string text_;
    void* data_ = nullptr;
    int imageIndex_ = -1, selectedIndex_ = -1, stateIndex_ = -1, overlayIndex_ = -1;
    bool expanded_ = false;
    bool hasChildren_ = false;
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
    std::vector<TTreeNode*>& SiblingsOf(TTreeNode* parent) {
        return parent ? parent->children_ : roots_;
    }
    // Every node depth first, kept until the tree's shape changes.
    const std::vector<TTreeNode*>& Flat() const;
    void Changed() { flatValid_ = false; }
    TTreeView* view_;
    std::vector<TTreeNode*> roots_;
    mutable std::vector<TTreeNode*> flat_;
    mutable bool flatValid_ = false;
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
    TTreeNode* selected_ = nullptr;
    TImageList* images_ = nullptr;
    TImageList* stateImages_ = nullptr;
    bool readOnly_ = false, hideSelection_ = true, showLines_ = true, showRoot_ = true,
         showButtons_ = true;
    TSortType sortType_ = stNone;
    bool syncing_ = false;
};

// ---- List view ------------------------------------------------------------------------------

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

// A list of items; in vsReport with columns whose first is the caption and the others the
// sub-items. Selection changes, by the user or the program, fire OnSelectItem and OnChange.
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

    // The user clicks an item (Ctrl and Shift extend a multi-selection), ticks its box, or
    // clicks a column header.
    void SimulateSelect(int index, TShiftState shift = {});
    void SimulateCheck(int index);
    void SimulateColumnClick(int column);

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

// ---- Progress bar ---------------------------------------------------------------------------

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);
    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    int Step() const { return step_; }
    void SetStep(int v) { step_ = v; }
    void StepIt();
    void StepBy(int delta);
    TProgressBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TProgressBarOrientation o);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool on) { smooth_ = on; }

private:
    void Apply();
    int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
    TProgressBarOrientation orientation_ = pbHorizontal;
    bool smooth_ = false;
};

// ---- Status bar -----------------------------------------------------------------------------

class TStatusBar;
enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusPanel : public TPersistent {
public:
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    int Width() const { return width_; }
    void SetWidth(int width);
    TStatusPanelStyle Style() const { return style_; }
    void SetStyle(TStatusPanelStyle style);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel bevel);
    int Index() const;

private:
    friend class TStatusPanels;
    explicit TStatusPanel(TStatusBar* bar) : bar_(bar) {}
    TStatusBar* bar_;
    std::string text_;
    int width_ = 50;
    TStatusPanelStyle style_ = psText;
    TAlignment alignment_ = taLeftJustify;
    TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusPanels : public TPersistent {
public:
    TStatusPanel* Add();
    int Count() const { return static_cast<int>(panels_.size()); }
    TStatusPanel* Items(int index) const;
    TStatusPanel* operator[](int index) const { return Items(index); }
    void Delete(int index);
    void Clear();

private:
    friend class TStatusBar;
    friend class TStatusPanel;
    explicit TStatusPanels(TStatusBar* bar) : bar_(bar) {}
    TStatusBar* bar_;
    std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

using TDrawPanelEvent =
    std::function<void(TStatusBar* statusBar, TStatusPanel* panel, const TRect& rect)>;

// A bar of panels at the bottom of a form; an owner-drawn panel is drawn by OnDrawPanel on
// the bar's Canvas. The last panel takes the rest of the bar.
class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;
    TStatusPanels& Panels() { return *panels_; }
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool on);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& text);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool on) { sizeGrip_ = on; }
    // Where a panel lies on the bar.
    TRect PanelRect(int index) const;

    TDrawPanelEvent OnDrawPanel;

protected:
    void Paint() override;

private:
    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    std::string simpleText_;
    bool sizeGrip_ = true;
};

// ---- Tool bar -------------------------------------------------------------------------------

class TToolBar;
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* owner);
    ~TToolButton() override;
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle style);
    bool Down() const { return down_; }
    void SetDown(bool down);
    bool Grouped() const { return grouped_; }
    void SetGrouped(bool on) { grouped_ = on; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool on) { allowAllUp_ = on; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    // A button for a menu item takes its caption, hint and enabling, and clicks it.
    TMenuItem* MenuItem() const { return menuItem_; }
    void SetMenuItem(TMenuItem* item);
    TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
    void SetDropdownMenu(TPopupMenu* menu) { dropdownMenu_ = menu; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    TToolBar* ToolBar() const;
    void Click() override;

protected:
    void SetTextValue(const std::string& text) override;
    void EnabledChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TToolBar;
    void Refresh();
    TToolButtonStyle style_ = tbsButton;
    bool down_ = false, grouped_ = false, allowAllUp_ = false, wrap_ = false;
    int imageIndex_ = -1;
    TMenuItem* menuItem_ = nullptr;
    TPopupMenu* dropdownMenu_ = nullptr;
};

// A bar that lines up its tool buttons (and other controls) from left to right.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* owner);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int width);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int height);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool on);
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    bool Wrapable() const { return wrapable_; }
    void SetWrapable(bool on);
    int ButtonCount() const;
    TToolButton* Buttons(int index) const;
    // Places the controls again one after another.
    void ArrangeButtons();

protected:
    void ControlsChanged() override;
    void BoundsChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TToolButton;
    int buttonWidth_ = 23, buttonHeight_ = 22;
    bool showCaptions_ = false, flat_ = false, wrapable_ = true;
    TImageList* images_ = nullptr;
    bool arranging_ = false;
};

// ---- Date picker and up-down ----------------------------------------------------------------

// A date outside a picker's MinDate or MaxDate.
class EDateTimeError : public base::Exception {
    using Exception::Exception;
};

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };

// Picks a date (or a time). Dates are TDateTime values, days since 1899-12-30. The user's
// change fires OnChange; setting Date from the program does not.
class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* owner);
    double Date() const;
    // Raises EDateTimeError for a date before MinDate or after MaxDate (0 means no limit).
    void SetDate(double date);
    double Time() const;
    void SetTime(double time);
    double DateTime() const;
    void SetDateTime(double value);
    double MinDate() const { return minDate_; }
    void SetMinDate(double date);
    double MaxDate() const { return maxDate_; }
    void SetMaxDate(double date);
    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind kind);
    TDTDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat format);
    bool ShowCheckbox() const { return showCheckbox_; }
    void SetShowCheckbox(bool on) { showCheckbox_ = on; }
    bool Checked() const { return checked_; }
    void SetChecked(bool on) { checked_ = on; }
    // The user picks a date in the drop-down calendar.
    void SimulatePick(double date);

    TNotifyEvent OnChange;

private:
    void Apply(double value);
    double value_;
    double minDate_ = 0, maxDate_ = 0;
    TDateTimeKind kind_ = dtkDate;
    TDTDateFormat dateFormat_ = dfShort;
    bool showCheckbox_ = false, checked_ = true;
    bool syncing_ = false;
};

enum TUDBtnType { btNext, btPrev };
enum TUDOrientation { udHorizontal, udVertical };
enum TUDAlignButton { udLeft, udRight };

using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;

// Two arrow buttons that step Position between Min and Max and show it in the associated
// control.
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* owner);
    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* control);
    int Min() const { return min_; }
    void SetMin(int v) { min_ = v; }
    int Max() const { return max_; }
    void SetMax(int v) { max_ = v; }
    int Position() const { return position_; }
    void SetPosition(int v);
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    bool Thousands() const { return thousands_; }
    void SetThousands(bool on) { thousands_ = on; }
    TUDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TUDOrientation o) { orientation_ = o; }
    TUDAlignButton AlignButton() const { return alignButton_; }
    void SetAlignButton(TUDAlignButton a) { alignButton_ = a; }
    // The user presses an arrow: OnChanging may refuse, then Position moves and OnClick.
    void ClickButton(TUDBtnType button);

    TUDClickEvent OnClick;
    TTabChangingEvent OnChanging;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void ShowPosition();
    TWinControl* associate_ = nullptr;
    int min_ = 0, max_ = 100, position_ = 0, increment_ = 1;
    bool wrap_ = false, thousands_ = true;
    TUDOrientation orientation_ = udVertical;
    TUDAlignButton alignButton_ = udRight;
};

// ---- Rich edit ------------------------------------------------------------------------------

// A memo for longer texts, usually read-only, that can print its text.
class TRichEdit : public TWinControl {
public:
    explicit TRichEdit(TComponent* owner);
    ~TRichEdit() override;
    TStrings& Lines() { return *lines_; }
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool on) { plainText_ = on; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    std::string SelText() const;
    void SelectAll();
    void Clear() { SetText(""); }
    // Prints the lines on Printer() as a document with that title, in the edit's font,
    // long lines wrapped to the page width and a new page where one is full.
    void Print(const std::string& caption);

    TNotifyEvent OnChange;

protected:
    std::string GetText() const override;
    void SetTextValue(const std::string& text) override;
    bool WantsKey(WORD key, TShiftState shift) const override;

private:
    std::unique_ptr<TStrings> lines_;
    bool plainText_ = false, wordWrap_ = true;
    TScrollStyle scrollBars_ = ssBoth;
};

}  // namespace vcl
