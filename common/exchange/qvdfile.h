#pragma once

// The exchange file (".qvd") both clients write and read: what its lines look like.
//
// A GBK text, every line ended by CR LF, no blank lines written:
//   公司名称=<account-set name>
//   公司代码=<unit code>
//   月份=<yyyy> (table file) or <yyyy><pp> (group file, pp 00 for the start of the year)
//   编码方案=<the client's code schemes, joined by ",">
//   工资类别代码=<category or ALL>           the payroll's files only
//   ReadOnly=True|False                      table file only
//   <key>=<scheme>                           table file of a table with a scheme line
// then per table a block:
//   [<table>]
//   <column names, separated by the byte 0x01>
//   <one line per row: the values in the same order, separated by 0x01; NULL and empty alike>
//   ==End==
// The format has no quoting: a value never holds 0x01, CR or LF.
//
// What differs between the clients (the tables a file may carry, the tables with a scheme
// line, the columns a group file leaves out, the category line) is the client's dialect.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exceptions.h"

namespace common::exchange {

// Why an exchange file cannot be written or read; the message is for the operator.
class EQvdError : public base::Exception {
    using base::Exception::Exception;
};

inline constexpr char QvdSeparator = '\x01';
inline constexpr const char* QvdEndLine = "==End==";
inline constexpr const char* QvdCompanyNameKey = "公司名称=";
inline constexpr const char* QvdCompanyCodeKey = "公司代码=";
inline constexpr const char* QvdPeriodKey = "月份=";
inline constexpr const char* QvdSchemesKey = "编码方案=";
inline constexpr const char* QvdCategoryKey = "工资类别代码=";

// The header lines of every exchange file. Period is "yyyy" in a table file, "yyyypp" in a
// group file; Schemes are the code schemes joined by ","; Category, where the client writes
// one, the category code or "ALL".
struct TQvdHeader {
    std::string CompanyName;
    std::string CompanyCode;
    std::string Period;
    std::string Schemes;
    std::optional<std::string> Category;
};

struct TQvdDialect {
    // The table as the client's catalogue spells it, or "" for a table no file may carry.
    std::function<std::string(std::string_view table)> CatalogueTable;
    // The scheme line's key of a table file ("LBFJ=", ...), "" for a table that has none.
    std::function<std::string(std::string_view table)> SchemeKey;
    // A column a group file leaves out of a table (none when not given).
    std::function<bool(std::string_view table, std::string_view column)> LeftOutOfGroup;
    // Whether the header carries the category line.
    bool CategoryLine = false;
};

// Splits a field-name or row line at every 0x01: n separators give n + 1 texts.
std::vector<std::string> SplitQvdLine(std::string_view line);

// Whether a file's code scheme fits the account set's: it equals as many leading characters of
// the set's scheme (2-2 fits 2-2-2; 2-2-2-2 does not).
bool SchemeFits(std::string_view fileScheme, std::string_view setScheme);

enum class TQvdLayout {
    Table,  // one table, named by the file
    Group,  // table blocks of the catalogue for one period
};

struct TQvdTable {
    std::string Name;  // as the catalogue spells it
    std::vector<std::string> Fields;
    std::vector<std::vector<std::string>> Rows;  // as many values as Fields; NULL is ""
};

struct TQvdFile {
    TQvdHeader Header;
    // Table file only: the read-only flag and the scheme of the scheme line ("" without one).
    bool ReadOnly = false;
    std::string Scheme;
    std::vector<TQvdTable> Tables;
};

// The real columns of a table of the receiving account set, or nullopt when it has none of
// the name. Without it the field names are checked for their form only.
using TQvdColumns = std::function<std::optional<std::vector<std::string>>(const std::string&)>;

}  // namespace common::exchange
