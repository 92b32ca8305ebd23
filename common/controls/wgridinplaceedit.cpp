#include "common/controls/wgridinplaceedit.h"

#include "common/controls/wstringgrid.h"

namespace common {

TWGridInplaceEdit::TWGridInplaceEdit(TWStringgrid* grid)
    : vcl::TInplaceEdit(grid),
      wgrid_(grid),
      button_(
          grid, [this] { ButtonClick(); }, [this](bool accept) { CloseUp(accept); }) {}

void TWGridInplaceEdit::UpdateContents() {
    TWColumn* column = wgrid_->Column(wgrid_->Col());
    TEditButtonKind kind = ebNone;
    if (column && column->ButtonStyle() == wbsEllipsis) kind = ebEllipsis;
    if (column && column->ButtonStyle() == wbsPicklist) kind = ebPickList;
    button_.SetKind(kind);
    vcl::TInplaceEdit::UpdateContents();
    SetReadOnly(wgrid_->IsCellReadOnly(wgrid_->Col(), wgrid_->Row()));
}

void TWGridInplaceEdit::Move(const vcl::TRect& rect) {
    if (rect.IsEmpty()) {
        Hide();
        return;
    }
    vcl::TInplaceEdit::Move(button_.Place(rect));
}

void TWGridInplaceEdit::Hide() {
    button_.Hide();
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
    if (button_.Kind() == ebEllipsis) {
        if (wgrid_->OnElippsisclicked)
            wgrid_->OnElippsisclicked(wgrid_, wgrid_->Col(), wgrid_->Row());
    } else if (button_.Kind() == ebPickList) {
        DropDown();
    }
}

void TWGridInplaceEdit::DropDown() {
    if (ListVisible()) {
        CloseUp(false);
        return;
    }
    TWColumn* column = wgrid_->Column(wgrid_->Col());
    if (!column || button_.Kind() != ebPickList || column->ReadOnly()) return;
    std::vector<std::string> items =
        column->HasPickList() ? column->PickList() : std::vector<std::string>();
    if (wgrid_->OnPicklistDropdown)
        wgrid_->OnPicklistDropdown(wgrid_, wgrid_->Col(), wgrid_->Row(), items);
    List().SetColor(column->Color());
    List().DropDown(*this, ButtonWidth, items, column->Font(), column->DropDownRows());
    List().SetItemIndex(-1);
}

void TWGridInplaceEdit::CloseUp(bool accept) {
    if (!ListVisible()) return;
    int index = List().ItemIndex();
    std::string text = index >= 0 ? List().Items()[index] : std::string();
    List().SetVisible(false);
    if (!accept || index < 0 || !wgrid_->CanEditModify()) return;
    if (wgrid_->AfterDropDown) wgrid_->AfterDropDown(wgrid_, text);
    SetText(text);
    wgrid_->SetCells(wgrid_->Col(), wgrid_->Row(), text);
}

void TWGridInplaceEdit::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    if (!button_.KeyDown(key, shift)) vcl::TInplaceEdit::KeyDown(key, shift);
}

void TWGridInplaceEdit::KeyPress(char& key) {
    if (!button_.KeyPress(key)) vcl::TInplaceEdit::KeyPress(key);
}

}  // namespace common
