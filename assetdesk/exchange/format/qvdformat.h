#pragma once

// The fixed-asset dialect of the exchange file (common/exchange/qvdfile.h): the catalogue of
// tables, the scheme lines and the card item columns a group file leaves out. Header lines:
//   编码方案=<category scheme>,1-3,1-3,<department scheme>
//   LBFJ=|SYFJ=|ZJFJ=|BMFJ=<scheme>          table file of FA_GDLB, FA_SYZK, FA_ZJFS, PUBBMXX

#include <string>
#include <string_view>
#include <vector>

#include "common/exchange/qvdfile.h"

namespace assetdesk::exchange {

using common::exchange::EQvdError;
using common::exchange::QvdCompanyCodeKey;
using common::exchange::QvdCompanyNameKey;
using common::exchange::QvdEndLine;
using common::exchange::QvdPeriodKey;
using common::exchange::QvdSchemesKey;
using common::exchange::QvdSeparator;
using common::exchange::SchemeFits;
using common::exchange::SplitQvdLine;
using common::exchange::TQvdColumns;
using common::exchange::TQvdFile;
using common::exchange::TQvdHeader;
using common::exchange::TQvdLayout;
using common::exchange::TQvdTable;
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

// A column of a user-defined card item ("GD" and a digit, in any case), left out of FA_KP in a
// group file; the fixed columns gddm, gdmc, ... stay.
bool IsCardItemColumn(std::string_view column);

// The scheme line's key of a table file ("LBFJ=", ...), empty for a table that has none.
std::string SchemeKeyOf(std::string_view table);

// Group files: "JCZL" basic data, "YWZL" business data, "SYZL" all data.
enum class TQvdGroupKind { Basic, Business, All };
// "JCZL200100.qvd" and the like; period 0 is the start of the year.
std::string GroupFileName(TQvdGroupKind kind, int year, int period);
// The catalogue entries a group file of the kind carries, in order.
std::vector<int> GroupEntries(TQvdGroupKind kind);

// The fixed-asset dialect: the catalogue above, its scheme lines, the card item columns left out
// of FA_KP in a group file.
const common::exchange::TQvdDialect& AssetQvdDialect();

}  // namespace assetdesk::exchange
