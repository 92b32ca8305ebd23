#include "common/controls/dbgridinplaceedit.h"

#include "common/controls/thdbgrid.h"

namespace common {

TTHDBGridInplaceEdit::TTHDBGridInplaceEdit(TTHCustomDBGrid* grid)
    : TInplaceEdit(grid),
      dbGrid_(grid),
      button_(
          grid, [this] { ButtonClick(); }, [this](bool accept) { CloseUp(accept); }) {}

void TTHDBGridInplaceEdit::UpdateContents() {
    TColumn* column = dbGrid_->SelectedColumn();
    TEditButtonKind kind = ebNone;
    if (column && column->ButtonStyle() == cbsEllipsis)
        kind = ebEllipsis;
    else if (column && column->ButtonStyle() == cbsAuto && !column->PickList().empty() &&
             !column->ReadOnly())
        kind = ebPickList;
    button_.SetKind(kind);
    TInplaceEdit::UpdateContents();
}

void TTHDBGridInplaceEdit::Move(const vcl::TRect& rect) {
    TInplaceEdit::Move(button_.Place(rect));
}

void TTHDBGridInplaceEdit::Hide() {
    button_.Hide();
    TInplaceEdit::Hide();
}

void TTHDBGridInplaceEdit::ButtonClick() {
    if (button_.Kind() == ebEllipsis)
        dbGrid_->EditButtonClick();
    else if (button_.Kind() == ebPickList)
        DropDown();
}

void TTHDBGridInplaceEdit::DropDown() {
    if (ListVisible()) {
        CloseUp(false);
        return;
    }
    TColumn* column = dbGrid_->SelectedColumn();
    if (!column || button_.Kind() != ebPickList) return;
    List().DropDown(*this, TEditorButton::Width, column->PickList(), column->Font(),
                    column->DropDownRows());
    List().SetItemIndex(List().Items().IndexOf(Text()));
}

void TTHDBGridInplaceEdit::CloseUp(bool accept) {
    if (!ListVisible()) return;
    int index = List().ItemIndex();
    List().SetVisible(false);
    if (!accept || index < 0 || !dbGrid_->CanEditModify()) return;
    SetText(List().Items()[index]);
    SetModified(true);
    dbGrid_->UpdateData();
}

void TTHDBGridInplaceEdit::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    if (!button_.KeyDown(key, shift)) TInplaceEdit::KeyDown(key, shift);
}

void TTHDBGridInplaceEdit::KeyPress(char& key) {
    if (!button_.KeyPress(key)) TInplaceEdit::KeyPress(key);
}

}  // namespace common
