/*
 * Turns key and mouse input into movement, selection, sizing and cell editing for a grid. A mouse
 * press picks a value for gridState_, moves act on that value, and release applies the result and
 * returns to gsNormal; TimedScroll carries a selection drag on past the edge. The in-place editor
 * depends on editorMode_ and on inplaceCell_, the cell whose text it holds, and that text goes to
 * SetEditText before another cell is loaded or the editor is hidden. Two script steps at the end
 * drive the grid by simulated clicks.
 */
#include "platform/vcl/customgrid.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <sstream>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/uiscript.h"

namespace vcl {

namespace {

// Takes 0x81 to 0xFE as the first byte of a GBK pair. The casts matter where char is signed: there
// 0x81 is -127.
bool IsLeadByte(char ch) {
    return static_cast<unsigned char>(ch) >= 0x81 && static_cast<unsigned char>(ch) != 0xFF;
}

}  // namespace

// ---- TCustomGrid: editing -------------------------------------------------------------------

bool TCustomGrid::CanEditShow() const {
    // editorMode_ is a request, and this decides whether it can be met now. Unless
    // goAlwaysShowEditor is set, the grid or its editor must have the focus or be the form's
    // active control.
    if (!options_.Contains(goEditing) || options_.Contains(goRowSelect) || !editorMode_)
        return false;
    if (ComponentState().Contains(csDesigning)) return false;
    if (options_.Contains(goAlwaysShowEditor)) return true;
    if (Focused() || (editor_ && editor_->Focused())) return true;
    TCustomForm* form = GetParentForm(this);
    return form && (form->ActiveControl() == this || (editor_ && form->ActiveControl() == editor_));
}

void TCustomGrid::SetEditorMode(bool on) {
    if (on)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor() {
    // Set first, because UpdateEditor returns at once while the mode is off. The mode stays on
    // even if the editor cannot be shown yet.
    editorMode_ = true;
    UpdateEditor();
}

void TCustomGrid::HideEditor() {
    editorMode_ = false;
    if (editor_ && editor_->Visible()) {
        if (inplaceCell_.X >= 0 && inplaceCell_.Y >= 0 && inplaceCell_.X < colCount_ &&
            inplaceCell_.Y < rowCount_)
            SetEditText(inplaceCell_.X, inplaceCell_.Y, editor_->Text());
        // Reset after the text is stored, so the next UpdateEditor sees a different cell and
        // reloads, even if the current cell is the same.
        inplaceCell_ = {-1, -1};
        editor_->Hide();
    }
}

// Brings the editor to the current cell. If it held another cell, that cell's text is stored
// before load overwrites it; if the cell is unchanged, the text being typed is left alone.
void TCustomGrid::UpdateEditor() {
    if (!CanEditShow()) return;
    auto load = [this] {
        inplaceCell_ = current_;
        editor_->UpdateContents();
        editor_->SelectAll();
    };
    if (!editor_) {
        editor_ = CreateEditor();
        editor_->SetParent(this);
        load();
    } else if (!(current_ == inplaceCell_)) {
        if (editor_->Visible() && inplaceCell_.X >= 0 && inplaceCell_.X < colCount_ &&
            inplaceCell_.Y >= 0 && inplaceCell_.Y < rowCount_)
            SetEditText(inplaceCell_.X, inplaceCell_.Y, editor_->Text());
        load();
    }
    if (CanEditShow()) editor_->Move(CellRect(current_.X, current_.Y));
}

void TCustomGrid::InvalidateEditor() {
    if (editorMode_ && editor_ && editor_->Visible())
        editor_->Move(CellRect(current_.X, current_.Y));
}

void TCustomGrid::InvalidateCell(int, int) {
    Invalidate();
}

// Receives one byte at a time, so a GBK character takes two calls: the first byte waits in
// pendingLead_, the second completes the pair, which is converted to UTF-8 and replaces the
// editor's selection.
void TCustomGrid::TypeIntoEditor(char ch) {
    if (!options_.Contains(goEditing) || options_.Contains(goRowSelect)) return;
    if (!editorMode_ || !editor_ || !editor_->Visible()) {
        editorMode_ = true;
        UpdateEditor();
        if (!editor_ || !editor_->Visible()) return;
        // Reached when this key opened the editor, so typing replaces the old text. The second
        // byte of a pair finds the editor visible and skips this.
        editor_->SetText("");
    }
    std::string typed;
    if (pendingLead_ != 0) {
        // For example, 0xD6 then 0xD0 becomes the UTF-8 bytes E4 B8 AD. The lead is cleared before
        // converting, so a bad pair is dropped without affecting the next key.
        std::string gbk{pendingLead_, ch};
        pendingLead_ = 0;
        try {
            typed = base::GbkToUtf8(gbk);
        } catch (const base::EConvertError&) {
            return;
        }
    } else if (IsLeadByte(ch)) {
        pendingLead_ = ch;
        return;
    } else {
        typed = std::string(1, ch);
    }
    editor_->SetSelText(typed);
}

// ---- TCustomGrid: keys ----------------------------------------------------------------------

bool TCustomGrid::WantsKey(WORD key, TShiftState) const {
    // Not a full list of the keys KeyDown acts on: Home, End, Page Up, Page Down and F2 get false
    // here.
    switch (key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return true;
        case VK_TAB:
            return options_.Contains(goTabs);
        case VK_RETURN:
            return options_.Contains(goEditing);
        case VK_ESCAPE:
            return editorMode_;
        default:
            return false;
    }
}

// Builds a proposed view origin and current cell, then clamps both and applies whichever changed.
// A key that the base class set to 0 is ignored, and one that CanGridAcceptKey refuses is zeroed.
void TCustomGrid::KeyDown(WORD& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (key == 0) return;
    if (!CanGridAcceptKey(key, shift)) {
        key = 0;
        return;
    }
    int pageWidth = std::max(VisibleColCount(), 1);
    int pageHeight = std::max(VisibleRowCount(), 1);
    bool rowSelect = options_.Contains(goRowSelect);
    TGridCoord newTopLeft = topLeft_, newCurrent = current_;
    if (shift.Contains(ssCtrl)) {
        switch (key) {
            case VK_UP:
                // Ctrl with Up or Down scrolls the view and leaves the current cell where it is.
                --newTopLeft.Y;
                break;
            case VK_DOWN:
                ++newTopLeft.Y;
                break;
            case VK_LEFT:
                if (!rowSelect) {
                    newCurrent.X -= pageWidth;
                    newTopLeft.X -= pageWidth;
                }
                break;
            case VK_RIGHT:
                if (!rowSelect) {
                    newCurrent.X += pageWidth;
                    newTopLeft.X += pageWidth;
                }
                break;
            case VK_PRIOR:
                newCurrent.Y = topLeft_.Y;
                break;
            case VK_NEXT:
                newCurrent.Y = LastFullVisibleRow();
                break;
            case VK_HOME:
                newCurrent = {fixedCols_, fixedRows_};
                break;
            case VK_END:
                newCurrent = {colCount_ - 1, rowCount_ - 1};
                break;
            default:
                break;
        }
    } else {
        switch (key) {
            case VK_UP:
                --newCurrent.Y;
                break;
            case VK_DOWN:
                ++newCurrent.Y;
                break;
            case VK_LEFT:
                if (rowSelect)
                    --newCurrent.Y;
                else
                    --newCurrent.X;
                break;
            case VK_RIGHT:
                if (rowSelect)
                    ++newCurrent.Y;
                else
                    ++newCurrent.X;
                break;
            case VK_NEXT:
                // Cell and view shift together, so the cell keeps its place on screen unless
                // clamping steps in. With a page of 10, row 3 under top row 1 becomes row 13 under
                // top row 11.
                newCurrent.Y += pageHeight;
                newTopLeft.Y += pageHeight;
                break;
            case VK_PRIOR:
                newCurrent.Y -= pageHeight;
                newTopLeft.Y -= pageHeight;
                break;
            case VK_HOME:
                if (rowSelect)
                    newCurrent.Y = fixedRows_;
                else
                    newCurrent.X = fixedCols_;
                break;
            case VK_END:
                if (rowSelect)
                    newCurrent.Y = rowCount_ - 1;
                else
                    newCurrent.X = colCount_ - 1;
                break;
            case VK_TAB:
                if (!shift.Contains(ssAlt)) {
                    bool back = shift.Contains(ssShift);
                    // Stops at a column with a tab stop or back in the starting column, so a grid
                    // without stops does not keep it walking. With 4 columns, 1 of them fixed and
                    // the rest tab stops, Tab in column 3 of row 2 goes to column 1 of row 3.
                    do {
                        if (back) {
                            --newCurrent.X;
                            if (newCurrent.X < fixedCols_) {
                                newCurrent.X = colCount_ - 1;
                                --newCurrent.Y;
                                if (newCurrent.Y < fixedRows_) newCurrent.Y = rowCount_ - 1;
                            }
                            back = false;
                        } else {
                            ++newCurrent.X;
                            if (newCurrent.X >= colCount_ || ColumnEndsRow(newCurrent.X)) {
                                newCurrent.X = fixedCols_;
                                ++newCurrent.Y;
                                if (newCurrent.Y >= rowCount_) newCurrent.Y = fixedRows_;
                            }
                        }
                    } while (!(tabStops_[newCurrent.X] || newCurrent.X == current_.X));
                    shift.Exclude(ssShift);
                }
                break;
            case VK_F2:
                SetEditorMode(true);
                break;
            default:
                break;
        }
    }
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    newTopLeft.X = std::clamp(newTopLeft.X, fixedCols_, std::max(fixedCols_, maxTopLeft.X));
    newTopLeft.Y = std::clamp(newTopLeft.Y, fixedRows_, std::max(fixedRows_, maxTopLeft.Y));
    if (!(newTopLeft == topLeft_)) MoveTopLeft(newTopLeft.X, newTopLeft.Y);
    // std::clamp needs a lower bound no greater than the upper, so with 1 column that is also
    // fixed the lower bound becomes 0.
    newCurrent.X = std::clamp(newCurrent.X, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    newCurrent.Y = std::clamp(newCurrent.Y, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    if (!(newCurrent == current_))
        MoveCurrent(newCurrent.X, newCurrent.Y, !shift.Contains(ssShift) || key == VK_TAB, true);
}

bool TCustomGrid::ToggleEditorOnReturn(char& key) {
    if (options_.Contains(goAlwaysShowEditor) || key != '\r') return false;
    if (editorMode_)
        HideEditor();
    else
        ShowEditor();
    key = 0;
    return true;
}

void TCustomGrid::KeyPress(char& key) {
    TCustomControl::KeyPress(key);
    if (key == 0) return;
    if (ToggleEditorOnReturn(key)) return;
    // A character typed into the grid itself opens the editor and goes into it.
    unsigned char c = static_cast<unsigned char>(key);
    // c is unsigned, so both bytes of a GBK pair pass the test even where char is signed. Keys
    // from the editor are left alone; Backspace is used up without opening it.
    if ((c >= 32 || c == 8) && !keyFromEditor_) {
        if (c != 8 && CanEditAcceptKey(key)) TypeIntoEditor(key);
        key = 0;
    }
}

// ---- TCustomGrid: mouse ---------------------------------------------------------------------

bool TCustomGrid::TakeFocus() {
    // Focus in the editor counts as the grid's own, so a click on the grid does not pull it away.
    if (Focused() || (editor_ && editor_->Focused())) return true;
    if (!CanFocus()) return false;
    try {
        SetFocus();
    } catch (const base::EInvalidOperation&) {
        return false;
    }
    return true;
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (TakeFocus() && button == mbLeft && !shift.Contains(ssDouble)) StartMousePress(shift, x, y);
    TCustomControl::MouseDown(button, shift, x, y);
}

// Tests a sizing border first, then a header cell that can be dragged, then an ordinary cell. The
// gridState_ set here decides what MouseMove and MouseUp do with the rest of the drag.
void TCustomGrid::StartMousePress(TShiftState shift, int x, int y) {
    mousePos_ = Point(x, y);
    int index = -1;
    TGridState sizing = CalcSizingState(x, y, index);
    if (sizing != gsNormal) {
        gridState_ = sizing;
        sizingIndex_ = index;
        sizingPos_ = sizing == gsColSizing ? x : y;
        Invalidate();
        return;
    }
    TGridCoord cell = MouseCoord(x, y);
    if (cell.X < 0 || cell.Y < 0) return;
    if (cell.Y < fixedRows_ && cell.X >= fixedCols_ && options_.Contains(goColMoving)) {
        gridState_ = gsColMoving;
        // Source and target start equal, and MouseUp moves nothing while they are, so a plain
        // click on a header reorders nothing.
        moveIndex_ = movePos_ = cell.X;
        return;
    }
    if (cell.X < fixedCols_ && cell.Y >= fixedRows_ && options_.Contains(goRowMoving)) {
        gridState_ = gsRowMoving;
        moveIndex_ = movePos_ = cell.Y;
        return;
    }
    if (cell.X < fixedCols_ || cell.Y < fixedRows_) return;
    // A click on the cell that is already current opens the editor and starts neither a selection
    // drag nor the timer.
    if (options_.Contains(goEditing) && cell == current_) {
        ShowEditor();
        return;
    }
    MoveCurrent(cell.X, cell.Y, !shift.Contains(ssShift), true);
    UpdateEditor();
    gridState_ = gsSelecting;
    // Lets TimedScroll extend the selection while the pointer rests outside the cells and sends no
    // moves.
    timer_->SetEnabled(true);
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    mousePos_ = Point(x, y);
    switch (gridState_) {
        case gsSelecting: {
            TGridCoord cell = MouseCoord(x, y);
            if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && !(cell == current_))
                MoveCurrent(cell.X, cell.Y, false, false);
            break;
        }
        case gsColSizing:
            sizingPos_ = x;
            Invalidate();
            break;
        case gsRowSizing:
            sizingPos_ = y;
            Invalidate();
            break;
        case gsColMoving: {
            // Looks up the column at y 0, so the pointer may stray up or down during the drag.
            // Over a fixed column the last target is kept.
            TGridCoord cell = MouseCoord(x, 0);
            if (cell.X >= fixedCols_) movePos_ = cell.X;
            Invalidate();
            break;
        }
        case gsRowMoving: {
            TGridCoord cell = MouseCoord(0, y);
            if (cell.Y >= fixedRows_) movePos_ = cell.Y;
            Invalidate();
            break;
        }
        default:
            break;
    }
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Copied and reset before the change is applied, so code reached from the calls below sees
    // gsNormal.
    TGridState state = gridState_;
    gridState_ = gsNormal;
    timer_->SetEnabled(false);
    switch (state) {
        case gsColSizing: {
            // A negative left edge leaves the width as it was. With the edge at 100, release at
            // 160 gives 60, and release at 90 gives the minimum of 1.
            int left = ColLeft(sizingIndex_);
            if (left >= 0) SetColWidths(sizingIndex_, std::max(x - left, 1));
            break;
        }
        case gsRowSizing: {
            int top = RowTop(sizingIndex_);
            if (top >= 0) SetRowHeights(sizingIndex_, std::max(y - top, 1));
            break;
        }
        case gsColMoving:
            if (movePos_ >= 0 && movePos_ != moveIndex_) MoveColumn(moveIndex_, movePos_);
            break;
        case gsRowMoving:
            if (movePos_ >= 0 && movePos_ != moveIndex_) MoveRow(moveIndex_, movePos_);
            break;
        default:
            break;
    }
    Invalidate();
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomGrid::TimedScroll() {
    if (gridState_ != gsSelecting) {
        timer_->SetEnabled(false);
        return;
    }
    // Steps at most one cell on each axis per call. A pointer held past the right edge takes
    // column 5 to 6, then 7, until the clamp holds it at the last column and MoveCurrent is no
    // longer called.
    TGridCoord target = current_;
    if (mousePos_.X >= ClientWidth()) ++target.X;
    if (mousePos_.X < FixedWidth()) --target.X;
    if (mousePos_.Y >= ClientHeight()) ++target.Y;
    if (mousePos_.Y < FixedHeight()) --target.Y;
    target.X = std::clamp(target.X, fixedCols_, colCount_ - 1);
    target.Y = std::clamp(target.Y, fixedRows_, rowCount_ - 1);
    if (!(target == current_)) MoveCurrent(target.X, target.Y, false, true);
}

}  // namespace vcl

namespace vcl {
namespace {

// A script's "cell COL ROW TEXT": the user clicks the cell, types the text into its editor
// and leaves the cell, which hands the text to the grid. The click is what moves a grid over
// a data set to the record of the row; a cell scrolled out of sight is moved to instead.
const bool typesIntoCells = RegisterUiControlStep("cell", [](TComponent& target, const std::string& step) {
    auto* grid = dynamic_cast<TCustomGrid*>(&target);
    if (!grid) return false;
    std::istringstream in(step);
    int col = -1, row = -1;
    in >> col >> row;
    std::string text;
    std::getline(in >> std::ws, text);
    // "2 3 hello world" gives column 2, row 3 and the rest as text; "2 3" alone reaches the end of
    // input, which is allowed, and empties the cell. Letters in place of a number throw here,
    // while a missing number stays -1 and fails the range check.
    if (!in.eof() && in.fail()) throw base::EConvertError("no cell in \"" + step + "\"");
    if (col < 0 || row < 0 || col >= grid->ColCount() || row >= grid->RowCount())
        throw base::EConvertError("no cell " + std::to_string(col) + "," + std::to_string(row));
    // Comes before ShowEditor because, without goAlwaysShowEditor, CanEditShow wants the grid
    // focused or active in its form.
    if (grid->CanFocus()) grid->SetFocus();
    const TRect cell = grid->CellRect(col, row);
    if (cell.Width() > 0 && cell.Height() > 0 && row >= grid->FixedRows() &&
        col >= grid->FixedCols()) {
        const int x = cell.Left + cell.Width() / 2;
        const int y = cell.Top + cell.Height() / 2;
        grid->SimulateMouseDown(mbLeft, {}, x, y);
        grid->SimulateMouseUp(mbLeft, {}, x, y);
    }
    if (grid->Col() != col) grid->SetCol(col);
    if (grid->Row() != row) grid->SetRow(row);
    grid->ShowEditor();
    TInplaceEdit* editor = grid->InplaceEditor();
    // ShowEditor reports nothing when it cannot show the editor, for instance without goEditing,
    // so the outcome is checked here.
    if (!editor || !editor->Visible()) throw base::EConvertError("the cell takes no typing");
    editor->SetText(text);
    grid->HideEditor();
    return true;
});

// A script's "click GRID COL ROW": the user clicks the cell with the mouse, as on a row whose
// record a window's commands then work on.
const bool clicksCells = RegisterUiControlStep("click", [](TComponent& target, const std::string& step) {
    auto* grid = dynamic_cast<TCustomGrid*>(&target);
    if (!grid) return false;
    std::istringstream in(step);
    int col = -1, row = -1;
    in >> col >> row;
    if (in.fail()) throw base::EConvertError("no cell in \"" + step + "\"");
    // A part of the cell named after it ("4 1 button") is its editor's, which its family answers.
    if (std::string part; in >> part) return false;
    if (col < 0 || row < 0 || col >= grid->ColCount() || row >= grid->RowCount())
        throw base::EConvertError("no cell " + std::to_string(col) + "," + std::to_string(row));
    const TRect cell = grid->CellRect(col, row);
    // Unlike the "cell" step, this one does not fall back to setting Col and Row.
    if (cell.IsEmpty()) throw base::EConvertError("the cell is not shown");
    const int x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
    grid->SimulateMouseDown(mbLeft, {}, x, y);
    // The release ends the press; MouseUp puts gridState_ back to gsNormal and stops the selection
    // timer.
    grid->SimulateMouseUp(mbLeft, {}, x, y);
    return true;
});

}  // namespace
}  // namespace vcl
