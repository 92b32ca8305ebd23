#pragma once

// The data grid of the lists, registers and report forms: the class library's data grid
// (columns over the fields of a data source, a record indicator, the selected-record list,
// in-place editing of the current record) on the grid core, so that it draws the core's
// header band from typed column definitions, fixes and locks columns on header double
// clicks and keeps the saved column layout. Number columns show their decimals with zero as
// an empty cell, a title click sorts the client data set (Ctrl adds a column), and Enter at
// the last column moves to the next record when AutoNext is on.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/controls/dbgridcolumn.h"
#include "common/controls/thcustomgrid.h"
#include "platform/data/dataset.h"

namespace common {

enum TDBGridOption {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgMultiSelect
};
using TDBGridOptions = vcl::TSet<TDBGridOption>;

class TTHCustomDBGrid;

// The link to the data source: tells the grid of every change of its data set.
class TGridDataLink : public data::TDataLink {
public:
    explicit TGridDataLink(TTHCustomDBGrid* grid) : grid_(grid) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void RecordChanged(data::TField* field) override;
    void UpdateData() override;
    void EditingChanged() override;
    void LayoutChanged() override;

private:
    TTHCustomDBGrid* grid_;
};

// The selected records of a multi-select grid, kept in bookmark order.
class TBookmarkList {
public:
    explicit TBookmarkList(TTHCustomDBGrid* grid) : grid_(grid) {}
    int Count() const { return static_cast<int>(list_.size()); }
    int GetCount() const { return Count(); }
    data::TBookmark Items(int index) const;
    data::TBookmark GetItem(int index) const { return Items(index); }
    bool CurrentRowSelected() const;
    // Selects or unselects the current record and repaints its row.
    void SetCurrentRowSelected(bool on);
    bool Contains(data::TBookmark bookmark) const;
    void Clear();
    // Deletes every selected record, the last first, with the data set's controls disabled.
    void Delete();

private:
    data::TDataSet* DataSet() const;
    TTHCustomDBGrid* grid_;
    std::vector<data::TBookmark> list_;
};

using TDBGridColumnEvent = std::function<void(TColumn* column)>;
using TDrawColumnCellEvent =
    std::function<void(vcl::TObject* sender, const vcl::TRect& rect, int dataCol, TColumn* column,
                       vcl::TGridDrawState state)>;
using TDrawDataCellEvent = std::function<void(vcl::TObject* sender, const vcl::TRect& rect,
                                              data::TField* field, vcl::TGridDrawState state)>;

class TTHCustomDBGrid : public TTHCustomGrid {
public:
    explicit TTHCustomDBGrid(vcl::TComponent* owner);
    // Frees the shared title-click sorter too.
    ~TTHCustomDBGrid() override;

    data::TDataSource* DataSource() const { return link_->DataSource(); }
    // Clears the selected records, links the source and lays the grid out again.
    void SetDataSource(data::TDataSource* source);
    TGridDataLink& DataLink() { return *link_; }
    TTHDBGridColumns& Columns() { return *columns_; }
    TDBGridOptions Options() const { return dbOptions_; }
    void SetOptions(TDBGridOptions options);
    vcl::TColor HighLightColor() const { return highLightColor_; }
    void SetHighLightColor(vcl::TColor color) { highLightColor_ = color; }
    vcl::TColor HighlightTextColor() const { return highlightTextColor_; }
    void SetHighlightTextColor(vcl::TColor color) { highlightTextColor_ = color; }
    // The height of every data row.
    int RowsHeight() const { return rowsHeight_; }
    void SetRowsHeight(int height);
    // Fields that always lead a title-click sort.
    const std::string& PermenentIndex() const { return permenentIndex_; }
    void SetPermenentIndex(const std::string& fields) { permenentIndex_ = fields; }
    vcl::TFont& TitleFont() { return titleFont_; }
    TBookmarkList& SelectedRows() { return *selected_; }
    int GetFieldCount() const;
    // The column of the current grid column, or nullptr on the indicator.
    TColumn* SelectedColumn() const;
    data::TField* SelectedField() const;
    // 1 with dgIndicator, else 0; 1 with dgTitles, else 0.
    int IndicatorOffset() const { return dbOptions_.Contains(dgIndicator) ? 1 : 0; }
    int TitleOffset() const { return dbOptions_.Contains(dgTitles) ? 1 : 0; }

    // Makes the typed column definitions from the columns.
    void RebuildColumnDefinitions();
    // The layout after a change of columns, options, fonts or the data link.
    void LayoutChanged();

    TDBGridColumnEvent OnCellClick;
    TDBGridColumnEvent OnTitleClick;
    vcl::TNotifyEvent OnColEnter;
    vcl::TNotifyEvent OnColExit;
    vcl::TMovedEvent OnColumnMoved;
    TDrawColumnCellEvent OnDrawColumnCell;
    TDrawDataCellEvent OnDrawDataCell;
    vcl::TNotifyEvent OnEditButtonClick;

protected:
    friend class TGridDataLink;
    friend class TBookmarkList;
    friend class TColumn;

    void DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) override;
    bool CanEditShow() const override;
    bool CanEditModify() const override;
    std::string GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const std::string& text) override;
    bool SelectCell(int& col, int& row) override;
    void ColumnMoved(int from, int to) override;
    void ColWidthsChanged() override;
    void BoundsChanged() override;
    void KeyDown(vcl::WORD& key, vcl::TShiftState shift) override;
    void KeyPress(char& key) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

    // The data set's changes as the link reports them.
    void LinkActiveChanged();
    void DataChanged();
    void RecordChanged();
    // Writes the editor's text into its field.
    void UpdateData();
    // The grid row of the current record follows the data set.
    void SyncCurrentRow();

private:
    data::TDataSet* LinkedDataSet() const;
    bool LinkActive() const;
    bool CanModifyData() const;
    // Makes one column per field when the form defined none.
    void BuildAutomaticColumns();
    void UpdateRowCount();
    int DefaultColumnWidth(TColumn& column);
    // Moves the data set by records, posting or cancelling as the platform's grid does.
    void MoveRecordBy(int distance);
    // The next or previous editable column, wrapping to the next or previous record.
    void TabMove(bool forward);
    // Appends a record when the grid may (editable, not read-only, dgEditing).
    bool AppendAllowed() const;
    void DeleteCurrent();
    // The sort a title click asks for.
    void TitleClickSort(TColumn* column, bool ctrl);
    void ApplyColumnAttributes();
    bool IsActiveGrid() const;

    std::unique_ptr<TGridDataLink> link_;
    std::unique_ptr<TTHDBGridColumns> columns_;
    std::unique_ptr<TBookmarkList> selected_;
    // The columns made for the fields when the form defined none.
    std::set<TColumn*> automatic_;
    std::vector<std::unique_ptr<vcl::TBitmap>> indicators_;
    TDBGridOptions dbOptions_{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                              dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
    vcl::TColor highLightColor_ = vcl::clHighlight;
    vcl::TColor highlightTextColor_ = vcl::clHighlightText;
    int rowsHeight_ = 18;
    std::string permenentIndex_;
    vcl::TFont titleFont_;
    std::string lastSortedField_;
    bool sortDescending_ = false;
    bool rowEnd_ = false;
    bool layingOut_ = false;
    bool syncing_ = false;
    bool pressMovedColumn_ = false;
    bool pressInTitle_ = false;
};

// Frees the one title-click sorter that all data grids share, dropping the sort fields a
// series of Ctrl-clicks gathered.
void ReleaseSharedSorter();

// The data grid as the forms place it.
class TTHDBGrid : public TTHCustomDBGrid {
public:
    using TTHCustomDBGrid::TTHCustomDBGrid;
};

}  // namespace common
