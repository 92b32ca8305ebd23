#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"

// The company's depreciation methods (FA_ZJFF: zjffdm number, zjffmc name, yzjl and yzje the
// month's rate and amount formulas, bz '0' or '2' a system method, '1' or '3' one of the
// user's). The lookups raise base::EDatabaseError.
namespace assetdesk {

// The selects of the method list (every column by number), of the formula dialog's rows and of
// the printed list (number, name, both formulas, kind).
std::string MethodListSelect(const std::string& gsdm);
std::string MethodRowsSelect(const std::string& gsdm);
std::string MethodPrintSelect(const std::string& gsdm);

// Whether a row of the company's table (a table of the program's with a zjff column: FA_KP,
// FA_GDLB) uses the method.
bool MethodUsedBy(ICardDatabase& db, const std::string& gsdm, const std::string& table, int zjffdm);

// The number a new method of the company takes: one above the highest, 1 for the first.
int NextMethodCode(ICardDatabase& db, const std::string& gsdm);

}  // namespace assetdesk
