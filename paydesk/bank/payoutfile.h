#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"

// The pay-out file a bank reads: one line or record per selected employee, one field per item
// of the bank's layout, in layout order. Everything comes in as plain values (the bank's file
// settings, the layout's items, the selected rows, the options of the window) and the file's
// bytes, GBK, come out; nothing here reads the database or a window.
namespace paydesk::bank {

// A selection the bank cannot be given as it stands: an amount or a number wider than its
// field, an empty account number. The message names the employee and the item; nothing is
// written.
class EPayoutFileError : public base::Exception {
    using Exception::Exception;
};

// The kind of file (GZ_YH.FixWidth): "1" fixed-width text, "0" delimited text, "2" table.
enum class TPayoutFileKind { None, FixedWidth, Delimited, Table };

// The kind of a stored FixWidth; None for an empty or unknown one.
TPayoutFileKind PayoutFileKindOf(const std::string& fixWidth);

// The bank's file settings (its GZ_YH row), as the settings page shows them.
struct TPayoutFileSettings {
    TPayoutFileKind Kind = TPayoutFileKind::None;
    std::string PadChar = " ";    // bwf: " ", "0" or the full-width comma "，"
    std::string Separator = ",";  // fgf: "," "|" ";" "\" "/"
    std::string Quote = "\"";     // xmyh: "\"", "'" or "" for none
    bool TotalLineLast = false;   // hang "1": the total line is the last line, else the first
};

// One field of the file: the selection's column i and layout row i + 1 (GZ_YHDATA).
struct TPayoutItem {
    std::string Field;     // data: the GZ_GZ column, e.g. sfhj, grzh
    std::string Name;      // the item's name, or the column name when the category has none
    char Type = 'C';       // DataType: C text, N numeric, D date (yyyymmdd), I integer
    int Width = 0;         // DataLen: bytes
    int Decimals = 0;      // dataDec: the layout row's decimals of a numeric item
    std::string Leading;   // foreData: put before the value
    std::string Trailing;  // afterData: put after the value
    std::string
        Padding;  // the padding text: 空格在前, 空格在后, 零在前, 零在后, 逗号在前, 逗号在后
};

// The column a table file's field gets, as the selection returned it.
struct TPayoutColumn {
    char Type = 'C';  // C, N or D; an integer column is N with no decimals
    int Length = 0;
    int Decimals = 0;
};

// One selected employee.
struct TPayoutRow {
    std::string Number;                              // the list's six-digit row number
    std::string Employee;                            // code and name, for messages
    std::vector<std::optional<std::string>> Values;  // per item, as text; nullopt for NULL
};

// The options of the tab "文件类型设置" at the moment of writing.
struct TPayoutOptions {
    bool ClearDecimalPoint = false;  // 清除数字中小数点 (text kinds only)
    bool TwoDigitYear = false;       // 年取两位(01)
    bool OutputNumbers = false;      // 输出编号 (text kinds only)
};

struct TPayoutFile {
    TPayoutFileSettings Settings;
    std::vector<TPayoutItem> Items;
    std::vector<TPayoutColumn> Columns;  // table kind only: one per item
    std::vector<TPayoutRow> Rows;
    std::string TotalLine;  // the total line with its placeholders filled; blank for none
    TPayoutOptions Options;
};

// The message when no kind of file was chosen.
inline constexpr const char* NoPayoutKindMessage = "请设置银行代发文件方式。";

// The bytes of a fixed-width or delimited file. Raises EPayoutFileError for a selection that
// cannot be written, and for the table kind or no kind.
std::string PayoutText(const TPayoutFile& file);

// Writes the file at `path`: the text kinds as PayoutText gives them, the table kind as a
// FoxPro table. Every row is checked before the file is made, so a refused selection leaves
// no file behind. A file that cannot be written raises the platform's error.
void WritePayoutFile(const std::string& path, const TPayoutFile& file);

}  // namespace paydesk::bank
