#pragma once

#include <string>
#include <vector>

#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/reportrows.h"
#include "assetdesk/reports/rows/structurerows.h"

// The rows of the two category reports of a month: the category summary statistics (each
// first-level category's original value, share, accumulated depreciation, net value and the
// month's depreciation) and the category structure list (each category spread over the
// departments).
namespace assetdesk {

extern const char* const CategorySummaryColumns[7];
extern const char* const CategoryStructureColumns[8];

// The category summary of the month's cards (fa_KPZJdata, audited cards): one row per
// first-level category of `categories` with cards and the total row "总计"; with a category
// code, its one row alone. No rows when the month (or the chosen category) holds no card. A
// failed request raises base::EDatabaseError.
TReportRows LoadCategorySummaryRows(IProcedureChannel& procedures, const std::string& company,
                                    const std::string& ym, const std::vector<TCodeName>& categories,
                                    const TCodeName& category);

struct TCategoryStructureInput {
    std::string company, ym, categoryRule;
    std::vector<TCodeName> categories, departments;
    TCodeName category;        // the chosen category; empty code for every category
    bool includeLower = true;  // a category's cards with those of the categories below it
};
// The category structure list of the month's cards (FA_RestKPdata): per category its label,
// a line per department with its cards, the category's subtotal, then the grand total "总计"
// (without a chosen category). No rows when the month (or the chosen category) holds no card.
TReportRows LoadCategoryStructureRows(IProcedureChannel& procedures,
                                      const TCategoryStructureInput& input);

}  // namespace assetdesk
