#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the value-structure analysis of a month: per category the number of cards, the
// original value, the accumulated depreciation and the net value, the last two also as shares
// of the category's original value, and the total row "合计".
namespace assetdesk {

extern const char* const ValueStructureColumns[7];

struct TValueStructureInput {
    std::string company, ym, categoryRule;
    std::string category, department;  // codes; empty for all
    bool includeLower = true;          // a category with the categories below it
};
// The category totals come from FA_KPLBSumData (limited to the two codes as prefixes), the
// categories from FA_GDLB. No rows when the month holds no card; a category list that cannot
// be read stops with "打开数据库失败！" (EReportStop). A failed request raises
// base::EDatabaseError.
TReportRows LoadValueStructureRows(IProcedureChannel& procedures, ICardDatabase& db,
                                   const TValueStructureInput& input);

// The condition dialog's count: the audited cards started by the month's end within the codes.
std::string ValueStructureCountSql(const std::string& company, const std::string& ym,
                                   const std::string& category, const std::string& department);

}  // namespace assetdesk
