/*
 * Shows a data set in a grid, one buffered record per row, and writes cell edits back to its
 * fields. Notifications from the data link lead either to LayoutChanged, which rebuilds columns,
 * widths and row count, or to the lighter DataChanged and RecordChanged, which refresh rows and
 * the cell editor. The grid holds just the records that fit its height, so a separate vertical bar
 * moves through the whole data set while the link's active record picks the current row. Marked
 * rows are kept as bookmarks, not row numbers, and so survive scrolling. The flags layingOut_ and
 * syncing_ let overrides tell the grid's own changes from the user's.
 */
#include "common/controls/thdbgrid.h"

#include <algorithm>

#include "common/controls/dbgridinplaceedit.h"
#include "common/controls/gridnumbers.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/resbitmaps.h"

namespace common {

// ---- TGridDataLink --------------------------------------------------------------------------

void TGridDataLink::ActiveChanged() {
    grid_->LinkActiveChanged();
}

void TGridDataLink::DataSetChanged() {
    grid_->DataChanged();
}

// The scroll distance is ignored: row count, current row and bar are all worked out afresh from
// the link.
void TGridDataLink::DataSetScrolled(int) {
    grid_->DataChanged();
}

void TGridDataLink::RecordChanged(data::TField*) {
    grid_->RecordChanged();
}

void TGridDataLink::UpdateData() {
    grid_->UpdateData();
}

// The indicator picture depends on the data set's state, so entering or leaving edit mode needs a
// repaint.
void TGridDataLink::EditingChanged() {
    grid_->Invalidate();
}

void TGridDataLink::LayoutChanged() {
    grid_->LayoutChanged();
}

// ---- TBookmarkList --------------------------------------------------------------------------

data::TDataSet* TBookmarkList::DataSet() const {
    // Callers can use the result unchecked: a missing or closed data set throws here instead of
    // giving null.
    data::TDataSet* dataSet = grid_->LinkedDataSet();
    if (!dataSet || !dataSet->Active())
        throw base::EDatabaseError("Cannot perform this operation on a closed dataset");
    return dataSet;
}

data::TBookmark TBookmarkList::Items(int index) const {
    if (index < 0 || index >= Count())
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return list_[static_cast<std::size_t>(index)];
}

// Binary search, which relies on list_ being sorted by Id; SetCurrentRowSelected keeps that order.
bool TBookmarkList::Contains(data::TBookmark bookmark) const {
    auto it = std::lower_bound(list_.begin(), list_.end(), bookmark,
                               [](data::TBookmark a, data::TBookmark b) { return a.Id < b.Id; });
    return it != list_.end() && *it == bookmark;
}

// Unlike DataSet(), this answers false for a missing, closed or empty data set, so it can be asked
// at any time without an exception.
bool TBookmarkList::CurrentRowSelected() const {
    data::TDataSet* dataSet = grid_->LinkedDataSet();
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty()) return false;
    return Contains(dataSet->GetBookmark());
}

void TBookmarkList::SetCurrentRowSelected(bool on) {
    data::TBookmark current = DataSet()->GetBookmark();
    // The search gives both the match, if there is one, and the place to insert. With Ids 3 and 7
    // held and 5 current, it points at 7; inserting there gives 3, 5, 7 and keeps the order
    // Contains needs.
    auto it = std::lower_bound(list_.begin(), list_.end(), current,
                               [](data::TBookmark a, data::TBookmark b) { return a.Id < b.Id; });
    bool there = it != list_.end() && *it == current;
    if (on && !there) list_.insert(it, current);
    if (!on && there) list_.erase(it);
    grid_->Invalidate();
}

void TBookmarkList::Clear() {
    if (list_.empty()) return;
    list_.clear();
    grid_->Invalidate();
}

void TBookmarkList::Delete() {
    data::TDataSet* dataSet = DataSet();
    // Controls are disabled so that the grid does not follow each jump and deletion; both ways out
    // must enable them again.
    dataSet->DisableControls();
    try {
        for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
            // A marked record may already be gone from the data set, so bookmarks that no longer
            // resolve are skipped.
            if (!dataSet->BookmarkValid(*it)) continue;
            dataSet->GotoBookmark(*it);
            dataSet->Delete();
        }
    } catch (...) {
        // After a failure part of the records are already deleted, so the whole selection is
        // dropped before the exception goes on.
        list_.clear();
        dataSet->EnableControls();
        throw;
    }
    // Emptied before controls are enabled, so that a refresh that follows finds no bookmarks of
    // deleted records.
    list_.clear();
    dataSet->EnableControls();
}

// ---- TTHCustomDBGrid ------------------------------------------------------------------------

TTHCustomDBGrid::TTHCustomDBGrid(vcl::TComponent* owner)
    : TTHCustomGrid(owner),
      link_(std::make_unique<TGridDataLink>(this)),
      columns_(std::make_unique<TTHDBGridColumns>(this)),
      selected_(std::make_unique<TBookmarkList>(this)) {
    // The base grid scrolls only sideways. Its rows cover just the buffered records, so vertical
    // scrolling is done by recordBar_ against the data set.
    SetScrollBars(vcl::ssHorizontal);
    recordBar_ = new vcl::TScrollBar(this);
    recordBar_->SetKind(vcl::sbVertical);
    recordBar_->SetParent(this);
    recordBar_->SetTabStop(false);
    recordBar_->SetVisible(false);
    recordBar_->OnScroll = [this](vcl::TObject*, vcl::TScrollCode code, int& position) {
        RecordBarScrolled(code, position);
        data::TDataSet* dataSet = LinkedDataSet();
        // After the move, position is set back to where the data set really landed, so the thumb
        // follows the record. RecNo counts from 1 and the bar from 0: record 21 gives position 20.
        position = LinkActive() ? std::max(dataSet->RecNo() - 1, 0) : 0;
    };
    SetDefaultRowHeight(rowsHeight_);
    // The order matters: DrawCell picks these bitmaps by index, 0 for the arrow, 1 for edit, 2 for
    // insert, 3 for a marked row and 4 for a marked current row.
    for (const char* name :
         {"THDBGARROW", "THDBEDIT", "THDBINSERT", "THDBMULTIDOT", "THDBMULTIARROW"}) {
        auto bitmap = std::make_unique<vcl::TBitmap>();
        vcl::LoadResourceBitmap(*bitmap, name);
        indicators_.push_back(std::move(bitmap));
    }
    OnColumnsNeeded = [this](vcl::TObject*) { RebuildColumnDefinitions(); };
    SetOptions(dbOptions_);
    LayoutChanged();
}

TTHCustomDBGrid::~TTHCustomDBGrid() {
    ReleaseSharedSorter();
    // The update is left open on purpose of teardown: columns_ stays in its updating state while
    // the link is detached and the members are destroyed.
    columns_->BeginUpdate();
    link_->SetDataSource(nullptr);
}

data::TDataSet* TTHCustomDBGrid::LinkedDataSet() const {
    return link_->DataSource() ? link_->DataSource()->DataSet() : nullptr;
}

bool TTHCustomDBGrid::LinkActive() const {
    return link_->Active();
}

void TTHCustomDBGrid::SetDataSource(data::TDataSource* source) {
    if (source == link_->DataSource()) return;
    // Bookmarks belong to the old data set and mean nothing in the next one, so they go before the
    // link is switched.
    selected_->Clear();
    link_->SetDataSource(source);
    LayoutChanged();
}

void TTHCustomDBGrid::SetOptions(TDBGridOptions options) {
    // Selecting whole rows rules out cell editing, so both editor options are removed whatever the
    // caller passed.
    if (options.Contains(dgRowSelect)) {
        options.Exclude(dgEditing);
        options.Exclude(dgAlwaysShowEditor);
    }
    // Both comparisons need the old dbOptions_, so they must come before the assignment below.
    bool indicatorChanged = options.Contains(dgIndicator) != dbOptions_.Contains(dgIndicator);
    if (!options.Contains(dgMultiSelect) && dbOptions_.Contains(dgMultiSelect)) selected_->Clear();
    dbOptions_ = options;
    // The base options are built from nothing on each call, so an option left out by the caller is
    // also switched off in the base grid.
    vcl::TGridOptions core{vcl::goFixedVertLine, vcl::goFixedHorzLine};
    if (options.Contains(dgColLines)) core.Include(vcl::goVertLine);
    if (options.Contains(dgRowLines)) core.Include(vcl::goHorzLine);
    if (options.Contains(dgColumnResize)) {
        core.Include(vcl::goColSizing);
        core.Include(vcl::goColMoving);
    }
    if (options.Contains(dgTabs)) core.Include(vcl::goTabs);
    if (options.Contains(dgRowSelect)) core.Include(vcl::goRowSelect);
    if (options.Contains(dgEditing)) core.Include(vcl::goEditing);
    if (options.Contains(dgAlwaysShowEditor)) core.Include(vcl::goAlwaysShowEditor);
    TTHCustomGrid::SetOptions(core);
    if (indicatorChanged) {
        // The indicator shifts column positions by one, so the old definitions no longer match and
        // are dropped before the layout is rebuilt. The fixed column count follows once the grid
        // has its new number of columns.
        GridCols().Clear();
        LayoutChanged();
        TTHCustomGrid::SetFixedCols(options.Contains(dgIndicator) ? 1 : 0);
    } else {
        LayoutChanged();
    }
}

void TTHCustomDBGrid::SetRowsHeight(int height) {
    if (height == rowsHeight_) return;
    rowsHeight_ = height;
    LayoutChanged();
}

// Counts the columns bound to a field, which can be fewer than the columns defined.
int TTHCustomDBGrid::GetFieldCount() const {
    int n = 0;
    for (int i = 0; i < columns_->Count(); ++i)
        if (columns_->Items(i)->Field()) ++n;
    return n;
}

TColumn* TTHCustomDBGrid::SelectedColumn() const {
    // Null results when the current cell is in the indicator, or in the blank column that
    // LayoutChanged keeps when no columns exist.
    int index = Col() - IndicatorOffset();
    return index >= 0 && index < columns_->Count() ? columns_->Items(index) : nullptr;
}

data::TField* TTHCustomDBGrid::SelectedField() const {
    TColumn* column = SelectedColumn();
    return column ? column->Field() : nullptr;
}

// The width fits the field's display width in "0" characters plus 4 pixels, and the caption as
// well when titles are shown. With a 7-pixel "0" and a display width of 10 this gives 74; a
// 90-pixel caption raises it to 94. The canvas font is left changed.
int TTHCustomDBGrid::DefaultColumnWidth(TColumn& column) {
    data::TField* field = column.Field();
    if (!field) return DefaultColWidth();
    vcl::TCanvas& canvas = Canvas();
    canvas.Font().Assign(column.Font());
    int width = canvas.TextWidth("0") * field->DisplayWidth() + 4;
    if (dbOptions_.Contains(dgTitles)) {
        canvas.Font().Assign(column.Title().Font());
        width = std::max(width, canvas.TextWidth(column.Title().Caption()) + 4);
    }
    return width;
}

// Keeps the columns in one of two modes. If at least one column is not in automatic_, the layout
// counts as defined and the automatic ones are removed; otherwise the columns mirror the visible
// fields of the open data set, and a closed one leaves none.
void TTHCustomDBGrid::BuildAutomaticColumns() {
    bool defined = false;
    for (int i = 0; i < columns_->Count(); ++i)
        if (!automatic_.count(columns_->Items(i))) defined = true;
    if (defined) {
        // Goes backwards so that a deletion does not shift the indices still to be visited. The
        // pointer leaves automatic_ first, while the column still exists.
        for (int i = columns_->Count() - 1; i >= 0; --i)
            if (automatic_.count(columns_->Items(i))) {
                automatic_.erase(columns_->Items(i));
                columns_->Delete(i);
            }
        return;
    }
    data::TDataSet* dataSet = LinkedDataSet();
    std::vector<std::string> wanted;
    if (LinkActive() && dataSet)
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            if (dataSet->Fields()[i]->Visible())
                wanted.push_back(dataSet->Fields()[i]->FieldName());
    std::vector<std::string> have;
    for (int i = 0; i < columns_->Count(); ++i) have.push_back(columns_->Items(i)->FieldName());
    // With the same names in the same order the existing columns stay, and with them their widths
    // and other settings.
    if (wanted == have) return;
    columns_->Clear();
    // The set holds pointers to the columns just removed, so it has to be emptied together with
    // them.
    automatic_.clear();
    for (const std::string& name : wanted) {
        TColumn* column = columns_->Add();
        column->fieldName_ = name;
        automatic_.insert(column);
    }
}

// Rebuilds everything that depends on columns, fields or options. The steps build on each other:
// columns settle the column count, the title row settles how many records fit, and the current row
// and the bar need the final row count.
void TTHCustomDBGrid::LayoutChanged() {
    // The steps below can call back into this method, so a nested call returns at once.
    // ColWidthsChanged reads the same flag to ignore widths set here.
    if (layingOut_ || ComponentState().Contains(vcl::csDestroying)) return;
    layingOut_ = true;
    // Fields come and go with the data set's opening and closing: bind them afresh.
    for (int i = 0; i < columns_->Count(); ++i) columns_->Items(i)->field_ = nullptr;
    try {
        columns_->BeginUpdate();
        BuildAutomaticColumns();
        columns_->EndUpdateQuietly();
        SetDefaultRowHeight(rowsHeight_);
        SyncHeaderRow();
        // One data column remains even without any defined: 0 columns with an indicator offset of
        // 1 make 2, and 5 columns make 6.
        int cols = std::max(columns_->Count(), 1) + IndicatorOffset();
        if (cols != ColCount()) {
            GridCols().Clear();
            vcl::TCustomGrid::SetColCount(cols);
        }
        if (dbOptions_.Contains(dgTitles) != (FixedRows() > 0))
            vcl::TCustomGrid::SetFixedRows(TitleOffset());
        UpdateRowCount();
        ApplyColumnAttributes();
        RebuildColumnDefinitions();
        SyncCurrentRow();
        UpdateRecordBar();
    } catch (...) {
        layingOut_ = false;
        throw;
    }
    layingOut_ = false;
    Invalidate();
}

void TTHCustomDBGrid::ApplyColumnAttributes() {
    // The indicator column has a fixed width of 11 pixels.
    if (IndicatorOffset() > 0 && ColCount() > 0) StoreColWidth(0, 11);
    for (int i = 0; i < columns_->Count(); ++i) {
        int col = i + IndicatorOffset();
        if (col >= ColCount()) break;
        TColumn* column = columns_->Items(i);
        data::TField* field = column->Field();
        // Tab stops only at columns whose field could be edited; read-only, calculated and unbound
        // ones are skipped.
        bool editable = !column->ReadOnly() && LinkActive() && field && !field->Calculated() &&
                        !field->ReadOnly();
        SetTabStops(col, editable);
        StoreColWidth(col, column->Width());
    }
}

// Fits the link's buffer to the height, then gives the grid one row per buffered record. With a
// height of 200, a header of 20, lines of 1 and rows of 17, the room is 179 and 179 / 18 gives 9
// records. If only 4 exist, the grid has the title row and 4 rows.
void TTHCustomDBGrid::UpdateRowCount() {
    int rowRoom = ClientHeight() - (TitleOffset() ? HeaderHeight() + GridLineWidth() : 0);
    int visible = std::max(rowRoom / std::max(rowsHeight_ + GridLineWidth(), 1), 1);
    link_->SetBufferCount(visible);
    int records = LinkActive() ? link_->RecordCount() : 0;
    // An empty or closed data set still gets one blank data row.
    int rows = TitleOffset() + std::max(records, 1);
    if (rows != RowCount()) {
        // Changing the row count can move the current cell, and syncing_ keeps SelectCell from
        // firing OnColExit for that. The old value is put back so that nested use works.
        bool was = syncing_;
        syncing_ = true;
        vcl::TCustomGrid::SetRowCount(rows);
        syncing_ = was;
    }
}

// Moves the grid's current row to the link's active record. With a title row, active record 3
// becomes row 4. The result is clamped to the last row, so UpdateRowCount should run first.
void TTHCustomDBGrid::SyncCurrentRow() {
    if (!LinkActive()) return;
    int row = TitleOffset() + std::max(link_->ActiveRecord(), 0);
    row = std::min(row, RowCount() - 1);
    if (row == Row()) return;
    bool was = syncing_;
    syncing_ = true;
    try {
        MoveCurrentTo(Col(), row, true, false);
    } catch (...) {
        syncing_ = was;
        throw;
    }
    syncing_ = was;
}

int TTHCustomDBGrid::ClientWidth() const {
    int width = TTHCustomGrid::ClientWidth();
    // The record bar is a child control lying over the grid, so its width has to be taken off the
    // room for columns.
    if (recordBar_ && recordBar_->Visible()) width -= recordBar_->Width();
    return std::max(width, 0);
}

void TTHCustomDBGrid::UpdateRecordBar() {
    if (!recordBar_) return;
    data::TDataSet* dataSet = LinkedDataSet();
    // This is the data set's total, whereas the link's RecordCount used in UpdateRowCount covers
    // just the buffered records.
    int records = LinkActive() ? dataSet->RecordCount() : 0;
    int shown = std::max(RowCount() - TitleOffset(), 1);
    bool visible = LinkActive() && records > shown;
    if (visible != recordBar_->Visible()) {
        recordBar_->SetVisible(visible);
        // ClientWidth depends on the bar being visible, so the horizontal scroll range must be
        // worked out again.
        UpdateScrollBars();
    }
    if (!visible) return;
    // The bar ends above the horizontal one when that is shown, so that they do not overlap.
    int bottom = HorzScrollBar()->Visible() ? HorzScrollBar()->Top() : Height();
    recordBar_->SetBounds(Width() - 16, 0, 16, bottom);
    // With 50 records, 10 rows and RecNo 21 the bar runs from 0 to 49, stands at 20 and has a page
    // of 10. A RecNo below 1 is shown as position 0.
    recordBar_->SetParams(std::max(dataSet->RecNo() - 1, 0), 0, records - 1);
    recordBar_->SetPageSize(shown);
}

void TTHCustomDBGrid::RecordBarScrolled(vcl::TScrollCode code, int position) {
    data::TDataSet* dataSet = LinkedDataSet();
    if (!LinkActive()) return;
    int page = std::max(RowCount() - TitleOffset(), 1);
    switch (code) {
        case vcl::scLineUp:
            MoveRecordBy(-1);
            break;
        case vcl::scLineDown:
            MoveRecordBy(1);
            break;
        case vcl::scPageUp:
            MoveRecordBy(-page);
            break;
        case vcl::scPageDown:
            MoveRecordBy(page);
            break;
        case vcl::scPosition:
        case vcl::scTrack:
            // Jumps to an absolute place first hand over the pending cell text, which belongs to
            // the record being left.
            UpdateData();
            dataSet->SetRecNo(position + 1);
            break;
        case vcl::scTop:
            UpdateData();
            dataSet->First();
            break;
        case vcl::scBottom:
            UpdateData();
            dataSet->Last();
            break;
        default:
            break;
    }
}

// Opening or closing changes which fields exist, so a plain refresh is not enough and the columns
// are bound again.
void TTHCustomDBGrid::LinkActiveChanged() {
    LayoutChanged();
}

// Row count comes first, because SyncCurrentRow clamps to it and UpdateRecordBar derives its page
// from it.
void TTHCustomDBGrid::DataChanged() {
    UpdateRowCount();
    SyncCurrentRow();
    UpdateRecordBar();
    InvalidateEditor();
    // The editor is reloaded only while browsing; in edit or insert state that would overwrite
    // text the user is typing.
    if (EditorMode() && InplaceEditor() && InplaceEditor()->Visible() &&
        link_->DataSet()->State() == data::dsBrowse)
        InplaceEditor()->UpdateContents();
    Invalidate();
}

void TTHCustomDBGrid::RecordChanged() {
    Invalidate();
    // A field change refreshes the open editor unless the user has already altered its text, which
    // must not be lost.
    if (EditorMode() && InplaceEditor() && InplaceEditor()->Visible() &&
        !InplaceEditor()->Modified())
        InplaceEditor()->UpdateContents();
}

void TTHCustomDBGrid::BoundsChanged() {
    TTHCustomGrid::BoundsChanged();
    if (!link_) return;
    // A new size changes how many records fit but not the columns, so no full layout is needed.
    UpdateRowCount();
    UpdateRecordBar();
}

void TTHCustomDBGrid::Notification(vcl::TComponent* component, vcl::TOperation operation) {
    TTHCustomGrid::Notification(component, operation);
    if (operation != vcl::opRemove || !columns_) return;
    // When a component is removed, columns still pointing to it as their popup menu let go of it,
    // or they would keep a dangling pointer.
    for (int i = 0; i < columns_->Count(); ++i)
        if (static_cast<vcl::TComponent*>(columns_->Items(i)->PopupMenu()) == component)
            columns_->Items(i)->SetPopupMenu(nullptr);
}

// Copies the columns' settings into the base grid's definitions, which DrawCell and SetEditText
// later look up by field name. Whatever was changed directly in a definition is lost here, since
// the list is cleared and refilled.
void TTHCustomDBGrid::RebuildColumnDefinitions() {
    int base = dbOptions_.Contains(dgIndicator) ? 2 : 1;
    SetColumnsManaged(base);
    EnsureColumnDefinitions();
    TGridCols& defs = GridCols();
    if (columns_->Count() == 0) return;
    defs.BeginUpdate();
    defs.Clear();
    defs.Add();
    int left = 0;
    int line = dbOptions_.Contains(dgColLines) ? 1 : 0;
    for (int i = 0; i < columns_->Count(); ++i) {
        defs.Add();
        TColumn* column = columns_->Items(i);
        // With the indicator base is 2, so column 0 fills entry 1 and entry 0 is left for the
        // indicator; without it column 0 fills entry 0.
        TGridCol* def = defs.Items(base - 1 + i);
        def->SetTitleFont(column->Title().Font());
        def->SetHeaderCell(column->WidthAssigned() ? column->Width() : 0, vcl::taCenter,
                           column->Title().Caption());
        def->SetColName(column->FieldName());
        def->SetReadOnly(false);
        def->SetAlignment(column->Alignment());
        def->SetDataTypePro(column->DataTypePro());
        def->SetDataWidth(column->DataWidth());
        def->SetDataDec(column->DataDec());
        def->SetLoadButton(column->LoadButton());
        def->SetPopupMenu(column->PopupMenu());
        def->SetHeaderLeft(left);
        def->SetHeaderTop(0);
        // Running left edge of the headers: widths 50 and 70 with 1-pixel lines place three
        // headers at 0, 51 and 122.
        left += std::max(def->Width(), 0) + line;
    }
    defs.EndUpdate();
}

// ---- Drawing --------------------------------------------------------------------------------

void TTHCustomDBGrid::DrawCell(int col, int row, const vcl::TRect& rect,
                               vcl::TGridDrawState state) {
    vcl::TCanvas& canvas = Canvas();
    int dataRow = row - TitleOffset();
    int dataCol = col - IndicatorOffset();
    // Title cells are not painted here.
    if (dataRow < 0) return;
    if (dataCol < 0) {
        canvas.Brush().SetColor(FixedColor());
        canvas.FillRect(rect);
        if (!LinkActive() || dataRow >= link_->RecordCount()) return;
        int frame = dbOptions_.Contains(dgRowLines) && dbOptions_.Contains(dgColLines) ? 1 : 2;
        bool current = dataRow == link_->ActiveRecord();
        bool multi = selected_->Contains(link_->RecordBookmark(dataRow));
        int image = -1;
        data::TDataSetState st = link_->DataSet()->State();
        // Editing or inserting takes precedence over the mark on the current row. A marked current
        // row in browse state gets 4, an unmarked one 0, a marked row elsewhere 3, and other rows
        // no picture.
        if (current) {
            if (st == data::dsEdit)
                image = 1;
            else if (st == data::dsInsert)
                image = 2;
            else
                image = multi ? 4 : 0;
        } else if (multi) {
            image = 3;
        }
        if (image >= 0) {
            const vcl::TBitmap& b = *indicators_[static_cast<std::size_t>(image)];
            canvas.Draw(rect.Right - b.Width() - frame, (rect.Top + rect.Bottom - b.Height()) / 2,
                        b);
        }
        return;
    }
    TColumn* column = dataCol < columns_->Count() ? columns_->Items(dataCol) : nullptr;
    canvas.Font().Assign(column ? column->Font() : Font());
    canvas.Brush().SetColor(column ? column->Color() : Color());
    bool locked = dataCol < FixedCols() - IndicatorOffset();
    if (locked) {
        // Fixed data columns are filled one pixel beyond the cell on each side, which also covers
        // the lines around it.
        canvas.FillRect(vcl::Rect(rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1));
    }
    if (!LinkActive() || !column || dataRow >= link_->RecordCount()) {
        if (!locked) canvas.FillRect(rect);
        return;
    }
    // Fields read from the link's active record, so it is pointed at the row being painted. It
    // must be restored on both ways out, or the grid would take the painted row for the current
    // one.
    int saved = link_->ActiveRecord();
    link_->SetActiveRecord(dataRow);
    try {
        data::TField* field = column->Field();
        std::string text = field ? field->DisplayText() : std::string();
        int defIndex = field ? ColumnIndexByName(field->FieldName()) : -1;
        if (defIndex > 0) {
            TGridCol* def = GridCols().Items(defIndex);
            if (IsNumberType(def->DataTypePro())) {
                NormalizeNumberText(defIndex, text);
                if (!base::Trim(text).empty()) {
                    double value = ReadNumber(std::string(base::Trim(text)));
                    // A number column shows zero as an empty cell; other values are formatted
                    // again with the definition's decimals.
                    if (value == 0) {
                        text.clear();
                    } else {
                        // Without a data width 15 digits are used, and the result is kept within 1
                        // to 18.
                        int precision = def->DataWidth() > 0 ? def->DataWidth() : 15;
                        text = base::FloatToStrF(
                            value,
                            def->DataTypePro() == dpCurrency ? base::ffNumber : base::ffFixed,
                            std::clamp(precision, 1, 18), def->DataDec());
                    }
                }
            }
        }
        // Marked rows are highlighted regardless of focus; the selected cell only while the grid
        // is active or dgAlwaysShowSelection is set.
        bool highlight = selected_->Contains(link_->RecordBookmark(dataRow)) ||
                         (state.Contains(vcl::gdSelected) &&
                          (dbOptions_.Contains(dgAlwaysShowSelection) || IsActiveGrid()));
        if (highlight) {
            bool plain = !dbOptions_.Contains(dgTitles) && col == Col();
            canvas.Brush().SetColor(plain ? vcl::clHighlight : highLightColor_);
            canvas.Font().SetColor(plain ? vcl::clHighlightText : highlightTextColor_);
        }
        if (DefaultDrawing()) {
            canvas.FillRect(rect);
            int width = canvas.TextWidth(text);
            // For a cell from 10 to 110 and text 40 wide, x is 12 for left, 67 for right and 40
            // for centred alignment.
            int x = rect.Left + 2;
            if (column->Alignment() == vcl::taRightJustify)
                x = rect.Right - width - 3;
            else if (column->Alignment() == vcl::taCenter)
                x = rect.Left + rect.Width() / 2 - width / 2;
            int y =
                std::max(rect.Top, (rect.Top + rect.Bottom - canvas.TextHeight("W")) / 2 - 2) + 2;
            canvas.TextRect(rect, x, y, text);
        }
        // OnDrawDataCell fires only when every column was made automatically. Both handlers run
        // before the active record is restored, so field values they read belong to the painted
        // row.
        bool automaticOnly = automatic_.size() == static_cast<std::size_t>(columns_->Count());
        if (automaticOnly && OnDrawDataCell) OnDrawDataCell(this, rect, field, state);
        if (OnDrawColumnCell) OnDrawColumnCell(this, rect, dataCol, column, state);
    } catch (...) {
        link_->SetActiveRecord(saved);
        throw;
    }
    link_->SetActiveRecord(saved);
}

bool TTHCustomDBGrid::IsActiveGrid() const {
    return IsActiveControl();
}

// ---- Editing --------------------------------------------------------------------------------

vcl::TInplaceEdit* TTHCustomDBGrid::CreateEditor() {
    return new TTHDBGridInplaceEdit(this);
}

bool TTHCustomDBGrid::CanModifyData() const {
    data::TDataSet* dataSet = LinkedDataSet();
    return LinkActive() && dataSet && dataSet->CanModify() && !link_->ReadOnly() &&
           !TTHCustomGrid::ReadOnly();
}

// Read-only fields do not matter here: the editor may open on them to show the text, and
// CanEditModify decides whether it can be changed.
bool TTHCustomDBGrid::CanEditShow() const {
    if (!LinkActive() || !dbOptions_.Contains(dgEditing) || !TTHCustomGrid::CanEditShow())
        return false;
    TColumn* column = SelectedColumn();
    return column && column->Field();
}

bool TTHCustomDBGrid::CanEditModify() const {
    TColumn* column = SelectedColumn();
    data::TField* field = column ? column->Field() : nullptr;
    return CanModifyData() && column && !column->ReadOnly() && field && !field->ReadOnly() &&
           !field->Calculated();
}

std::string TTHCustomDBGrid::GetEditText(int col, int) {
    int index = col - IndicatorOffset();
    if (index < 0 || index >= columns_->Count()) return {};
    data::TField* field = columns_->Items(index)->Field();
    // The editor gets the field's Text, while DrawCell paints DisplayText.
    return field ? field->Text() : std::string();
}

void TTHCustomDBGrid::SetEditText(int col, int, const std::string& text) {
    int index = col - IndicatorOffset();
    if (index < 0 || index >= columns_->Count() || !LinkActive()) return;
    data::TField* field = columns_->Items(index)->Field();
    // Unchanged text returns early, so merely leaving a cell does not put the data set into edit
    // state. CanEditModify judges the selected column, so col is expected to be that one.
    if (!field || field->Text() == text || !CanEditModify()) return;
    std::string value = text;
    int def = ColumnIndexByName(field->FieldName());
    if (def >= 0 && GridCols().Items(def)->DataTypePro() == dpDecimal)
        NormalizeNumberText(def, value);
    // If the data set refuses to enter edit state, the new text is dropped.
    if (!link_->Edit()) return;
    field->SetText(value);
}

bool TTHCustomDBGrid::SelectCell(int& col, int& row) {
    (void)row;
    // OnColExit is meant for the user's moves between columns; moves made while syncing_ is set
    // stay silent.
    if (col != Col() && !syncing_) Fire(OnColExit);
    return true;
}

void TTHCustomDBGrid::ColumnMoved(int from, int to) {
    int offset = IndicatorOffset();
    // Grid positions include the indicator, columns_ does not: with an offset of 1, a move from 3
    // to 1 becomes 2 to 0. Moves touching the indicator are ignored.
    if (from - offset < 0 || to - offset < 0) return;
    columns_->BeginUpdate();
    columns_->Move(from - offset, to - offset);
    columns_->EndUpdateQuietly();
    if (OnColumnMoved) OnColumnMoved(this, from - offset, to - offset);
}

void TTHCustomDBGrid::ColWidthsChanged() {
    TTHCustomGrid::ColWidthsChanged();
    // Widths applied by LayoutChanged are not the user's and must not be recorded as assigned.
    if (layingOut_ || !columns_) return;
    for (int i = 0; i < columns_->Count(); ++i) {
        int col = i + IndicatorOffset();
        if (col >= ColCount()) break;
        TColumn* column = columns_->Items(i);
        if (ColWidths(col) != column->Width()) {
            // A width that differs from the column's own came from resizing. It is stored and
            // marked as assigned, so RebuildColumnDefinitions then passes it on instead of 0.
            column->width_ = ColWidths(col);
            column->widthAssigned_ = true;
        }
    }
}

}  // namespace common
