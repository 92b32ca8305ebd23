#include "common/controls/wgridinplaceedit.h"

#include <algorithm>

#include "common/controls/wstringgrid.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/resbitmaps.h"

namespace common {

namespace {
constexpr double TwoSeconds = 2.0 / (24 * 60 * 60);
constexpr std::size_t SearchLimit = 32;
}  // namespace

// ---- TPopupListbox --------------------------------------------------------------------------

TPopupListbox::TPopupListbox(vcl::TComponent* owner) : vcl::TListBox(owner) {
    SetVisible(false);
    SetTabStop(false);
}

void TPopupListbox::KeyPress(char& key) {
    unsigned char c = static_cast<unsigned char>(key);
    if (key == 8 || key == 27) {
        search_.clear();
        pendingLead_ = 0;
    } else if (c >= 32) {
        base::TDateTime now = base::Now();
        if (now - lastKey_ > TwoSeconds) search_.clear();
        lastKey_ = now;
        std::string typed;
        if (pendingLead_) {
            try {
                typed = base::GbkToUtf8(std::string{pendingLead_, key});
            } catch (const base::EConvertError&) {
            }
            pendingLead_ = 0;
        } else if (c >= 0x81 && c != 0xFF) {
            pendingLead_ = key;
        } else {
            typed = std::string(1, key);
        }
        if (!typed.empty() && base::GbkLength(search_ + typed) <= SearchLimit) search_ += typed;
        for (int i = 0; i < Items().Count(); ++i)
            if (!search_.empty() && base::StartsText(search_, Items()[i])) {
                SetItemIndex(i);
                break;
            }
    }
    vcl::TListBox::KeyPress(key);
    key = 0;
}

// ---- TWGridInplaceEdit ----------------------------------------------------------------------

TWGridInplaceEdit::TWGridInplaceEdit(TWStringgrid* grid) : vcl::TInplaceEdit(grid), wgrid_(grid) {
    button_ = new vcl::TSpeedButton(grid);
    button_->SetParent(grid);
    button_->SetVisible(false);
    button_->OnClick = [this](vcl::TObject*) { ButtonClick(); };
    list_ = new TPopupListbox(grid);
    list_->OnClick = [this](vcl::TObject*) { CloseUp(true); };
}

bool TWGridInplaceEdit::ListVisible() const {
    return list_->Visible();
}

void TWGridInplaceEdit::UpdateContents() {
    TWColumn* column = wgrid_->Column(wgrid_->Col());
    style_ = esSimple;
    if (column && column->ButtonStyle() == wbsEllipsis) style_ = esEllipsis;
    if (column && column->ButtonStyle() == wbsPicklist) style_ = esPickList;
    vcl::TInplaceEdit::UpdateContents();
    SetReadOnly(wgrid_->IsCellReadOnly(wgrid_->Col(), wgrid_->Row()));
    button_->Glyph().SetSize(0, 0);
    if (style_ == esEllipsis) vcl::LoadResourceBitmap(button_->Glyph(), "DOT3");
    button_->SetCaption(style_ == esPickList ? "▼" : "");
}

void TWGridInplaceEdit::Move(const vcl::TRect& rect) {
    if (rect.IsEmpty()) {
        Hide();
        return;
    }
    vcl::TRect text = rect;
    if (style_ != esSimple) {
        text.Right -= ButtonWidth;
        button_->SetBounds(text.Right, rect.Top, ButtonWidth, rect.Height());
        button_->SetVisible(true);
    } else {
        button_->SetVisible(false);
    }
    vcl::TInplaceEdit::Move(text);
}

void TWGridInplaceEdit::Hide() {
    if (ListVisible()) CloseUp(false);
    button_->SetVisible(false);
    vcl::TInplaceEdit::Hide();
}

void TWGridInplaceEdit::DoEnter() {
    TWColumn* column = wgrid_->Column(wgrid_->Col());
    // Read-only and check-box cells are never edited by typing.
    if (wgrid_->IsCellReadOnly(wgrid_->Col(), wgrid_->Row()) ||
        (column && column->ButtonStyle() == wbsCheckBox)) {
        Hide();
        return;
    }
    vcl::TInplaceEdit::DoEnter();
}

void TWGridInplaceEdit::ButtonClick() {
    if (style_ == esEllipsis) {
        if (wgrid_->OnElippsisclicked)
            wgrid_->OnElippsisclicked(wgrid_, wgrid_->Col(), wgrid_->Row());
    } else if (style_ == esPickList) {
        DropDown();
    }
}

void TWGridInplaceEdit::DropDown() {
    if (ListVisible()) {
        CloseUp(false);
        return;
    }
    TWColumn* column = wgrid_->Column(wgrid_->Col());
    if (!column || style_ != esPickList || column->ReadOnly()) return;
    std::vector<std::string> items =
        column->HasPickList() ? column->PickList() : std::vector<std::string>();
    if (wgrid_->OnPicklistDropdown)
        wgrid_->OnPicklistDropdown(wgrid_, wgrid_->Col(), wgrid_->Row(), items);
    list_->Items().Assign(items);
    list_->SetColor(column->Color());
    list_->Font().Assign(column->Font());
    list_->ClearSearch();
    int width = Width() + ButtonWidth;
    vcl::TCanvas& canvas = wgrid_->Canvas();
    canvas.Font().Assign(column->Font());
    for (const std::string& item : items) width = std::max(width, canvas.TextWidth(item) + 10);
    int rows = std::min<int>(static_cast<int>(items.size()), column->DropDownRows());
    int height = rows * TPopupListbox::ItemHeight + 4;
    vcl::TWinControl* host = vcl::GetParentForm(wgrid_);
    if (!host) host = wgrid_;
    vcl::TPoint below = host->ScreenToClient(ClientToScreen(vcl::Point(0, Height())));
    if (below.Y + height > host->ClientHeight()) below.Y -= Height() + height;
    list_->SetParent(host);
    list_->SetBounds(below.X, below.Y, width, height);
    list_->SetItemIndex(-1);
    list_->SetVisible(true);
    list_->BringToFront();
}

void TWGridInplaceEdit::CloseUp(bool accept) {
    if (!ListVisible()) return;
    int index = list_->ItemIndex();
    std::string text = index >= 0 ? list_->Items()[index] : std::string();
    list_->SetVisible(false);
    if (!accept || index < 0 || !wgrid_->CanEditModify()) return;
    if (wgrid_->AfterDropDown) wgrid_->AfterDropDown(wgrid_, text);
    SetText(text);
    wgrid_->SetCells(wgrid_->Col(), wgrid_->Row(), text);
}

void TWGridInplaceEdit::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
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
    if (key == vcl::VK_RETURN && shift == vcl::TShiftState{vcl::ssCtrl} && style_ == esEllipsis) {
        ctrlEnterPending_ = true;
        ButtonClick();
        key = 0;
        return;
    }
    if (key == vcl::VK_DOWN && shift == vcl::TShiftState{vcl::ssAlt} && style_ == esPickList) {
        DropDown();
        key = 0;
        return;
    }
    vcl::TInplaceEdit::KeyDown(key, shift);
}

void TWGridInplaceEdit::KeyPress(char& key) {
    if (ctrlEnterPending_) {
        // The character Ctrl+Enter leaves behind.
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
    vcl::TInplaceEdit::KeyPress(key);
}

}  // namespace common
