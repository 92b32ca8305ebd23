#pragma once

#include <string>
#include <vector>

#include "platform/bde/database.h"
#include "platform/sqlserver/result.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"

namespace setkeeper {

// "数据库浏览": the rows of one table of the current set, or of a dBASE/FoxPro file, in a grid
// that fills the window, where a cell may be edited. An edited cell is written when the cursor
// leaves it and when the window closes: a table's row by an UPDATE that must change that one
// row (its other values as read make the condition), a file's field in place. A value that
// cannot be written is reported and the cell shows what is stored again.
class TFormBrowser : public vcl::TForm {
public:
    explicit TFormBrowser(vcl::TComponent* owner);

    vcl::TStringGrid* Grid;

    // Shows the table's rows modally; a table that cannot be opened gives the open error and
    // the window does not show.
    void ShowTable(bde::TDatabase& connection, const std::string& table);
    // Shows the rows of a script batch modally, read-only.
    void ShowResult(const sqlserver::ResultSet& rows);
    // Shows a DBF file's rows modally, its header opened as a plain dBASE III table meanwhile.
    void ShowDbfFile(const std::string& file);

    // Writes the cell when its text differs from what was read; false when it could not be.
    bool SaveCell(int col, int row);

private:
    bool SaveTableCell(int col, int row, const std::string& text);
    bool SaveDbfCell(int col, int row, const std::string& text);
    void Fill(const std::vector<std::string>& names,
              const std::vector<std::vector<std::string>>& texts);

    bde::TDatabase* connection_ = nullptr;
    std::string table_;
    std::string dbfFile_;
    std::vector<sqlserver::Column> columns_;
    std::vector<std::vector<sqlserver::Value>> values_;  // the table's rows as read
    std::vector<std::vector<std::string>> texts_;        // what each cell showed when read
};

}  // namespace setkeeper
