/*
 * Shows rows in a grid and writes edited cells back one at a time. Each of the three Show methods
 * turns its source into text, hands it to Fill and runs the window modally. Leaving a cell or
 * closing the window calls SaveCell, which compares the grid with texts_ and sends a change to the
 * table or the DBF file, depending on whether dbfFile_ is set. For tables, values_ keeps the typed
 * values beside the texts, because they identify the row in the UPDATE.
 */
#include "setkeeper/formbrowser.h"

#include <memory>

#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/bde/dbf.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/place.h"
#include "setkeeper/accountsets/sqlrun.h"
#include "setkeeper/dbffieldedit.h"
#include "setkeeper/dbfheaderpatch.h"
#include "setkeeper/messages.h"

namespace setkeeper {

namespace {

constexpr const char* OpenFailed = "打开表时出错,请检查数据表是否存在.";

// Fifteen digits show 0.1 as 0.1 and not as 0.10000000000000001. A null gives an empty text, so in
// the grid it looks the same as an empty string.
std::string CellText(const sqlserver::Value& value) {
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (auto* real = std::get_if<double>(&value)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.15g", *real);
        return buffer;
    }
    return {};
}

bool NumericType(const std::string& type) {
    for (const char* numeric : {"int", "smallint", "tinyint", "bigint", "bit", "decimal", "numeric",
                                "float", "real", "money", "smallmoney"})
        if (type == numeric) return true;
    return false;
}

// Picks the numeric types whose saved value can be kept as a whole number, which a later condition
// can compare exactly.
bool IntegerType(const std::string& type) {
    return type == "int" || type == "smallint" || type == "tinyint" || type == "bigint" ||
           type == "bit";
}

// Columns of these types cannot be edited, since their cells hold no text that could be written
// back.
bool BinaryType(const std::string& type) {
    return type == "binary" || type == "varbinary" || type == "image" || type == "timestamp";
}

// A value read from the table as a literal of the condition; empty for one that cannot be
// compared exactly (a real, a binary value), which the condition leaves out.
std::string ConditionLiteral(const sqlserver::Value& value) {
    if (auto* text = std::get_if<std::string>(&value)) return bde::QuotedStr(*text);
    if (auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    return {};
}

}  // namespace

TFormBrowser::TFormBrowser(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormBrowser");
    SetCaption("数据库浏览");
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 640, 420);
    Grid = vcl::Place<vcl::TStringGrid>(this, this, "Grid", 0, 0, 640, 420);
    Grid->SetAlign(vcl::alClient);
    Grid->SetFixedCols(0);
    Grid->SetOptions(Grid->Options() + vcl::TGridOptions{vcl::goEditing});
    // Col and Row still name the cell being left at this point. The move is allowed even when the
    // save fails, because SaveCell has by then put the stored text back.
    Grid->OnSelectCell = [this](vcl::TObject*, int col, int row, bool& canSelect) {
        if (col != Grid->Col() || row != Grid->Row()) SaveCell(Grid->Col(), Grid->Row());
        canSelect = true;
    };
    // The last edited cell is never left by a cursor move, so closing has to save it.
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) {
        SaveCell(Grid->Col(), Grid->Row());
        canClose = true;
    };
    DoCreate();
}

// Loads the grid and the baseline for detecting edits. Grid row 0 holds the column names, so
// texts[r] is grid row r + 1: three records make four grid rows. At least one column is kept even
// when there are no names.
void TFormBrowser::Fill(const std::vector<std::string>& names,
                        const std::vector<std::vector<std::string>>& texts) {
    texts_ = texts;
    Grid->SetColCount(std::max<int>(1, static_cast<int>(names.size())));
    Grid->SetRowCount(static_cast<int>(texts.size()) + 1);
    for (std::size_t c = 0; c < names.size(); ++c) {
        Grid->SetCells(static_cast<int>(c), 0, names[c]);
        for (std::size_t r = 0; r < texts.size(); ++r)
            Grid->SetCells(static_cast<int>(c), static_cast<int>(r) + 1, texts[r][c]);
    }
}

void TFormBrowser::ShowTable(bde::TDatabase& connection, const std::string& table) {
    sqlserver::BatchResult result;
    try {
        result = connection.ExecuteBatch("select * from " + QuotedName(table));
    } catch (const base::EDatabaseError&) {
        ShowError(OpenFailed);
        return;
    }
    // Only the address is kept, so the connection must outlive the modal window, whose edits run
    // on it.
    connection_ = &connection;
    table_ = table;
    // Columns and values are kept in the order of the texts, so one row and column index reaches
    // the shown text, the typed value and the column's type.
    if (const sqlserver::ResultSet* set = result.FirstResultSet()) {
        columns_ = set->columns;
        values_ = set->rows;
    }
    std::vector<std::string> names;
    for (const auto& column : columns_) names.push_back(column.name);
    std::vector<std::vector<std::string>> texts;
    for (const auto& row : values_) {
        std::vector<std::string> line;
        for (const auto& value : row) line.push_back(CellText(value));
        texts.push_back(std::move(line));
    }
    Fill(names, texts);
    ShowModal();
}

void TFormBrowser::ShowResult(const sqlserver::ResultSet& rows) {
    std::vector<std::string> names;
    for (const auto& column : rows.columns) names.push_back(column.name);
    std::vector<std::vector<std::string>> texts;
    for (const auto& row : rows.rows) {
        std::vector<std::string> line;
        for (const auto& value : row) line.push_back(CellText(value));
        texts.push_back(std::move(line));
    }
    Fill(names, texts);
    vcl::TGridOptions options = Grid->Options();
    // No table or connection is set for a script's result, so there is nothing to write to and
    // editing is turned off.
    options.Exclude(vcl::goEditing);
    Grid->SetOptions(options);
    ShowModal();
}

// Alters the file's header so that it can be read, then puts it back on both the error path and
// the normal one. A new way out after the patch must restore it too.
void TFormBrowser::ShowDbfFile(const std::string& file) {
    DbfHeaderPatch patch;
    try {
        patch = PatchDbfHeader(file);
    } catch (const base::Exception&) {
        ShowError(OpenFailed);
        return;
    }
    try {
        // The table object lives only in this block, so it is gone before the window opens and
        // cells are written to the file.
        bde::DbfTable table(file);
        std::vector<std::string> names;
        for (int c = 0; c < table.FieldCount(); ++c) names.push_back(table.Field(c).Name);
        std::vector<std::vector<std::string>> texts;
        for (std::size_t r = 0; r < table.RecordCount(); ++r) {
            bde::DbfRecord record = table.ReadRecord(r);
            std::vector<std::string> line;
            for (int c = 0; c < table.FieldCount(); ++c) line.push_back(record.AsString(c));
            texts.push_back(std::move(line));
        }
        Fill(names, texts);
    } catch (const base::EDatabaseError&) {
        RestoreDbfHeader(file, patch);
        ShowError(OpenFailed);
        return;
    }
    // Set before the window runs, because SaveCell takes a non-empty name as the sign to write to
    // the file.
    dbfFile_ = file;
    ShowModal();
    // Must come after ShowModal: edits, including the one saved on closing, are written while the
    // patched header is in place.
    RestoreDbfHeader(file, patch);
}

bool TFormBrowser::SaveCell(int col, int row) {
    // The header row and positions outside the loaded rows hold nothing to save, so they count as
    // success.
    if (row < 1 || row > static_cast<int>(texts_.size()) || col < 0 ||
        col >= static_cast<int>(texts_[static_cast<std::size_t>(row - 1)].size()))
        return true;
    std::string& shown = texts_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)];
    std::string text = Grid->Cells(col, row);
    // Unchanged cells are not written. Otherwise just passing over a real number would store it
    // rounded to the 15 digits shown.
    if (text == shown) return true;
    // On success the new text becomes the baseline; on failure the grid gets the old text back.
    // Either way grid and baseline agree afterwards.
    bool saved = dbfFile_.empty() ? SaveTableCell(col, row, text) : SaveDbfCell(col, row, text);
    if (saved)
        shown = text;
    else
        Grid->SetCells(col, row, shown);
    return saved;
}

// Builds one UPDATE from the new text and the row's old values, and commits it only if exactly one
// row changed. Errors are reported here; SaveCell then resets the cell.
bool TFormBrowser::SaveTableCell(int col, int row, const std::string& text) {
    if (!connection_) return false;
    const sqlserver::Column& column = columns_[static_cast<std::size_t>(col)];
    std::vector<sqlserver::Value>& values = values_[static_cast<std::size_t>(row - 1)];
    std::string literal;
    std::string trimmed(base::TrimBlanks(text));
    double number = 0;
    if (BinaryType(column.typeName)) {
        ShowError("该列数据不能在此修改。");
        return false;
    }
    if (NumericType(column.typeName)) {
        // Clearing a numeric cell stores null, while clearing a text cell stores an empty string
        // through the quoted branch.
        if (trimmed.empty()) {
            literal = "null";
        } else if (base::TryStrToFloat(trimmed, number)) {
            char buffer[32];
            // Seventeen significant digits are enough to bring a double back unchanged.
            std::snprintf(buffer, sizeof buffer, "%.17g", number);
            literal = buffer;
        } else {
            ShowError("请输入数值。");
            return false;
        }
    } else {
        literal = bde::QuotedStr(text);
    }
    std::string condition;
    // All columns join the condition with their old values, the edited one included. A row with id
    // 5, a null note and a real 1.5 gives id = 5 and note is null; the real is left out. An empty
    // text still counts, since its quoted literal is not empty.
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        std::string name = QuotedName(columns_[c].name);
        std::string value = ConditionLiteral(values[c]);
        if (std::holds_alternative<std::monostate>(values[c]))
            value = "is null";
        else if (value.empty())
            continue;
        else
            value = "= " + value;
        condition += (condition.empty() ? "" : " and ") + name + " " + value;
    }
    // If no column can be compared, the statement has no where clause, and the row count below
    // then lets it through only for a table of one row.
    std::string sql = "update " + QuotedName(table_) + " set " + QuotedName(column.name) + " = " +
                      literal + (condition.empty() ? "" : " where " + condition);
    try {
        // The transaction lets the count be checked before anything is final. Zero means the row
        // no longer matches what was read; two or more means that other rows look the same.
        connection_->StartTransaction();
        sqlserver::BatchResult result = connection_->ExecuteBatch(sql);
        std::int64_t changed = 0;
        for (const auto& item : result.items)
            if (item.kind == sqlserver::ResultItem::Kind::RowCount) changed += item.rowCount;
        if (changed != 1) {
            connection_->Rollback();
            ShowError("该行数据与其它行相同或已被修改，不能保存。");
            return false;
        }
        connection_->Commit();
    } catch (const base::EDatabaseError& e) {
        // The error may come before the transaction has started, so it is rolled back only when
        // one is open.
        if (connection_->InTransaction()) connection_->Rollback();
        ShowError(e.what());
        return false;
    }
    // The stored value must follow the edit, or the next change in this row would look for the old
    // one. Only a cleared numeric cell yields the bare word null, as typed text carries quotes. In
    // an integer column 7 is kept as a whole number, while 2.5 stays a double and so drops out of
    // later conditions.
    if (literal == "null")
        values[static_cast<std::size_t>(col)] = std::monostate{};
    else if (IntegerType(column.typeName) &&
             number == static_cast<double>(static_cast<std::int64_t>(number)))
        values[static_cast<std::size_t>(col)] = static_cast<std::int64_t>(number);
    else if (NumericType(column.typeName))
        values[static_cast<std::size_t>(col)] = number;
    else
        values[static_cast<std::size_t>(col)] = text;
    return true;
}

bool TFormBrowser::SaveDbfCell(int col, int row, const std::string& text) {
    try {
        // Grid row 1 is record 0 of the file, the same numbering ShowDbfFile used when reading.
        WriteDbfField(dbfFile_, static_cast<std::size_t>(row - 1), col, text);
    } catch (const base::Exception& e) {
        ShowError(e.what());
        return false;
    }
    return true;
}

}  // namespace setkeeper
