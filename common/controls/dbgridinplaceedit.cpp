/*
 * Picks the button for the grid's selected column, opens its list of values and writes the chosen
 * one back. UpdateContents settles the button kind, which ButtonClick and DropDown then go by;
 * CloseUp ends the list. Keys and placement go through button_ first, and the base editor gets
 * what is left. LookupField is asked afresh at each step, so the answer fits the column selected
 * then.
 */
#include "common/controls/dbgridinplaceedit.h"

#include "common/controls/thdbgrid.h"
#include "platform/data/fields.h"

namespace common {

TTHDBGridInplaceEdit::TTHDBGridInplaceEdit(TTHCustomDBGrid* grid)
    : TInplaceEdit(grid),
      dbGrid_(grid),
      button_(
          grid, [this] { ButtonClick(); }, [this](bool accept) { CloseUp(accept); }) {}

// A null result does not only mean a plain field: it also comes back when the grid's data cannot
// be modified or the key field is missing or read-only.
data::TField* TTHDBGridInplaceEdit::LookupField() const {
    TColumn* column = dbGrid_->SelectedColumn();
    data::TField* field = column ? column->Field() : nullptr;
    if (!field || !field->Lookup() || !field->LookupDataSet() || !dbGrid_->CanModifyData())
        return nullptr;
    data::TField* key = field->DataSet()->FindField(field->KeyFields());
    return key && !key->ReadOnly() ? field : nullptr;
}

// With cbsAuto a pick list counts only if the column is writable, while a lookup field needs a
// writable key field instead.
void TTHDBGridInplaceEdit::UpdateContents() {
    TColumn* column = dbGrid_->SelectedColumn();
    TEditButtonKind kind = ebNone;
    if (column && column->ButtonStyle() == cbsEllipsis)
        kind = ebEllipsis;
    else if (column && column->ButtonStyle() == cbsAuto &&
             ((!column->PickList().empty() && !column->ReadOnly()) || LookupField()))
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
    std::vector<std::string> items = column->PickList();
    if (data::TField* lookup = LookupField()) {
        items.clear();
        data::TDataSet* values = lookup->LookupDataSet();
        // The lookup data set is walked to its end, so its position is kept and put back, and
        // bound controls are held still meanwhile.
        data::TBookmark at = values->GetBookmark();
        values->DisableControls();
        for (values->First(); !values->Eof(); values->Next())
            items.push_back(values->FieldByName(lookup->LookupResultField()).AsString());
        if (at) values->GotoBookmark(at);
        values->EnableControls();
    }
    List().DropDown(*this, TEditorButton::Width, items, column->Font(), column->DropDownRows());
    List().SetItemIndex(List().Items().IndexOf(Text()));
}

void TTHDBGridInplaceEdit::CloseUp(bool accept) {
    if (!ListVisible()) return;
    int index = List().ItemIndex();
    List().SetVisible(false);
    // A negative index, nothing chosen, ends here just as a cancel does.
    if (!accept || index < 0) return;
    std::string text = List().Items()[index];
    if (data::TField* lookup = LookupField()) {
        // The key of the chosen value goes into the key field; the lookup field follows.
        data::Variant key = lookup->LookupDataSet()->Lookup(lookup->LookupResultField(), text,
                                                            lookup->LookupKeyFields());
        if (!dbGrid_->DataLink().Edit()) return;
        lookup->DataSet()->FieldByName(lookup->KeyFields()).SetValue(key);
        SetText(text);
        // The choice has already gone into the key field, so the text counts as unmodified and is
        // not to be stored again.
        SetModified(false);
        return;
    }
    if (!dbGrid_->CanEditModify()) return;
    SetText(text);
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
