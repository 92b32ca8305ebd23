#pragma once

#include <map>
#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/reportrows.h"
#include "assetdesk/reports/rows/structurerows.h"

// What the group reports share: the companies of the group set (PubGszl), the group's figures of
// a month by company and category or usage state (the set's FA_JTKPLBData, FA_JTKPZKData), the
// code lists over all companies and the amount texts of the group rows.
namespace assetdesk {

// One company's cards of one code (category or usage state) at a month's end.
struct TGroupLine {
    std::string gsdm, code, name;  // trimmed
    TFigures figures;              // count is the procedure's quantity
};
using TGroupLines = std::vector<TGroupLine>;

// The group's figures of the month by company and category, for the companies whose code
// matches the pattern ("%" all, a bare code that company); in company and code order. A failed
// request raises base::EDatabaseError.
TGroupLines LoadGroupCategoryLines(IProcedureChannel& procedures, const std::string& ym,
                                   const std::string& pattern = "%");
// The same by usage state.
TGroupLines LoadGroupUsageStateLines(IProcedureChannel& procedures, const std::string& ym,
                                     const std::string& pattern = "%");

// The companies of the group in code order (code and name trimmed): all for an empty code,
// else the company of the code alone (Exact) or with the companies under it (Prefix).
std::vector<TCodeName> LoadGroupCompanies(ICardDatabase& db, const std::string& code = {},
                                          TMatch match = TMatch::Exact);
// The company names by code.
std::map<std::string, std::string> CompanyNames(const std::vector<TCodeName>& companies);

// A code list over all companies: one line per code, in code order, however many companies
// name it and however differently (the least of their names in the set's order stands for it); with `only` just
// that code (exact) or the codes under it (`prefix`).
std::string GroupCodeListSql(const char* table, const char* code, const char* name,
                             const std::string& only = {}, bool prefix = false);

// The amount text when the amount exceeds the threshold, else empty.
std::string AmountAbove(double value, double threshold);
// The four amounts of a group line into the named columns (original value, the month's
// depreciation, accumulated depreciation, net value): the original value always, the month's
// depreciation above `yzjAbove`, the accumulated depreciation always or above 0.001, the net
// value above 0.001.
void WriteGroupAmounts(TReportRows& rows, std::size_t row, const char* const (&columns)[4],
                       const TFigures& figures, double yzjAbove, bool ljzjAlways);
// An amount with thousands separators and two decimals ("1,234.50").
std::string NumberText(double value);

}  // namespace assetdesk
