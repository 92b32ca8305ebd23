#include "common/print/userreports/userreportgrid.h"

#include <variant>

#include "common/controls/gridcol.h"
#include "common/controls/thstringgrid.h"
#include "platform/base/conversions.h"
#include "platform/base/currency.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

constexpr int kMoney = 2;
constexpr int kCharWidth = 8;  // screen pixels of a character of the grid's font

TTHDataTypePro DisplayType(int type) {
    return type == 1 ? dpDecimal : type == kMoney ? dpCurrency : dpString;
}

vcl::TAlignment DisplayAlignment(int alignment) {
    return alignment == 1   ? vcl::taRightJustify
           : alignment == 2 ? vcl::taCenter
                            : vcl::taLeftJustify;
}

}  // namespace

void BuildReportGrid(TTHStringGrid& grid, const std::vector<TReportColumn>& columns) {
    grid.SetColCount(static_cast<int>(columns.size()));
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TReportColumn& c = columns[i];
        TGridCol* def = grid.GridCols().Items(static_cast<int>(i));
        def->SetColName(c.ColName);
        def->SetCaption(c.Caption);
        def->SetDataTypePro(DisplayType(c.DataTypePro));
        def->SetDataWidth(c.DataWidth);
        def->SetDataDec(c.DataDec);
        def->SetAlignment(DisplayAlignment(c.Alignment));
        grid.SetColWidths(static_cast<int>(i), c.Hidden ? -1 : c.DataWidth * kCharWidth);
        grid.SetCells(static_cast<int>(i), 0, c.Caption);
    }
}

void FillReportGrid(TTHStringGrid& grid, const std::vector<TReportColumn>& columns,
                    data::TDataSet& rows) {
    // Each definition column's field, and the grid column of its name (hidden columns stand
    // at the end of the grid).
    std::vector<data::TField*> fields;
    std::vector<int> gridColumns;
    for (const TReportColumn& c : columns) {
        data::TField* field = rows.FindField(c.ColName);
        const int gridColumn = grid.ColumnIndexByName(c.ColName);
        fields.push_back(gridColumn >= 0 ? field : nullptr);
        gridColumns.push_back(gridColumn);
    }
    std::vector<std::vector<std::string>> texts;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        std::vector<std::string>& row = texts.emplace_back();
        for (data::TField* field : fields) {
            std::string text = field ? field->AsString() : std::string();
            while (!text.empty() && text.back() == ' ') text.pop_back();
            row.push_back(std::move(text));
        }
    }
    const int count = static_cast<int>(texts.size());
    grid.SetRowCount(count + 2);
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, r, "");
    if (count == 0) {
        grid.SetRowCount(2);
        return;
    }
    for (int r = 0; r < count; ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (fields[c])
                grid.SetCells(gridColumns[c], r + 1, texts[static_cast<std::size_t>(r)][c]);

    const int bottom = count + 1;
    bool anyTotal = false;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].Collect || !fields[c]) continue;
        const int column = gridColumns[c];
        auto number = [&](int row) { return std::string(base::Trim(grid.Cells(column, row))); };
        const std::string last = number(count);
        double probe = 0;
        if (!last.empty() && !base::TryStrToFloat(last, probe)) continue;
        std::string total;
        if (columns[c].DataTypePro == kMoney) {
            base::Currency sum;
            for (int r = 1; r <= count; ++r)
                if (base::Currency v; !number(r).empty() && base::TryStrToCurr(number(r), v))
                    sum += v;
            total = sum.ToString();
        } else {
            double sum = 0;
            for (int r = 1; r <= count; ++r)
                if (double v = 0; !number(r).empty() && base::TryStrToFloat(number(r), v)) sum += v;
            total = base::FloatToStr(sum);
        }
        grid.SetCells(column, bottom, total);
        anyTotal = true;
    }
    if (anyTotal)
        grid.SetCells(0, bottom, "合计");
    else
        grid.SetRowCount(count + 1);
}

}  // namespace common
