#pragma once

// The class library's grid model: cells in rows and columns with leading fixed rows and
// columns, per-column widths and per-row heights, a current cell and a selected range, scroll
// bars, sizing and moving of columns and rows with the mouse, and an in-place editor. The
// grid paints itself cell by cell through DrawCell; TDrawGrid hands that to OnDrawCell and
// TStringGrid keeps a text (and an object) for every cell.
//
// Coordinates are the grid's client area; the scroll bars stand at its right and bottom
// edges when the cells do not fit. Scrolling moves the first scrollable column and row
// shown (LeftCol, TopRow); the fixed cells stay.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/mask.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

class TScrollBar;
class TTimer;

// Raised with "Grid index out of range", "Too many rows or columns deleted", "Grid too
// large for operation" or "Fixed row count must be less than row count".
class EInvalidGridOperation : public base::Exception {
    using Exception::Exception;
};

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateFlag>;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Columns Left..Right and rows Top..Bottom, all inclusive.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

class TCustomGrid;

// The editor the grid places over the current cell: a masked edit that hands the grid the
// keys that move between cells.
class TInplaceEdit : public TCustomMaskEdit {
public:
    explicit TInplaceEdit(TCustomGrid* grid);
    TCustomGrid* Grid() const { return grid_; }
    // Loads the current cell's text and length limit; the text then counts as unmodified.
    virtual void UpdateContents();
    // Shows the editor over a cell rectangle of the grid (an empty one hides it).
    virtual void Move(const TRect& rect);
    // Hides the editor, giving the focus back to the grid when it had it.
    virtual void Hide();
    // The text the editor held when it was last loaded from the cell.
    const std::string& StartText() const { return startText_; }

protected:
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    bool WantsKey(WORD key, TShiftState shift) const override;
    std::string startText_;

private:
    TCustomGrid* grid_;
};

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* owner);
    ~TCustomGrid() override;

    int ColCount() const { return colCount_; }
    virtual void SetColCount(int count);
    int RowCount() const { return rowCount_; }
    virtual void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    virtual void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);
    // Raise "Grid index out of range" for an index outside the grid.
    int ColWidths(int col) const;
    virtual void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    bool TabStops(int col) const;
    void SetTabStops(int col, bool on);
    TGridOptions Options() const { return options_; }
    // Options that turn editing off (or select whole rows) close an open editor.
    virtual void SetOptions(TGridOptions options);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool on) { defaultDrawing_ = on; }
    TColor FixedColor() const { return fixedColor_; }
    virtual void SetFixedColor(TColor color);

    int Col() const { return current_.X; }
    virtual void SetCol(int col);
    int Row() const { return current_.Y; }
    virtual void SetRow(int row);
    int LeftCol() const { return topLeft_.X; }
    void SetLeftCol(int col);
    int TopRow() const { return topLeft_.Y; }
    void SetTopRow(int row);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& rect);
    // The scrollable columns and rows that are shown whole (at least one when any shows).
    int VisibleColCount() const;
    int VisibleRowCount() const;
    TGridState GridState() const { return gridState_; }

    // The rectangle of a cell in the client area; empty when the cell is not shown.
    TRect CellRect(int col, int row) const;
    // The cell under a point; -1 for a coordinate outside the cells.
    TGridCoord MouseCoord(int x, int y) const;

    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool on);
    TInplaceEdit* InplaceEditor() const { return editor_; }
    virtual void ShowEditor();
    virtual void HideEditor();

    // The client area without the scroll bars.
    int ClientWidth() const override;
    int ClientHeight() const override;

    // The scroll bars, for the tests that scroll as the user would.
    TScrollBar* HorzScrollBar() const { return hbar_; }
    TScrollBar* VertScrollBar() const { return vbar_; }
    // The auto-scroll clock of a mouse selection that left the cells (60 ms).
    TTimer* ScrollTimer() const { return timer_; }

protected:
    friend class TInplaceEdit;

    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
        (void)col, (void)row, (void)rect, (void)state;
    }
    // Whether the cell may become current; an override may redirect the move.
    virtual bool SelectCell(int& col, int& row) {
        (void)col, (void)row;
        return true;
    }
    virtual bool CanEditShow() const;
    // Whether the current cell may be changed; the cell editor takes no changing keys otherwise.
    virtual bool CanEditModify() const { return true; }
    virtual bool CanEditAcceptKey(char key) const {
        (void)key;
        return true;
    }
    virtual bool CanGridAcceptKey(WORD key, TShiftState shift) const {
        (void)key, (void)shift;
        return true;
    }
    virtual std::string GetEditText(int col, int row) {
        (void)col, (void)row;
        return {};
    }
    virtual void SetEditText(int col, int row, const std::string& text) {
        (void)col, (void)row, (void)text;
    }
    virtual std::string GetEditMask(int col, int row) {
        (void)col, (void)row;
        return {};
    }
    virtual int GetEditLimit() { return 0; }
    virtual TInplaceEdit* CreateEditor() { return new TInplaceEdit(this); }
    virtual void ColumnMoved(int from, int to) { (void)from, (void)to; }
    virtual void RowMoved(int from, int to) { (void)from, (void)to; }
    virtual void TopLeftChanged();
    virtual void SizeChanged(int oldColCount, int oldRowCount) {
        (void)oldColCount, (void)oldRowCount;
    }
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    // Whether the Tab key takes a column as the end of its row (the columns after it too).
    virtual bool ColumnEndsRow(int col) const {
        (void)col;
        return false;
    }

    // Makes a cell current: the anchor follows when asked (or without goRangeSelect), and the
    // cell is scrolled into view when asked.
    virtual void MoveCurrent(int col, int row, bool moveAnchor, bool show);
    // The move itself, once SelectCell has agreed.
    void MoveCurrentTo(int col, int row, bool moveAnchor, bool show);
    // Scrolls to a new first scrollable column and row.
    virtual void MoveTopLeft(int left, int top);
    virtual void MoveColumn(int from, int to);
    void MoveRow(int from, int to);
    // The storage of widths and heights for new counts; new columns get DefaultColWidth.
    void ChangeSize(int newColCount, int newRowCount);
    // The scroll step of the platform: current cell, anchor and editor follow a column move.
    void ColumnMoveBookkeeping(int from, int to);
    // Moves the stored width and tab stop of a column.
    void MoveColumnEntries(int from, int to);
    // Stores a width without repainting.
    void StoreColWidth(int col, int width);
    void StoreRowHeight(int row, int height);

    void UpdateEditor();
    void InvalidateEditor();
    void InvalidateCell(int col, int row);
    void InvalidateGrid() { Invalidate(); }
    // Scrolls so that the current cell can be seen.
    void ClampInView();
    // The largest first scrollable column and row that still fill the client area.
    TGridCoord CalcMaxTopLeft() const;
    // The x of a column's left edge (its line excluded) or -1 when it is not shown; y alike.
    int ColLeft(int col) const;
    int RowTop(int row) const;
    // The extent of the fixed columns and rows, their lines included.
    int FixedWidth() const;
    int FixedHeight() const;
    // Where the shown cells end.
    int GridRight() const;
    int GridBottom() const;
    int LastFullVisibleCol() const;
    int LastFullVisibleRow() const;
    // The sizing state a press at a point starts: gsColSizing or gsRowSizing with the index of
    // the column or row whose far line is under the point, else gsNormal.
    TGridState CalcSizingState(int x, int y, int& index) const;

    void Paint() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    bool WantsKey(WORD key, TShiftState shift) const override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // A left press as the grid takes it: sizing on a sizing line, moving in the fixed rows or
    // columns, otherwise the cell becomes current (a press on the current cell of an editing
    // grid opens the editor) and the mouse selects.
    void StartMousePress(TShiftState shift, int x, int y);
    // Takes the focus as a press does; false when the grid cannot become active.
    bool TakeFocus();
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void BoundsChanged() override;
    // A step of the auto-scroll while the mouse selects outside the cells.
    virtual void TimedScroll();
    // Without goAlwaysShowEditor Return opens or closes the editor; true when it did (the
    // key is then consumed).
    bool ToggleEditorOnReturn(char& key);
    // Puts a typed character into the editor, opening it; a GBK lead byte waits for its
    // trail byte.
    void TypeIntoEditor(char ch);
    void UpdateScrollBars();
    // Paints the drawn sizing or moving line while the mouse drags one.
    void DrawDragLine(TCanvas& canvas);

    TGridCoord current_{1, 1};
    TGridCoord anchor_{1, 1};
    TGridCoord topLeft_{1, 1};
    TGridState gridState_ = gsNormal;
    int sizingIndex_ = -1;
    int sizingPos_ = 0;
    int moveIndex_ = -1;
    int movePos_ = -1;
    TPoint mousePos_;
    TInplaceEdit* editor_ = nullptr;
    bool editorMode_ = false;
    TGridCoord inplaceCell_{-1, -1};
    // Set while the editor hands the grid a typed character.
    bool keyFromEditor_ = false;

private:
    void ScrollBarScrolled(TScrollBar* bar, int code, int position);
    void SyncScrollBars();

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    std::vector<bool> tabStops_;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TScrollStyle scrollBars_ = ssBoth;
    bool defaultDrawing_ = true;
    TColor fixedColor_ = clBtnFace;
    TScrollBar* hbar_ = nullptr;
    TScrollBar* vbar_ = nullptr;
    TTimer* timer_ = nullptr;
    bool syncingBars_ = false;
    char pendingLead_ = 0;
};

using TDrawCellEvent =
    std::function<void(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state)>;
using TSelectCellEvent = std::function<void(TObject* sender, int col, int row, bool& canSelect)>;
using TGetEditEvent = std::function<void(TObject* sender, int col, int row, std::string& value)>;
using TSetEditEvent =
    std::function<void(TObject* sender, int col, int row, const std::string& value)>;
using TMovedEvent = std::function<void(TObject* sender, int from, int to)>;

}  // namespace vcl
