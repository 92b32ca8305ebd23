/*
 * Builds a window with two department lists and moves rows between them until OK writes the right
 * list's codes into the caller's vector. Fill loads both lists, the buttons and double clicks move
 * rows by copying and deleting them, and nothing reaches the vector before OK. The vector is held
 * by reference, so it has to outlive the window. Closing hides the window, which lets the caller
 * fill and show it again.
 */
#include "assetdesk/reports/forms/formgdzcbmfilter.h"

#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/place.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// The code becomes the caption and the name the first sub-item, matching the two report columns.
// MoveAll, MoveSelected and OK read the rows back by these positions.
void AddItem(vcl::TListView& view, const std::string& code, const std::string& name) {
    vcl::TListItem* item = view.Items().Add();
    item->SetCaption(code);
    item->SubItems().Add(name);
}

}  // namespace

TFormGDZCBMFilter::TFormGDZCBMFilter(vcl::TComponent* owner, std::vector<std::string>& chosen)
    : vcl::TForm(owner), chosen_(chosen) {
    SetName("FormGDZCBMFilter");
    SetCaption("部门筛选");
    SetBorderStyle(vcl::bsDialog);
    SetFormStyle(vcl::fsStayOnTop);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 520, 330);
    auto list = [this](const char* name, const char* caption, int left) {
        auto* label = new vcl::TLabel(this);
        label->SetParent(this);
        label->SetCaption(caption);
        label->SetBounds(left, 8, 120, 18);
        auto* view = new vcl::TListView(this);
        view->SetName(name);
        view->SetParent(this);
        view->SetBounds(left, 28, 200, 240);
        view->SetViewStyle(vcl::vsReport);
        view->SetMultiSelect(true);
        view->SetRowSelect(true);
        view->SetReadOnly(true);
        view->Columns().Add()->SetCaption("部门代码");
        view->Columns().Items(0)->SetWidth(60);
        view->Columns().Add()->SetCaption("部门名称");
        view->Columns().Items(1)->SetWidth(120);
        return view;
    };
    ListViewUnSelected = list("ListViewUnSelected", "不显示部门项", 10);
    ListViewSelected = list("ListViewSelected", "显示部门项", 300);
    auto move = [this](const char* name, const char* caption, int top) {
        return vcl::NewButton<vcl::TSpeedButton>(this, this, name, caption, 222, top, 66, 26);
    };
    ButtonAllRight = move("ButtonAllRight", ">>", 60);
    ButtonRight = move("ButtonRight", ">", 100);
    ButtonLeft = move("ButtonLeft", "<", 140);
    ButtonAllLeft = move("ButtonAllLeft", "<<", 180);
    BitBtnOk = vcl::NewButton(this, this, "BitBtnOk", "确定(&O)", 300, 276, 90, 26);
    BitBtnCancel = vcl::NewButton(this, this, "BitBtnCancel", "取消(&C)", 410, 276, 90, 26);
    ButtonAllRight->OnClick = [this](vcl::TObject*) { MoveAll(*ListViewUnSelected, *ListViewSelected); };
    ButtonAllLeft->OnClick = [this](vcl::TObject*) { MoveAll(*ListViewSelected, *ListViewUnSelected); };
    ButtonRight->OnClick = [this](vcl::TObject*) {
        MoveSelected(*ListViewUnSelected, *ListViewSelected);
    };
    ButtonLeft->OnClick = [this](vcl::TObject*) {
        MoveSelected(*ListViewSelected, *ListViewUnSelected);
    };
    // A double click goes through the button's Click, so it follows the same path as the button,
    // including the handling of a missing selection.
    ListViewUnSelected->OnDblClick = [this](vcl::TObject*) { ButtonRight->Click(); };
    ListViewSelected->OnDblClick = [this](vcl::TObject*) { ButtonLeft->Click(); };
    // The old choice is dropped first, so an empty right list leaves the vector empty. Codes are
    // trimmed and stored in the order the rows stand in the list.
    BitBtnOk->OnClick = [this](vcl::TObject*) {
        chosen_.clear();
        for (int i = 0; i < ListViewSelected->Items().Count(); ++i)
            chosen_.push_back(std::string(base::Trim(ListViewSelected->Items()[i]->Caption())));
        Close();
    };
    BitBtnCancel->OnClick = [this](vcl::TObject*) { Close(); };
    // Hiding keeps the form and its lists alive. After Cancel the rows stay where they were moved
    // until the next Fill, though the vector is unchanged.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caHide; };
}

void TFormGDZCBMFilter::Fill(const std::vector<TCodeName>& shown,
                             const std::vector<TCodeName>& hidden) {
    ListViewSelected->Items().Clear();
    ListViewUnSelected->Items().Clear();
    for (const TCodeName& d : shown) AddItem(*ListViewSelected, d.code, d.name);
    for (const TCodeName& d : hidden) AddItem(*ListViewUnSelected, d.code, d.name);
}

// Walks from the last row to the first, so a deletion doesn't shift the rows still to be visited.
// Since AddItem appends, rows A, B, C arrive as C, B, A.
void TFormGDZCBMFilter::MoveAll(vcl::TListView& from, vcl::TListView& to) {
    for (int i = from.Items().Count() - 1; i >= 0; --i) {
        vcl::TListItem* item = from.Items()[i];
        // The texts are copied before the row is deleted, because deleting frees the item. A row
        // without a sub-item moves with an empty name.
        AddItem(to, item->Caption(), item->SubItems().Count() ? item->SubItems()[0] : "");
        from.Items().Delete(i);
    }
}

void TFormGDZCBMFilter::MoveSelected(vcl::TListView& from, vcl::TListView& to) {
    // A click on a list without a selection only selects its first item.
    if (!from.Selected()) {
        from.SetFocus();
        if (from.Items().Count() > 0) from.Items()[0]->SetSelected(true);
        return;
    }
    // Runs backwards for the same reason as MoveAll. With B and D selected in A, B, C, D, it moves
    // D, passes C, then moves B.
    for (int i = from.Items().Count() - 1; i >= 0 && from.Items().Count() > 0; --i) {
        if (i >= from.Items().Count()) continue;
        vcl::TListItem* item = from.Items()[i];
        if (!item->Selected()) continue;
        AddItem(to, item->Caption(), item->SubItems().Count() ? item->SubItems()[0] : "");
        from.Items().Delete(i);
        if (from.Items().Count() == 0) break;
        // Once the last selected row has gone, the row that took its place is selected, or the new
        // last row if there is none below. Moving B out of A, B, C selects C; moving C selects B.
        // This lets repeated clicks move one row after another.
        if (!from.Selected()) {
            const int at = i < from.Items().Count() ? i : from.Items().Count() - 1;
            from.Items()[at]->SetSelected(true);
            // The loop must stop here. After the bottom row has moved, the newly selected row is
            // the next one the loop would visit, and it would be moved as well.
            break;
        }
    }
}

}  // namespace assetdesk
