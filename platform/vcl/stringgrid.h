#pragma once

// The grid that keeps a text and an object for every cell.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/drawgrid.h"

namespace vcl {

// The texts and objects of a grid's cells, stored sparsely: a cell never written costs
// nothing, so a grid of many rows holds only what it was given.
class TGridCells {
public:
    std::string Get(int col, int row) const;
    void Set(int col, int row, const std::string& text);
    TObject* Object(int col, int row) const;
    void SetObject(int col, int row, TObject* object);
    void MoveCol(int from, int to);
    void MoveRow(int from, int to);
    void ClearRow(int row);
    void ClearCol(int col);
    void Clear() {
        rows_.clear();
        last_.row = nullptr;
    }

private:
    struct Cell {
        std::string Text;
        TObject* Object = nullptr;
    };
    using Row = std::map<int, Cell>;
    // The row found last: a page is painted row by row, a cell after the other, and a search of
    // a hundred thousand rows for each of them would cost the page most of its time. A copy
    // of the cells finds its own.
    struct LastRow {
        int key = 0;
        const Row* row = nullptr;
        LastRow() = default;
        LastRow(const LastRow&) {}
        LastRow& operator=(const LastRow&) {
            row = nullptr;
            return *this;
        }
    };
    const Row* FindRow(int row) const;
    std::map<int, Row> rows_;
    mutable LastRow last_;
};

// What a grid that keeps texts offers its rows and columns as string lists.
class TCellAccess {
public:
    virtual int ColCount() const = 0;
    virtual int RowCount() const = 0;
    virtual std::string Cells(int col, int row) const = 0;
    virtual void SetCells(int col, int row, const std::string& text) = 0;
    virtual TObject* Objects(int col, int row) const = 0;
    virtual void SetObjects(int col, int row, TObject* object) = 0;

protected:
    ~TCellAccess() = default;
};

// One row or column of a string grid as a list of texts; changing it changes the cells.
class TStringGridStrings : public TStrings {
public:
    TStringGridStrings(TCellAccess* grid, bool isRow, int index)
        : grid_(grid), isRow_(isRow), index_(index) {}
    int Count() const override;
    std::string Strings(int index) const override;
    void SetStrings(int index, const std::string& text) override;
    TObject* Objects(int index) const override;
    void SetObjects(int index, TObject* object) override;
    // A row or column has a fixed length: inserting and deleting raise EInvalidGridOperation.
    void Insert(int index, const std::string& text) override;
    void Delete(int index) override;
    // Empties every cell of the row or column.
    void Clear() override;

private:
    TCellAccess* grid_;
    bool isRow_;
    int index_;
};

// A draw grid that keeps a text for every cell and draws it.
class TStringGrid : public TDrawGrid, public TCellAccess {
public:
    explicit TStringGrid(TComponent* owner) : TDrawGrid(owner) {}

    int ColCount() const override { return TDrawGrid::ColCount(); }
    int RowCount() const override { return TDrawGrid::RowCount(); }
    std::string Cells(int col, int row) const override { return cells_.Get(col, row); }
    void SetCells(int col, int row, const std::string& text) override;
    TObject* Objects(int col, int row) const override { return cells_.Object(col, row); }
    void SetObjects(int col, int row, TObject* object) override {
        cells_.SetObject(col, row, object);
    }
    TStringGridStrings Rows(int row) { return TStringGridStrings(this, true, row); }
    TStringGridStrings Cols(int col) { return TStringGridStrings(this, false, col); }

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    std::string GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const std::string& text) override;
    void ColumnMoved(int from, int to) override;
    void RowMoved(int from, int to) override;
    TGridCells& CellStore() { return cells_; }

private:
    TGridCells cells_;
};

}  // namespace vcl
