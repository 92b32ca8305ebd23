/*
 * Builds a dialog in code, with a grid of conditions on the left and two lists of columns, hidden
 * and shown, on the right. SetRows and Rows carry conditions into and out of the grid, while the
 * move buttons, double clicks and drags rearrange the lists. OK and Cancel set just the modal
 * result, so whoever opened the dialog has to read the grid and lists afterwards. Loading or
 * deleting a scheme differs: it calls the filter at once, whether or not the dialog is later
 * cancelled.
 */
#include "common/controls/formpfilter.h"

#include <cctype>

#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// Within this many pixels of a list's top or bottom edge a drag scrolls it.
constexpr int DragScrollMargin = 15;

// The index advances only past entries that stay, because a deletion brings the next entry down to
// the same index. With A, B, C and the first two selected, A goes at 0, B is then at 0 and goes
// too, and C stays, which ends the loop.
void MoveEntries(vcl::TListBox& from, vcl::TListBox& to, bool all) {
    vcl::TStrings& source = from.Items();
    for (int i = 0; i < source.Count();) {
        if (all || from.Selected(i)) {
            to.Items().Add(source[i]);
            source.Delete(i);
        } else {
            ++i;
        }
    }
}

}  // namespace

// Creates parents before children, since each SetParent reads a pointer set earlier, and attaches
// the handlers once the controls exist. Every control is owned by the form, which frees it. The
// lists start empty and the move buttons are not adjusted here, so call EnableMoveButtons after
// filling the lists.
TFormPFilter::TFormPFilter(vcl::TComponent* owner, TTHFilter& filter)
    : vcl::TForm(owner), filter_(filter) {
    SetName("FormPFilter");
    SetCaption("筛选");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(604);
    SetClientHeight(290);
    SetKeyPreview(false);

    GroupBoxTJSR = new vcl::TGroupBox(this);
    GroupBoxTJSR->SetName("GroupBoxTJSR");
    GroupBoxTJSR->SetParent(this);
    GroupBoxTJSR->SetCaption(" 筛选条件(&F) ");
    GroupBoxTJSR->SetBounds(8, 6, 316, 240);

    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    NClear = new vcl::TMenuItem(this);
    NClear->SetName("NClear");
    NClear->SetCaption("全部清除(&R)");
    NClear->SetShortCut(vcl::ShortCut('R', {vcl::ssCtrl}));
    NClose = new vcl::TMenuItem(this);
    NClose->SetName("NClose");
    NClose->SetCaption("关闭(&C)");
    PopupMenu1->Items()->Add(NClear);
    PopupMenu1->Items()->Add(NClose);

    THStringGridFilter = new TTHStringGrid(this);
    THStringGridFilter->SetName("THStringGridFilter");
    THStringGridFilter->SetParent(GroupBoxTJSR);
    THStringGridFilter->SetBounds(8, 20, 300, 212);
    THStringGridFilter->SetPopupMenu(PopupMenu1);
    THStringGridFilter->SetColCount(5);
    THStringGridFilter->SetRowCount(2);
    struct Column {
        const char* name;
        const char* caption;
        int width;
        vcl::TAlignment alignment;
    };
    // The order must match the ColItem to ColAO enum, because the loop uses the array index as the
    // grid column and the handlers address cells through the enum. A new column also needs the
    // loop bound and SetColCount changed.
    const Column columns[] = {{"Item", "选项", 88, vcl::taLeftJustify},
                              {"LowArea", "下限值(等值)", 74, vcl::taLeftJustify},
                              {"UpArea", "上限值", 71, vcl::taLeftJustify},
                              {"isLike", "模糊;查找", 30, vcl::taCenter},
                              {"AO", "关系", 31, vcl::taCenter}};
    for (int i = 0; i < 5; ++i) {
        TGridCol* col = THStringGridFilter->GridCols().Items(i);
        col->SetColName(columns[i].name);
        col->SetCaption(columns[i].caption);
        col->SetAlignment(columns[i].alignment);
        col->SetWidth(columns[i].width);
        THStringGridFilter->SetColWidths(i, columns[i].width);
    }
    // Rows() returns this cell as the condition's Item, so the user must not be able to type over
    // it.
    THStringGridFilter->GridCols().Items(ColItem)->SetReadOnly(true);
    // Two lines of the header's captions ("模糊;查找") need more than the 30 pixels of the
    // smaller system font the dialog was drawn for.
    THStringGridFilter->SetHeaderHeight(36);
    THStringGridFilter->SetRowsHeight(RowHeight);

    GroupBoxXSXX = new vcl::TGroupBox(this);
    GroupBoxXSXX->SetName("GroupBoxXSXX");
    GroupBoxXSXX->SetParent(this);
    GroupBoxXSXX->SetBounds(332, 6, 264, 240);

    // Takes the member pointer by reference so that the new control is stored in the form.
    // GroupBoxXSXX must already exist.
    auto label = [this](vcl::TLabel*& l, const char* name, const char* caption, int left, int top) {
        l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(GroupBoxXSXX);
        l->SetCaption(caption);
        l->SetLeft(left);
        l->SetTop(top);
    };
    // At 100 pixels wide the lists span 8 to 108 and 156 to 256. The move buttons between them
    // span 116 to 148, which leaves gaps of 8 pixels on both sides.
    auto list = [this](vcl::TListBox*& l, const char* name, int left) {
        l = new vcl::TListBox(this);
        l->SetName(name);
        l->SetParent(GroupBoxXSXX);
        l->SetMultiSelect(true);
        l->SetBounds(left, 34, 100, 150);
    };
    label(LabelNoSelected, "LabelNoSelected", "不显示(&U)", 8, 16);
    list(ListBoxNoSelected, "ListBoxNoSelected", 8);
    label(LabelSelected, "LabelSelected", "显示项(&S)", 156, 16);
    list(ListBoxSelected, "ListBoxSelected", 156);
    LabelNoSelected->SetFocusControl(ListBoxNoSelected);
    LabelSelected->SetFocusControl(ListBoxSelected);
    SpeedButtonSelectAll = MakeMoveButton("SpeedButtonSelectAll", ">>", 46);
    SpeedButtonSelectOne = MakeMoveButton("SpeedButtonSelectOne", ">", 78);
    SpeedButtonUnSelectOne = MakeMoveButton("SpeedButtonUnSelectOne", "<", 110);
    SpeedButtonUnSelectAll = MakeMoveButton("SpeedButtonUnSelectAll", "<<", 142);

    label(LabelGSM, "LabelGSM", "格式名", 8, 194);
    ComboBoxGSM = new vcl::TComboBox(this);
    ComboBoxGSM->SetName("ComboBoxGSM");
    ComboBoxGSM->SetParent(GroupBoxXSXX);
    ComboBoxGSM->SetBounds(56, 190, 200, 22);
    ComboBoxGSM->SetHint("Ctrl + Del 删除当前格式");
    ComboBoxGSM->SetShowHint(true);
    CheckBoxSave = new vcl::TCheckBox(this);
    CheckBoxSave->SetName("CheckBoxSave");
    CheckBoxSave->SetParent(GroupBoxXSXX);
    CheckBoxSave->SetCaption("确定后保存");
    CheckBoxSave->SetBounds(56, 214, 120, 20);

    auto button = [this](vcl::TBitBtn*& b, const char* name, const char* caption, int left) {
        b = vcl::NewButton<vcl::TBitBtn>(this, this, name, caption, left, 256, 80, 26);
    };
    button(BitBtnOK, "BitBtnOK", "确定(&O)", 340);
    button(BitBtnCancel, "BitBtnCancel", "取消(&C)", 428);
    button(BitBtnHelp, "BitBtnHelp", "帮助(&H)", 516);
    BitBtnOK->SetDefault(true);
    BitBtnCancel->SetCancel(true);
    // Cancel closes the dialog through its modal result alone. OK gets none here, because
    // BitBtnOKClick must first decide whether the dialog may close.
    BitBtnCancel->SetModalResult(vcl::mrCancel);

    PanelHint = new vcl::TPanel(this);
    PanelHint->SetName("PanelHint");
    PanelHint->SetParent(this);
    PanelHint->SetCaption("");
    PanelHint->SetColor(vcl::clYellow);
    PanelHint->SetBounds(360, 70, 210, 110);
    LabelHint = new vcl::TLabel(this);
    LabelHint->SetName("LabelHint");
    LabelHint->SetParent(PanelHint);
    LabelHint->SetCaption("至少需要一个显示项，\r\n\r\n按确定后重新选择。");
    LabelHint->SetBounds(14, 12, 180, 54);
    ButtonHide = new vcl::TButton(this);
    ButtonHide->SetName("ButtonHide");
    ButtonHide->SetParent(PanelHint);
    ButtonHide->SetCaption("确定");
    ButtonHide->SetBounds(66, 74, 76, 24);
    PanelHint->Hide();

    LggExchanger1 = new TLggExchanger(this);
    LggExchanger1->SetName("LggExchanger1");

    BitBtnOK->OnClick = [this](vcl::TObject* s) { BitBtnOKClick(s); };
    ButtonHide->OnClick = [this](vcl::TObject* s) { ButtonHideClick(s); };
    BitBtnHelp->OnClick = [this](vcl::TObject* s) { BitBtnHelpClick(s); };
    // One handler serves all four buttons and tells them apart by the sender.
    for (vcl::TSpeedButton* b : {SpeedButtonSelectAll, SpeedButtonSelectOne, SpeedButtonUnSelectOne,
                                 SpeedButtonUnSelectAll})
        b->OnClick = [this](vcl::TObject* s) { SpeedButtonUnSelectOneClick(s); };
    // A click in this list matches none of the handler's button cases, so it just refreshes the
    // enabled state of the buttons.
    ListBoxNoSelected->OnClick = [this](vcl::TObject* s) { SpeedButtonUnSelectOneClick(s); };
    ListBoxNoSelected->OnDblClick = [this](vcl::TObject* s) { ListBoxNoSelectedDblClick(s); };
    ListBoxSelected->OnDblClick = [this](vcl::TObject* s) { ListBoxNoSelectedDblClick(s); };
    // Automatic drag mode lets the user reorder the shown columns with the mouse; the hidden list
    // has no such order to set.
    ListBoxSelected->SetDragMode(vcl::dmAutomatic);
    ListBoxSelected->OnDragOver = [this](vcl::TObject* s, vcl::TObject* source, int x, int y,
                                         vcl::TDragState state, bool& accept) {
        ListBoxSelectedDragOver(s, source, x, y, state, accept);
    };
    ListBoxSelected->OnDragDrop = [this](vcl::TObject* s, vcl::TObject* source, int x, int y) {
        ListBoxSelectedDragDrop(s, source, x, y);
    };
    THStringGridFilter->OnDblClick = [this](vcl::TObject* s) { THStringGridFilterDblClick(s); };
    THStringGridFilter->OnEdited = [this](vcl::TObject* s) { THStringGridFilterEdited(s); };
    THStringGridFilter->OnKeyPress = [this](vcl::TObject* s, char& key) {
        THStringGridFilterKeyPress(s, key);
    };
    // Key preview is off, so the form does not see its controls' keys first. Each control in the
    // list below therefore gets its own copy of this handler, which is what makes Escape work from
    // it.
    auto keyDown = [this](vcl::TObject* s, vcl::WORD& key, vcl::TShiftState shift) {
        THStringGridFilterKeyDown(s, key, shift);
    };
    for (vcl::TWinControl* c : std::initializer_list<vcl::TWinControl*>{
             THStringGridFilter, BitBtnOK, BitBtnCancel, BitBtnHelp, ListBoxNoSelected,
             ListBoxSelected, ComboBoxGSM})
        c->OnKeyDown = keyDown;
    NClear->OnClick = [this](vcl::TObject* s) { NClearClick(s); };
    NClose->OnClick = [this](vcl::TObject*) { SetModalResult(vcl::mrCancel); };
    ComboBoxGSM->OnChange = [this](vcl::TObject* s) { ComboBoxGSMChange(s); };
    DoCreate();
}

// Leaves OnClick unset; the constructor attaches it later. The tops passed in are 32 apart and the
// buttons 24 high, so 8 pixels separate them.
vcl::TSpeedButton* TFormPFilter::MakeMoveButton(const char* name, const char* caption, int top) {
    auto* b = new vcl::TSpeedButton(this);
    b->SetName(name);
    b->SetParent(GroupBoxXSXX);
    b->SetCaption(caption);
    b->SetBounds(116, top, 32, 24);
    return b;
}

// Row 0 is the header, so conditions start at row 1. The values are given in the field order of
// TFilterCondition, and a change to that order must be repeated here. After SetRows with an empty
// vector the result is still one row, blank except for "AND".
std::vector<TFilterCondition> TFormPFilter::Rows() const {
    std::vector<TFilterCondition> rows;
    const TTHStringGrid& g = *THStringGridFilter;
    for (int r = 1; r < g.RowCount(); ++r)
        rows.push_back({g.Cells(ColItem, r), g.Cells(ColLowArea, r), g.Cells(ColUpArea, r),
                        g.Cells(ColIsLike, r), g.Cells(ColAO, r)});
    return rows;
}

void TFormPFilter::SetRows(const std::vector<TFilterCondition>& rows) {
    TTHStringGrid& g = *THStringGridFilter;
    g.SetRowCount(2);
    // Matters for an empty vector: row 1 remains in the grid then, and without this it would keep
    // the text of an earlier condition.
    for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, 1, "");
    // One header row plus one per condition, but at least two in total: three conditions give 4
    // rows, none gives 2.
    g.SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int r = static_cast<int>(i) + 1;
        g.SetCells(ColItem, r, rows[i].Item);
        g.SetCells(ColLowArea, r, rows[i].LowArea);
        g.SetCells(ColUpArea, r, rows[i].UpArea);
        g.SetCells(ColIsLike, r, rows[i].IsLike);
    }
    // Rows added to the grid come with the default height, not the grid's RowsHeight.
    for (int r = 1; r < g.RowCount(); ++r) {
        g.SetCells(ColAO, r, "AND");
        g.SetRowHeights(r, RowHeight);
    }
}

// Goes by what the lists contain, not by what is selected, so ">" can be enabled with nothing
// selected and then moves nothing. Call it after every change to either list.
void TFormPFilter::EnableMoveButtons() {
    bool hidden = ListBoxNoSelected->Items().Count() > 0;
    bool shown = ListBoxSelected->Items().Count() > 0;
    SpeedButtonSelectAll->SetEnabled(hidden);
    SpeedButtonSelectOne->SetEnabled(hidden);
    SpeedButtonUnSelectAll->SetEnabled(shown);
    SpeedButtonUnSelectOne->SetEnabled(shown);
}

// Moves everything by relative amounts, so call it once per dialog, and not together with
// ConditionsOnlyLayout. With the constructor's sizes the shift is 316 + 8 = 324: the client width
// drops from 604 to 280, and OK moves from 340 to 16.
void TFormPFilter::ColumnsOnlyLayout() {
    GroupBoxXSXX->SetLeft(GroupBoxTJSR->Left());
    GroupBoxXSXX->SetTop(GroupBoxTJSR->Top() - 3);
    GroupBoxTJSR->Hide();
    int shift = GroupBoxTJSR->Width() + 8;
    SetClientWidth(ClientWidth() - shift);
    for (vcl::TControl* b :
         {static_cast<vcl::TControl*>(BitBtnOK), static_cast<vcl::TControl*>(BitBtnCancel),
          static_cast<vcl::TControl*>(BitBtnHelp)})
        b->SetLeft(b->Left() - shift);
    PanelHint->SetLeft(PanelHint->Left() - shift);
    PanelHint->SetTop(30);
}

// Widens the condition group over the freed space, from 316 to 316 + 264 + 8 = 588. A second call
// would widen it again. Hiding the column group also switches off the check for a shown column in
// BitBtnOKClick.
void TFormPFilter::ConditionsOnlyLayout() {
    GroupBoxXSXX->Hide();
    GroupBoxTJSR->SetWidth(GroupBoxTJSR->Width() + GroupBoxXSXX->Width() + 8);
    THStringGridFilter->SetWidth(THStringGridFilter->Width() + GroupBoxXSXX->Width() + 8);
}

void TFormPFilter::BitBtnOKClick(vcl::TObject*) {
    // The check applies only while the column group is visible; with conditions alone the shown
    // list may be empty.
    if (GroupBoxXSXX->Visible() && ListBoxSelected->Items().Count() == 0) {
        PanelHint->Show();
        PanelHint->BringToFront();
        // OK stays disabled until the hint is dismissed through ButtonHideClick, which enables it
        // again without testing the lists. The next OK repeats the test.
        BitBtnOK->SetEnabled(false);
        ListBoxNoSelected->SetFocus();
        return;
    }
    SetModalResult(vcl::mrOk);
}

void TFormPFilter::ButtonHideClick(vcl::TObject*) {
    PanelHint->Hide();
    BitBtnOK->SetEnabled(true);
}

// Text that starts with a digit is taken as a numeric context, other text as a keyword, and blank
// text falls back to a fixed topic. So " 120 " opens context 120, while "120a" fails to convert
// and gives context 0.
void TFormPFilter::BitBtnHelpClick(vcl::TObject*) {
    std::string topic(base::Trim(filter_.HelpContext()));
    if (topic.empty())
        vcl::Application->HelpJump("ZW_SX");
    else if (std::isdigit(static_cast<unsigned char>(topic[0])))
        vcl::Application->HelpContext(base::StrToIntDef(topic, 0));
    else
        vcl::Application->HelpJump(topic);
}

void TFormPFilter::SpeedButtonUnSelectOneClick(vcl::TObject* sender) {
    if (sender == SpeedButtonSelectAll || sender == SpeedButtonSelectOne)
        MoveEntries(*ListBoxNoSelected, *ListBoxSelected, sender == SpeedButtonSelectAll);
    else if (sender == SpeedButtonUnSelectAll || sender == SpeedButtonUnSelectOne)
        MoveEntries(*ListBoxSelected, *ListBoxNoSelected, sender == SpeedButtonUnSelectAll);
    EnableMoveButtons();
}

// Takes the direction from the sender and moves just the current entry, even if more are selected.
// It goes to the target through Add, like the entries moved by the buttons.
void TFormPFilter::ListBoxNoSelectedDblClick(vcl::TObject* sender) {
    vcl::TListBox* from = sender == ListBoxSelected ? ListBoxSelected : ListBoxNoSelected;
    vcl::TListBox* to = from == ListBoxSelected ? ListBoxNoSelected : ListBoxSelected;
    int index = from->ItemIndex();
    // There may be no current entry, for example in an empty list, and the index is then -1.
    if (index < 0 || index >= from->Items().Count()) return;
    to->Items().Add(from->Items()[index]);
    from->Items().Delete(index);
    EnableMoveButtons();
}

// Both indexes are checked, so -1 from a list without a current entry, or from an empty list,
// changes nothing. Moving 0 to 2 in A, B, C, D gives B, C, A, D, and the moved entry stays
// current.
void TFormPFilter::MoveSelectedEntry(int from, int to) {
    vcl::TStrings& items = ListBoxSelected->Items();
    if (from < 0 || from >= items.Count() || to < 0 || to >= items.Count()) return;
    items.Move(from, to);
    ListBoxSelected->SetItemIndex(to);
}

void TFormPFilter::ListBoxSelectedDragOver(vcl::TObject*, vcl::TObject* source, int, int y,
                                           vcl::TDragState, bool& accept) {
    // Accepts drags that started in this same list; others are refused and do not scroll it.
    accept = source == ListBoxSelected;
    if (!accept) return;
    // Scrolls one entry per event. In a list 150 high, y below 15 scrolls up and y above 135
    // scrolls down. The TopIndex test keeps the index from going below 0.
    if (y < DragScrollMargin && ListBoxSelected->TopIndex() > 0)
        ListBoxSelected->SetTopIndex(ListBoxSelected->TopIndex() - 1);
    else if (y > ListBoxSelected->Height() - DragScrollMargin)
        ListBoxSelected->SetTopIndex(ListBoxSelected->TopIndex() + 1);
}

void TFormPFilter::ListBoxSelectedDragDrop(vcl::TObject*, vcl::TObject* source, int x, int y) {
    if (source != ListBoxSelected) return;
    int to = ListBoxSelected->ItemAtPos(vcl::Point(x, y), true);
    // A drop below the last entry hits no item, so it counts as a drop on the last place.
    if (to < 0) to = ListBoxSelected->Items().Count() - 1;
    MoveSelectedEntry(ListBoxSelected->ItemIndex(), to);
}

// Any text other than the yes word counts as off and turns on. Off is written here as two spaces
// but by NClearClick as an empty string, so test for the yes word and not for emptiness.
void TFormPFilter::ToggleLike(int row) {
    const std::string yes = TTHFilter::YesWord();
    TTHStringGrid& g = *THStringGridFilter;
    g.SetCells(ColIsLike, row, g.Cells(ColIsLike, row) == yes ? "  " : yes);
}

void TFormPFilter::THStringGridFilterDblClick(vcl::TObject*) {
    TTHStringGrid& g = *THStringGridFilter;
    int row = g.Row();
    // Row 0 is the header, whose captions must not be toggled.
    if (row < 1) return;
    if (g.Col() == ColIsLike)
        ToggleLike(row);
    else if (g.Col() == ColAO)
        g.SetCells(ColAO, row, g.Cells(ColAO, row) == "AND" ? "OR" : "AND");
}

// Copies a newly entered lower value into an empty upper cell, so entering 5 alone gives the range
// 5 to 5, an equality. An upper value already present is left as it is: changing the lower value
// to 7 later keeps the 5.
void TFormPFilter::THStringGridFilterEdited(vcl::TObject*) {
    TTHStringGrid& g = *THStringGridFilter;
    int row = g.Row();
    if (g.Col() != ColLowArea || row < 1) return;
    if (g.Cells(ColUpArea, row).empty()) g.SetCells(ColUpArea, row, g.Cells(ColLowArea, row));
}

void TFormPFilter::THStringGridFilterKeyPress(vcl::TObject*, char& key) {
    int col = THStringGridFilter->Col();
    // Zeroing the key discards the typed character, so these two columns change through their
    // toggles and not by free text.
    if (col == ColIsLike || col == ColAO) key = 0;
}

// Shared by several controls, so the Space and Ctrl+Del cases also test the sender. Space keeps
// its normal effect in the lists and on the buttons.
void TFormPFilter::THStringGridFilterKeyDown(vcl::TObject* sender, vcl::WORD& key,
                                             vcl::TShiftState shift) {
    if (key == vcl::VK_ESCAPE) {
        SetModalResult(vcl::mrCancel);
    } else if (key == vcl::VK_SPACE && sender == THStringGridFilter &&
               THStringGridFilter->Col() == ColIsLike) {
        ToggleLike(THStringGridFilter->Row());
        key = 0;
    } else if (key == vcl::VK_DELETE && shift.Contains(vcl::ssCtrl) && sender == ComboBoxGSM) {
        filter_.DeleteScheme(ComboBoxGSM->Text());
    }
}

// Leaves the item names and the AND/OR cells alone, so the rows themselves remain.
void TFormPFilter::NClearClick(vcl::TObject*) {
    TTHStringGrid& g = *THStringGridFilter;
    for (int r = 1; r < g.RowCount(); ++r) {
        g.SetCells(ColLowArea, r, "");
        g.SetCells(ColUpArea, r, "");
        g.SetCells(ColIsLike, r, "");
    }
}

// A set DBGrid decides which kind of grid the scheme is loaded for.
void TFormPFilter::ComboBoxGSMChange(vcl::TObject*) {
    if (filter_.DBGrid)
        filter_.LoadDBGridScheme(ComboBoxGSM->Text());
    else
        filter_.LoadStringGridScheme(ComboBoxGSM->Text());
}

}  // namespace common
