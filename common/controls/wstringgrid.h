#pragma once

// The string grid for data entry with a column collection: every column has a type, a
// title, colours, a pick list, an ellipsis button or a check box, a sort order and
// read-only protection. Columns, rows and single cells can be marked read-only; the keyboard
// skips such cells and moves on to the next or previous row at a row's ends. Rows can be
// inserted, deleted and cleared, and the grid sorts its rows by a column.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/controls/wcolumn.h"
#include "platform/base/stringlist.h"
#include "platform/vcl/grids.h"

namespace vcl {
class TBitmap;
class TBrush;
}  // namespace vcl

namespace common {

class TWGridInplaceEdit;

using TWCellEvent = std::function<void(vcl::TObject* sender, int col, int row)>;
using TWTitleEvent = std::function<void(vcl::TObject* sender, int col)>;
using TWPicklistEvent =
    std::function<void(vcl::TObject* sender, int col, int row, std::vector<std::string>& picklist)>;
using TWAfterDropDownEvent = std::function<void(vcl::TObject* sender, std::string& text)>;
using TWGetDrawValuesEvent =
    std::function<void(vcl::TObject* sender, int col, int row, vcl::TGridDrawState state,
                       vcl::TBrush& brush, vcl::TFont& font)>;

class TWStringgrid : public vcl::TStringGrid {
public:
    explicit TWStringgrid(vcl::TComponent* owner);
    ~TWStringgrid() override;

    TWGridColumns& Columns() { return *columns_; }
    TWColumn* Column(int col) const;
    // Adds or frees columns until the collection has one per grid column.
    void SetColCount(int count) override;
    int FirstRowHeight() const { return RowHeights(0); }
    void SetFirstRowHeight(int height) { SetRowHeights(0, height); }
    bool DoubleTitle() const { return doubleTitle_ && FixedRows() > 0; }
    void SetDoubleTitle(bool on);
    bool TitleButton() const { return titleButton_; }
    void SetTitleButton(bool on) { titleButton_ = on; }
    bool TitleButtonSort() const { return titleButtonSort_; }
    // Switching it off resets every column's sort type.
    void SetTitleButtonSort(bool on);
    bool ShowLock() const { return showLock_; }
    void SetShowLock(bool on);
    bool SkipToNextRow() const { return skipToNextRow_; }
    void SetSkipToNextRow(bool on) { skipToNextRow_ = on; }

    // Read-only marks: of columns, of rows, and of single cells ("col,row", kept by forms).
    void SetColReadOnly(int col);
    void ClearColReadOnly(int col);
    bool IsColReadOnly(int col) const { return colMarks_.count(col) > 0; }
    void SetRowReadOnly(int row);
    void ClearRowReadOnly(int row);
    bool IsRowReadOnly(int row) const { return rowMarks_.count(row) > 0; }
    base::TStringList& CellReadOnlyMarks() { return cellMarks_; }
    bool IsCellReadOnly(int col, int row) const;

    // A hidden column is read-only and has width -1; showing it restores both.
    void HideColumn(int col);
    void ShowColumn(int col);
    bool IsColumnHidden(int col) const { return hidden_.count(col) > 0; }

    bool IsRowEmpty(int row) const;
    // n empty rows after `row`.
    void InsertRows(int row, int n);
    void DeleteRows(int row, int n);
    // Empties every cell and leaves the fixed rows and one data row.
    void ClearRows();
    // Selects an editable data cell and scrolls it into view; false for any other cell.
    bool GotoCell(int col, int row);
    // Sorts the data rows by a column's text key; byKeyOrder puts the smallest key first.
    void SortByColumn(int col, int timeCol, bool byKeyOrder, int decimals, TColumnType type);
    // Moves a column with the grid's move; its column item follows.
    void MoveColumnTo(int from, int to) { MoveColumn(from, to); }

    void Paint() override;

    vcl::TNotifyEvent OnNewRow;
    TWCellEvent OnCellClick;
    TWTitleEvent OnTitleButtonClick;
    TWTitleEvent OnTitleDblClick;
    TWCellEvent OnElippsisclicked;
    TWPicklistEvent OnPicklistDropdown;
    TWAfterDropDownEvent AfterDropDown;
    TWGetDrawValuesEvent OnGetDrawValues;

protected:
    friend class TWGridInplaceEdit;
    friend class TWColumn;

    vcl::TInplaceEdit* CreateEditor() override;
    bool SelectCell(int& col, int& row) override;
    void DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) override;
    void KeyDown(vcl::WORD& key, vcl::TShiftState shift) override;
    void KeyPress(char& key) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void ColumnMoved(int from, int to) override;
    void ColWidthsChanged() override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

    // The editable cell an arrow key lands on when its own target is read-only; false when
    // there is none.
    bool FindEditable(vcl::WORD key, int& col, int& row) const;
    // Whether the numeric filter lets a typed character into the current column.
    bool NumericKeyAllowed(char key) const;
    // The title band: two-level titles, sort marks and the lock mark.
    void PaintTitles(vcl::TCanvas& canvas);
    void DrawCheckBox(vcl::TCanvas& canvas, const vcl::TRect& rect, const std::string& text,
                      TWColumn& column);
    void DrawText(vcl::TCanvas& canvas, const vcl::TRect& rect, const std::string& text,
                  vcl::TAlignment alignment, bool fixed);

private:
    void SyncColumns();

    std::unique_ptr<TWGridColumns> columns_;
    std::set<int> colMarks_;
    std::set<int> rowMarks_;
    base::TStringList cellMarks_;
    std::map<int, int> hidden_;
    std::unique_ptr<vcl::TBitmap> desc_, asc_, yes_, no_;
    bool doubleTitle_ = false;
    bool titleButton_ = false;
    bool titleButtonSort_ = false;
    bool showLock_ = true;
    bool skipToNextRow_ = true;
    vcl::WORD lastKey_ = 0;
    vcl::TGridCoord pressCell_{-1, -1};
    bool titlePressed_ = false;
    bool syncingColumns_ = false;
};

}  // namespace common
