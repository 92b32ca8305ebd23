#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/exchange/qvdfile.h"

namespace common::exchange {

// Writes one exchange file. The lines are gathered first and reach the disk only on Commit,
// through a temporary file in the same folder that takes the final name when it is whole: a
// refused or stopped export never leaves a file, nor part of one, under the final name.
// Texts are UTF-8 and written as GBK. A text the format cannot carry (the byte 0x01, a
// carriage return or a line feed, a character GBK lacks) is refused with EQvdError naming the
// table, row and column; the file is then not written at all.
class TQvdWriter {
public:
    TQvdWriter(std::string path, TQvdDialect dialect);

    void WriteHeader(const TQvdHeader& header);
    // The flag lines of a table file: the read-only flag and, for the tables that have one,
    // the scheme line (the dialect's SchemeKey).
    void WriteTableFileFlags(std::string_view table, bool readOnly, std::string_view scheme);
    // Starts a table block: the table line and the field-name line. With forGroup the columns
    // the dialect leaves out of a group file are left out of the field-name line and of every
    // row.
    void BeginTable(std::string_view table, const std::vector<std::string>& columns,
                    bool forGroup = false);
    // Starts the rows of a text export: the field-name line alone, and no end line after the
    // rows (a file of no header and one table).
    void BeginRowsOnly(std::string_view table, const std::vector<std::string>& columns);
    // One row, its values in the order of the columns given to BeginTable; NULL is written
    // as an empty text.
    void WriteRow(const std::vector<std::string>& values);
    void EndTable();
    // Writes the file under its final name; EQvdError when the disk refuses it.
    void Commit();

private:
    void Line(std::string_view utf8, std::string_view where);
    std::string Encoded(std::string_view utf8, std::string_view where) const;

    std::string path_;
    TQvdDialect dialect_;
    std::string bytes_;
    std::string table_;
    std::vector<std::string> columns_;
    std::vector<bool> kept_;
    long rows_ = 0;
    bool inTable_ = false;
    bool rowsOnly_ = false;
};

}  // namespace common::exchange
