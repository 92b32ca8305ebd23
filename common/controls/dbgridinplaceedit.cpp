#include "common/controls/dbgridinplaceedit.h"

#include <algorithm>

#include "common/controls/thdbgrid.h"
#include "common/controls/wgridinplaceedit.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/resbitmaps.h"

namespace common {

TTHDBGridInplaceEdit::TTHDBGridInplaceEdit(TTHCustomDBGrid* grid)
    : TInplaceEdit(grid), dbGrid_(grid) {
    button_ = new vcl::TSpeedButton(grid);
    button_->SetParent(grid);
    button_->SetVisible(false);
    button_->OnClick = [this](vcl::TObject*) { ButtonClick(); };
    list_ = new TPopupListbox(grid);
    list_->OnClick = [this](vcl::TObject*) { CloseUp(true); };
}

bool TTHDBGridInplaceEdit::ListVisible() const {
    return list_->Visible();
}

void TTHDBGridInplaceEdit::UpdateContents() {
    TColumn* column = dbGrid_->SelectedColumn();
    style_ = dbesSimple;
    if (column && column->ButtonStyle() == cbsEllipsis)
        style_ = dbesEllipsis;
    else if (column && column->ButtonStyle() == cbsAuto && !column->PickList().empty() &&
             !column->ReadOnly())
        style_ = dbesPickList;
    TInplaceEdit::UpdateContents();
    button_->Glyph().SetSize(0, 0);
    if (style_ == dbesEllipsis) vcl::LoadResourceBitmap(button_->Glyph(), "DOT3");
    button_->SetCaption(style_ == dbesPickList ? "▼" : "");
}

void TTHDBGridInplaceEdit::Move(const vcl::TRect& rect) {
    if (rect.IsEmpty() || style_ == dbesSimple) {
        button_->SetVisible(false);
        TInplaceEdit::Move(rect);
        return;
    }
    vcl::TRect text = rect;
    text.Right -= ButtonWidth;
    button_->SetBounds(text.Right, rect.Top, ButtonWidth, rect.Height());
    button_->SetVisible(true);
    TInplaceEdit::Move(text);
}

void TTHDBGridInplaceEdit::Hide() {
    if (ListVisible()) CloseUp(false);
    button_->SetVisible(false);
    TInplaceEdit::Hide();
}

void TTHDBGridInplaceEdit::ButtonClick() {
    if (style_ == dbesEllipsis)
        dbGrid_->EditButtonClick();
    else if (style_ == dbesPickList)
        DropDown();
}

void TTHDBGridInplaceEdit::DropDown() {
    if (ListVisible()) {
        CloseUp(false);
        return;
    }
    TColumn* column = dbGrid_->SelectedColumn();
    if (!column || style_ != dbesPickList) return;
    list_->Items().Assign(column->PickList());
    list_->ClearSearch();
    vcl::TCanvas& canvas = dbGrid_->Canvas();
    canvas.Font().Assign(column->Font());
    int width = Width() + ButtonWidth;
    for (const std::string& item : column->PickList())
        width = std::max(width, canvas.TextWidth(item) + 10);
    int rows = std::min<int>(static_cast<int>(column->PickList().size()), column->DropDownRows());
    int height = rows * TPopupListbox::ItemHeight + 4;
    vcl::TWinControl* host = vcl::GetParentForm(dbGrid_);
    if (!host) host = dbGrid_;
    vcl::TPoint below = host->ScreenToClient(ClientToScreen(vcl::Point(0, Height())));
    if (below.Y + height > host->ClientHeight()) below.Y -= Height() + height;
    list_->SetParent(host);
    list_->SetBounds(below.X, below.Y, width, height);
    list_->SetItemIndex(list_->Items().IndexOf(Text()));
    list_->SetVisible(true);
    list_->BringToFront();
}

void TTHDBGridInplaceEdit::CloseUp(bool accept) {
    if (!ListVisible()) return;
    int index = list_->ItemIndex();
    list_->SetVisible(false);
    if (!accept || index < 0 || !dbGrid_->CanEditModify()) return;
    SetText(list_->Items()[index]);
    SetModified(true);
    dbGrid_->UpdateData();
}

void TTHDBGridInplaceEdit::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    if (ListVisible()) {
        if (key == vcl::VK_RETURN || key == vcl::VK_ESCAPE) {
            CloseUp(key == vcl::VK_RETURN);
        } else if (key == vcl::VK_DOWN || key == vcl::VK_UP) {
            int count = list_->Items().Count();
            int next = list_->ItemIndex() + (key == vcl::VK_DOWN ? 1 : -1);
            if (count > 0) list_->SetItemIndex(std::clamp(next, 0, count - 1));
        }
        key = 0;
        return;
    }
    if (key == vcl::VK_RETURN && shift == vcl::TShiftState{vcl::ssCtrl} && style_ == dbesEllipsis) {
        ctrlEnterPending_ = true;
        ButtonClick();
        key = 0;
        return;
    }
    if (key == vcl::VK_DOWN && shift == vcl::TShiftState{vcl::ssAlt} && style_ == dbesPickList) {
        DropDown();
        key = 0;
        return;
    }
    TInplaceEdit::KeyDown(key, shift);
}

void TTHDBGridInplaceEdit::KeyPress(char& key) {
    if (ctrlEnterPending_) {
        ctrlEnterPending_ = false;
        if (key == '\n' || key == '\r') {
            key = 0;
            return;
        }
    }
    if (ListVisible()) {
        list_->SimulateKeyPress(key);
        key = 0;
        return;
    }
    TInplaceEdit::KeyPress(key);
}

}  // namespace common
