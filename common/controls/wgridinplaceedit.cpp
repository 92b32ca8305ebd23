/*
 * Edits the grid's current cell and writes a picked list entry back to it, with button_ supplying
 * the button and the list. UpdateContents sets the button kind from the current column, and
 * ButtonClick and DropDown act on that kind. CloseUp carries an accepted entry through
 * AfterDropDown into the editor and the cell. The script steps at the end drive the same methods:
 * CellEditor first makes the cell current and shows its editor, then the step drops the list or
 * clicks the button.
 */
#include "common/controls/wgridinplaceedit.h"

#include <sstream>

#include "common/controls/popuplistbox.h"
#include "common/controls/wstringgrid.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/uiscript.h"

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
    // A local copy: whatever the handler below does with it, the column's own pick list stays as
    // it is.
    std::vector<std::string> items =
        column->HasPickList() ? column->PickList() : std::vector<std::string>();
    if (wgrid_->OnPicklistDropdown)
        wgrid_->OnPicklistDropdown(wgrid_, wgrid_->Col(), wgrid_->Row(), items);
    List().SetColor(column->Color());
    List().DropDown(*this, ButtonWidth, items, column->Font(), column->DropDownRows());
    // No entry is selected at the start, so CloseUp(true) without a choice finds index -1 and
    // leaves the cell unchanged.
    List().SetItemIndex(-1);
}

void TWGridInplaceEdit::CloseUp(bool accept) {
    if (!ListVisible()) return;
    // The chosen text is copied before the list is hidden and before AfterDropDown runs, so the
    // later steps do not depend on the list's state.
    int index = List().ItemIndex();
    std::string text = index >= 0 ? List().Items()[index] : std::string();
    List().SetVisible(false);
    if (!accept || index < 0 || !wgrid_->CanEditModify()) return;
    if (wgrid_->AfterDropDown) wgrid_->AfterDropDown(wgrid_, text);
    // Editor and cell both get the text; with one of them left out, they would show different
    // values for the same cell.
    SetText(text);
    wgrid_->SetCells(wgrid_->Col(), wgrid_->Row(), text);
}

void TWGridInplaceEdit::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    // A key that the button reports as handled does not reach the base editor, so it cannot act
    // twice.
    if (!button_.KeyDown(key, shift)) vcl::TInplaceEdit::KeyDown(key, shift);
}

void TWGridInplaceEdit::KeyPress(char& key) {
    if (!button_.KeyPress(key)) vcl::TInplaceEdit::KeyPress(key);
}

}  // namespace common

namespace common {
namespace {

// The editor of a script's cell "COL ROW", as the user who clicks into the cell sees it.
TWGridInplaceEdit& CellEditor(TWStringgrid& grid, std::istringstream& in) {
    int col = -1, row = -1;
    in >> col >> row;
    // A missing or non-numeric coordinate fails the stream, and the error quotes the script's
    // whole text.
    if (in.fail() || col < 0 || row < 0 || col >= grid.ColCount() || row >= grid.RowCount())
        throw base::EConvertError("no cell in the grid's " + in.str());
    if (grid.CanFocus()) grid.SetFocus();
    grid.SetCol(col);
    grid.SetRow(row);
    // Called once column and row are set, because the editor belongs to the current cell.
    grid.ShowEditor();
    auto* editor = dynamic_cast<TWGridInplaceEdit*>(grid.InplaceEditor());
    // An editor that is hidden, as DoEnter does on read-only and check-box cells, counts as a
    // refusal.
    if (!editor || !editor->Visible()) throw base::EConvertError("the cell takes no editing");
    return *editor;
}

// A script's "select GRID COL ROW ENTRY": the user drops the cell's pick list and clicks the
// entry.
const bool picksFromCellLists = vcl::RegisterUiControlStep("select", [](vcl::TComponent& target,
                                                                        const std::string& step) {
    auto* grid = dynamic_cast<TWStringgrid*>(&target);
    if (!grid) return false;
    std::istringstream in(step);
    TWGridInplaceEdit& editor = CellEditor(*grid, in);
    std::string entry;
    // CellEditor has read the two numbers; the rest of the line is the entry, inner blanks
    // included: "1 2 Dark red" gives "Dark red".
    std::getline(in >> std::ws, entry);
    if (editor.EditStyle() != esPickList) throw base::EConvertError("the cell has no pick list");
    editor.DropDown();
    const vcl::TStrings& items = editor.List().Items();
    for (int i = 0; i < items.Count(); ++i)
        if (items[i] == entry) {
            editor.List().SimulateSelect(i);
            return true;
        }
    // Closes the list unaccepted before throwing, so that a failed step does not leave it open.
    editor.CloseUp(false);
    throw base::EConvertError("the pick list holds no " + entry);
});

// A script's "click GRID COL ROW button": the user clicks the ellipsis button of the cell.
const bool clicksCellButtons = vcl::RegisterUiControlStep("click", [](vcl::TComponent& target,
                                                                      const std::string& step) {
    auto* grid = dynamic_cast<TWStringgrid*>(&target);
    if (!grid) return false;
    std::istringstream in(step);
    int col = -1, row = -1;
    std::string part;
    if (!(in >> col >> row >> part) || part != "button") return false;
    // The first stream is already read past the numbers, so CellEditor gets a new one holding just
    // the two.
    std::istringstream cell(std::to_string(col) + " " + std::to_string(row));
    TWGridInplaceEdit& editor = CellEditor(*grid, cell);
    if (editor.EditStyle() != esEllipsis) throw base::EConvertError("the cell has no button");
    editor.Button().Click();
    return true;
});

}  // namespace
}  // namespace common
