#pragma once

// The exchange file (".qvd"): what its lines look like and the names it uses.
//
// A GBK text, every line ended by CR LF, no blank lines written:
//   公司名称=<account-set name>
//   公司代码=<unit code>
//   月份=<yyyy> (table file) or <yyyy><pp> (group file, pp 00 for the start of the year)
//   编码方案=<category scheme>,1-3,1-3,<department scheme>
//   ReadOnly=True|False                      table file only
//   LBFJ=|SYFJ=|ZJFJ=|BMFJ=<scheme>          table file of FA_GDLB, FA_SYZK, FA_ZJFS, PUBBMXX
// then per table a block:
//   [<table>]
//   <column names, separated by the byte 0x01>
//   <one line per row: the values in the same order, separated by 0x01; NULL and empty alike>
//   ==End==
// The format has no quoting: a value never holds 0x01, CR or LF.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exceptions.h"

namespace assetdesk::exchange {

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

// One entry of the exchange catalogue: the label the window shows and the table the files use.
struct TExchangeEntry {
    std::string Label;
    std::string Table;
};
// The fifteen tables in their fixed order: 0 to 9 the basic data, 10 to 14 the business data.
const std::vector<TExchangeEntry>& ExchangeCatalogue();
inline constexpr int FirstBusinessEntry = 10;
// The catalogue entry of a table (compared without regard to case), or -1.
int ExchangeEntryOf(std::string_view table);

// Splits a field-name or row line at every 0x01: n separators give n + 1 texts.
std::vector<std::string> SplitQvdLine(std::string_view line);

// A column of a user-defined card item ("GD" and a digit, in any case), left out of FA_KP in a
// group file; the fixed columns gddm, gdmc, ... stay.
bool IsCardItemColumn(std::string_view column);

// The scheme line's key of a table file ("LBFJ=", ...), empty for a table that has none.
std::string SchemeKeyOf(std::string_view table);

// Whether a file's code scheme fits the account set's: it equals as many leading characters of
// the set's scheme (2-2 fits 2-2-2; 2-2-2-2 does not).
bool SchemeFits(std::string_view fileScheme, std::string_view setScheme);

// Group files: "JCZL" basic data, "YWZL" business data, "SYZL" all data.
enum class TQvdGroupKind { Basic, Business, All };
// "JCZL200100.qvd" and the like; period 0 is the start of the year.
std::string GroupFileName(TQvdGroupKind kind, int year, int period);
// The catalogue entries a group file of the kind carries, in order.
std::vector<int> GroupEntries(TQvdGroupKind kind);

}  // namespace assetdesk::exchange
