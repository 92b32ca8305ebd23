// Keys, mouse and title-click sorting of the data grid.

#include <algorithm>
#include <memory>

#include "common/controls/thdbgrid.h"
#include "common/controls/wsort.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/uiscript.h"

namespace common {

namespace {

// The one sorter of all data grids: it lives from a title click to the end of that click's
// sort, or across a series of Ctrl-clicks.
std::unique_ptr<TWSort>& SharedSorter() {
    // The static is made on first use; an empty pointer means that no sort is under way and no
    // series of Ctrl-clicks is open.
    static std::unique_ptr<TWSort> sorter;
    return sorter;
}

}  // namespace

// Calling it with no sorter alive does nothing, so error paths may call it freely. The next title
// click makes a new sorter with no fields gathered.
void ReleaseSharedSorter() {
    SharedSorter().reset();
}

// Text still in the visible editor reaches its field only through SetEditText, so whoever leaves
// the current record must come through here first. Without a visible editor it does nothing.
void TTHCustomDBGrid::UpdateData() {
    if (EditorMode() && InplaceEditor() && InplaceEditor()->Visible())
        SetEditText(Col(), Row(), InplaceEditor()->Text());
}

bool TTHCustomDBGrid::AppendAllowed() const {
    return CanModifyData() && dbOptions_.Contains(dgEditing);
}

void TTHCustomDBGrid::MoveRecordBy(int distance) {
    data::TDataSet* dataSet = LinkedDataSet();
    // A distance of 0 returns before UpdateData, so a click in the current row leaves the editor's
    // text where it is.
    if (!LinkActive() || distance == 0) return;
    UpdateData();
    // Stepping down from a new record nobody has changed drops it instead of posting an empty one,
    // and the move ends there. UpdateData has to run first, so that text still in the editor is
    // handed over before Modified is asked.
    if (distance > 0 && dataSet->State() == data::dsInsert && !dataSet->Modified()) {
        dataSet->Cancel();
        return;
    }
    int moved = dataSet->MoveBy(distance);
    // MoveBy returning 0 means there is no further record. Only a single step then appends; a jump
    // of several rows stays on the last record.
    if (distance > 0 && moved == 0 && AppendAllowed() && distance == 1) dataSet->Append();
}

// Walks from the current column to the next tab stop. With an indicator and four columns, first is
// 1 and last is 4: Tab in column 4 moves to the next record and goes on from column 1.
void TTHCustomDBGrid::TabMove(bool forward) {
    if (!LinkActive()) return;
    int first = IndicatorOffset(), last = ColCount() - 1;
    int col = Col();
    // The guard ends the walk after ColCount() + 1 steps, so a grid without a tab stop cannot loop
    // forever.
    for (int guard = 0; guard <= ColCount(); ++guard) {
        col += forward ? 1 : -1;
        if (col > last) {
            data::TDataSet* dataSet = LinkedDataSet();
            int before = dataSet->RecNo();
            bool inserting = dataSet->State() == data::dsInsert;
            MoveRecordBy(1);
            // An unchanged record number without a new insert means the end of the data: the
            // column stays too. A cancelled insert is let through, because it may leave the number
            // unchanged as well.
            if (!inserting && dataSet->RecNo() == before && dataSet->State() != data::dsInsert)
                return;
            col = first;
        } else if (col < first) {
            // Going back never appends; at the first record the move fails and the current column
            // is kept.
            if (LinkedDataSet()->MoveBy(-1) == 0) return;
            col = last;
        }
        if (TabStops(col)) break;
    }
    if (col != Col()) {
        MoveCurrent(col, Row(), true, true);
        Fire(OnColEnter);
    }
}

// The first step also selects the record it starts from. Down twice from record 2 selects 2, 3 and
// 4; Up then finds 3 already selected, so 4 is unselected and the cursor rests on 3.
void TTHCustomDBGrid::ExtendSelection(int distance) {
    data::TDataSet* dataSet = LinkedDataSet();
    if (selected_->Count() == 0) selected_->SetCurrentRowSelected(true);
    data::TBookmark left = dataSet->GetBookmark();
    if (dataSet->MoveBy(distance) == 0) return;
    if (selected_->CurrentRowSelected()) {
        // Back toward the anchor: the record left behind leaves the selection.
        data::TBookmark here = dataSet->GetBookmark();
        // SetCurrentRowSelected works on the current record only, so the cursor goes back to the
        // record it left and then returns.
        dataSet->GotoBookmark(left);
        selected_->SetCurrentRowSelected(false);
        dataSet->GotoBookmark(here);
    } else {
        selected_->SetCurrentRowSelected(true);
    }
}

void TTHCustomDBGrid::DeleteCurrent() {
    data::TDataSet* dataSet = LinkedDataSet();
    if (!LinkActive() || TTHCustomGrid::ReadOnly() || dataSet->IsEmpty() || !CanModifyData())
        return;
    // A single selected record is enough to make the delete apply to the selection, even if the
    // current record is not part of it.
    bool many = selected_->Count() > 0;
    if (dbOptions_.Contains(dgConfirmDelete) &&
        vcl::MessageDlg(many ? "确定删除所有选中的记录吗？" : "确定删除当前记录吗？",
                        vcl::mtConfirmation, vcl::mbOKCancel, 0) != vcl::mrOk)
        return;
    if (many)
        selected_->Delete();
    else
        dataSet->Delete();
}

void TTHCustomDBGrid::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    // This goes past the grid core to the control's own handling, because the moves below must go
    // through the data set and not through grid rows. A key of 0 afterwards means that the key is
    // already used up.
    vcl::TCustomControl::KeyDown(key, shift);
    if (key == 0 || !LinkActive()) return;
    data::TDataSet* dataSet = LinkedDataSet();
    bool ctrl = shift.Contains(vcl::ssCtrl);
    bool rowSelect = dbOptions_.Contains(dgRowSelect);
    int first = IndicatorOffset(), last = ColCount() - 1;
    // The page length: 21 grid rows with a title row give 20, and it never falls below 1.
    int visible = std::max(RowCount() - TitleOffset(), 1);
    auto toColumn = [this](int col) {
        if (col == Col()) return;
        MoveCurrent(col, Row(), true, true);
        Fire(OnColEnter);
    };
    // Any other key ends a multiple selection. Shift and Ctrl are exempt because they arrive as
    // keys of their own before the combination, and Delete because DeleteCurrent still needs the
    // selection.
    if (!(dbOptions_.Contains(dgMultiSelect) && shift.Contains(vcl::ssShift) &&
          (key == vcl::VK_UP || key == vcl::VK_DOWN)) &&
        key != vcl::VK_SHIFT && key != vcl::VK_CONTROL && key != vcl::VK_DELETE)
        selected_->Clear();
    if (dbOptions_.Contains(dgMultiSelect) && shift.Contains(vcl::ssShift) && !ctrl &&
        (key == vcl::VK_UP || key == vcl::VK_DOWN)) {
        ExtendSelection(key == vcl::VK_DOWN ? 1 : -1);
        return;
    }
    switch (key) {
        case vcl::VK_UP:
            // Ctrl stays within the records the link holds: at position 3 of 10, counted from 0,
            // Ctrl+Up moves by -3 and Ctrl+Down by 10 - 1 - 3 = 6.
            if (ctrl)
                MoveRecordBy(-link_->ActiveRecord());
            else
                MoveRecordBy(-1);
            break;
        case vcl::VK_DOWN:
            if (ctrl)
                MoveRecordBy(link_->RecordCount() - 1 - link_->ActiveRecord());
            else
                MoveRecordBy(1);
            break;
        case vcl::VK_PRIOR:
            MoveRecordBy(ctrl ? -link_->ActiveRecord() : -visible);
            break;
        case vcl::VK_NEXT:
            MoveRecordBy(ctrl ? link_->RecordCount() - 1 - link_->ActiveRecord() : visible);
            break;
        case vcl::VK_LEFT:
            if (ctrl)
                toColumn(first);
            else if (rowSelect)
                MoveRecordBy(-1);
            else
                toColumn(std::max(Col() - 1, first));
            break;
        case vcl::VK_RIGHT:
            if (ctrl)
                toColumn(last);
            else if (rowSelect)
                MoveRecordBy(1);
            else
                toColumn(std::min(Col() + 1, last));
            break;
        case vcl::VK_HOME:
            // With whole-row selection or a single column there is no other column to go to, so
            // the key moves through the records instead.
            if (ctrl || rowSelect || columns_->Count() == 1)
                dataSet->First();
            else
                toColumn(first);
            break;
        case vcl::VK_END:
            if (ctrl || rowSelect || columns_->Count() == 1)
                dataSet->Last();
            else
                toColumn(last);
            break;
        case vcl::VK_INSERT:
            if (AppendAllowed()) dataSet->Insert();
            break;
        case vcl::VK_TAB:
            if (!shift.Contains(vcl::ssAlt)) TabMove(!shift.Contains(vcl::ssShift));
            break;
        case vcl::VK_RETURN:
            // Enter in the last column acts like Tab. rowEnd_ tells the KeyPress that follows for
            // the same key that the step is already done.
            if (AutoNext() && Col() == last && !ctrl) {
                HideEditor();
                TabMove(!shift.Contains(vcl::ssShift));
                rowEnd_ = true;
            }
            break;
        case vcl::VK_ESCAPE:
            if (dataSet->State() == data::dsEdit || dataSet->State() == data::dsInsert)
                dataSet->Cancel();
            selected_->Clear();
            if (!dbOptions_.Contains(dgAlwaysShowEditor)) HideEditor();
            break;
        case vcl::VK_F2:
            ShowEditor();
            break;
        case vcl::VK_DELETE:
            if (ctrl) DeleteCurrent();
            break;
        default:
            break;
    }
}

void TTHCustomDBGrid::KeyPress(char& key) {
    // Enter hands the text over before the grid core handles the key, so the core finds the field
    // already written.
    if (key == '\r' && !dbOptions_.Contains(dgAlwaysShowEditor) && EditorMode() &&
        InplaceEditor() && InplaceEditor()->Visible())
        SetEditText(Col(), Row(), InplaceEditor()->Text());
    if (key == '\r' && rowEnd_) {
        bool autoNext = AutoNext();
        // KeyDown has already moved on for this Enter, so AutoNext is off during the core's
        // handling to prevent a second step. It is put back on both ways out, or the grid would
        // lose the setting after an exception.
        SetAutoNext(false);
        try {
            TTHCustomGrid::KeyPress(key);
        } catch (...) {
            SetAutoNext(autoNext);
            rowEnd_ = false;
            throw;
        }
        SetAutoNext(autoNext);
        rowEnd_ = false;
        return;
    }
    TTHCustomGrid::KeyPress(key);
}

void TTHCustomDBGrid::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    pressMovedColumn_ = false;
    SyncHeaderRow();
    if (!LinkActive() || (button == vcl::mbLeft && shift.Contains(vcl::ssDouble))) {
        TTHCustomGrid::MouseDown(button, shift, x, y);
        return;
    }
    vcl::TGridCoord cell = MouseCoord(x, y);
    pressInTitle_ = cell.Y >= 0 && cell.Y < TitleOffset();
    int index = -1;
    // Presses on a column border, or in the title of a grid with resizable columns, belong to the
    // core, which runs the dragging. Only after its MouseDown does GridState tell whether a column
    // move began; MouseUp reads that from pressMovedColumn_.
    if (button == vcl::mbLeft && (CalcSizingState(x, y, index) != vcl::gsNormal ||
                                  (pressInTitle_ && dbOptions_.Contains(dgColumnResize)))) {
        TTHCustomGrid::MouseDown(button, shift, x, y);
        pressMovedColumn_ = GridState() == vcl::gsColMoving;
        return;
    }
    if (!TakeFocus()) return;
    if (button == vcl::mbLeft && cell.X >= 0 && cell.Y >= TitleOffset()) {
        // Compared before the record moves, because the move can change Row(). Pressing the
        // current cell again opens the editor, while the first press on another cell only goes
        // there.
        bool sameCell = cell.X == Col() && cell.Y == Row();
        // The distance in rows is the distance in records: a press in row 5 with row 3 current
        // moves by 2.
        MoveRecordBy(cell.Y - Row());
        if (dbOptions_.Contains(dgMultiSelect)) {
            if (shift.Contains(vcl::ssCtrl))
                selected_->SetCurrentRowSelected(!selected_->CurrentRowSelected());
            else
                selected_->Clear();
        }
        // A press on the indicator changes the record but keeps the current column.
        if (cell.X >= IndicatorOffset() && cell.X != Col()) {
            MoveCurrent(cell.X, Row(), true, true);
            Fire(OnColEnter);
        }
        if (sameCell || dbOptions_.Contains(dgAlwaysShowEditor)) ShowEditor();
    }
    vcl::TCustomControl::MouseDown(button, shift, x, y);
}

void TTHCustomDBGrid::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    // Read before the base call, which may end the sizing state; the release that finishes a
    // resize must not count as a click.
    vcl::TGridState state = GridState();
    TTHCustomGrid::MouseUp(button, shift, x, y);
    if (state == vcl::gsColSizing || state == vcl::gsRowSizing || button != vcl::mbLeft) return;
    if (InplaceEditor() && InplaceEditor()->Visible() &&
        InplaceEditor()->BoundsRect().Contains(vcl::Point(x, y)))
        return;
    vcl::TGridCoord cell = MouseCoord(x, y);
    if (cell.X < 0 || cell.Y < 0) return;
    int dataCol = cell.X - IndicatorOffset();
    TColumn* column =
        dataCol >= 0 && dataCol < columns_->Count() ? columns_->Items(dataCol) : nullptr;
    if (cell.X >= FixedCols() && !pressMovedColumn_) {
        if (cell.Y < TitleOffset()) {
            if (OnTitleClick && column) OnTitleClick(column);
        } else if (OnCellClick) {
            OnCellClick(SelectedColumn());
        }
    }
    if (cell.Y < TitleOffset() && column) TitleClickSort(column, shift.Contains(vcl::ssCtrl));
}

void TTHCustomDBGrid::TitleClickSort(TColumn* column, bool ctrl) {
    // Only client data sets are sorted; with another kind the click has no effect here.
    auto* dataSet = dynamic_cast<data::TClientDataSet*>(LinkedDataSet());
    if (!dataSet || !dataSet->Active() || column->FieldName().empty()) return;
    std::unique_ptr<TWSort>& sorter = SharedSorter();
    if (!sorter) sorter = std::make_unique<TWSort>(nullptr);
    try {
        sorter->SetDatasetSort(dataSet);
        // A plain click starts afresh, while Ctrl keeps the fields that earlier Ctrl-clicks left
        // in the shared sorter.
        if (!ctrl) sorter->ClearSortFields();
        if (!permenentIndex_.empty()) sorter->AddSortField(permenentIndex_, false, true);
        // Repeated clicks on one column alternate the second argument: false for the first click,
        // true for the second, false for the third. Another column starts again at false.
        if (column->FieldName() != lastSortedField_) {
            sorter->AddSortField(column->FieldName(), false, true);
            sortDescending_ = false;
        } else {
            sorter->AddSortField(column->FieldName(), !sortDescending_, true);
            sortDescending_ = !sortDescending_;
        }
        sorter->ApplySort(!ctrl);
        lastSortedField_ = column->FieldName();
    } catch (...) {
        if (!ctrl) ReleaseSharedSorter();
        throw;
    }
    // After a Ctrl-click the sorter stays alive so that the next one can add its column.
    if (!ctrl) ReleaseSharedSorter();
}

}  // namespace common

namespace common {
namespace {

// A script's "select GRID TEXT": the user scrolls to the first row in which a column shows
// the text and clicks it.
const bool selectsRows = vcl::RegisterUiControlStep("select", [](vcl::TComponent& target,
                                                                 const std::string& text) {
    auto* grid = dynamic_cast<TTHCustomDBGrid*>(&target);
    if (!grid) return false;
    data::TDataSet* set = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    if (!set || !set->Active()) throw base::EInvalidOperation("the grid shows no rows");
    // The first match wins, searching record by record and each record from left to right. The
    // data set stays on the matching record, so the click handler finds it current.
    for (set->First(); !set->Eof(); set->Next())
        for (int i = 0; i < grid->Columns().Count(); ++i)
            if (data::TField* field = grid->Columns().Items(i)->Field();
                field && base::Trim(field->DisplayText()) == text) {
                if (grid->OnCellClick) grid->OnCellClick(grid->Columns().Items(i));
                return true;
            }
    throw base::EConvertError("no row shows " + text);
});

}  // namespace
}  // namespace common
