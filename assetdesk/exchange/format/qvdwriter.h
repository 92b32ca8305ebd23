#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assetdesk/exchange/format/qvdformat.h"

namespace assetdesk::exchange {

// Lines 1 to 4 of every exchange file. Period is "yyyy" in a table file, "yyyypp" in a group
// file; Schemes are the four code schemes joined by ",".
struct TQvdHeader {
    std::string CompanyName;
    std::string CompanyCode;
    std::string Period;
    std::string Schemes;
};

// Writes one exchange file. The lines are gathered first and reach the disk only on Commit,
// through a temporary file in the same folder that takes the final name when it is whole: a
// refused or stopped export never leaves a file, nor part of one, under the final name.
// Texts are UTF-8 and written as GBK. A text the format cannot carry (the byte 0x01, a
// carriage return or a line feed, a character GBK lacks) is refused with EQvdError naming the
// table, row and column; the file is then not written at all.
class TQvdWriter {
public:
    explicit TQvdWriter(std::string path);

    void WriteHeader(const TQvdHeader& header);
    // Lines 5 and 6 of a table file: the read-only flag and, for the tables that have one,
    // the scheme line (SchemeKeyOf).
    void WriteTableFileFlags(std::string_view table, bool readOnly, std::string_view scheme);
    // Starts a table block: the table line and the field-name line. With leaveOutCardItems
    // the user-defined card item columns (IsCardItemColumn) are left out of the field-name
    // line and of every row.
    void BeginTable(std::string_view table, const std::vector<std::string>& columns,
                    bool leaveOutCardItems = false);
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
    std::string bytes_;
    std::string table_;
    std::vector<std::string> columns_;
    std::vector<bool> kept_;
    long rows_ = 0;
    bool inTable_ = false;
};

}  // namespace assetdesk::exchange
