#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// The wage items of a category as rows of GZ_YSGZX (gzdm number, name, FieldName the GZ_GZ
// column, FieldType 'N' 'C' 'D' 'I', FieldLen/FieldDec, gd '1' fixed or '0' custom, jcx '1'
// inherited by the close) and what the item window asks of the wage table GZ_GZ. Every failure
// raises base::EDatabaseError.
namespace paydesk::codes {

// The select of the category's item rows as stored.
std::string WageItemRowsSelect(const std::string& gsdm, const std::string& lbdm);
// The select of the item list as shown: the type, fixed and inherited marks as words.
std::string WageItemListSelect(const std::string& gsdm, const std::string& lbdm);

// The columns of GZ_GZ in lower case, from the catalogue, so that a column added a moment ago
// by another operator counts.
std::set<std::string> WageTableColumns(wages::IPayrollDatabase& db);

// The names of the category's fixed items.
std::set<std::string> FixedItemNames(wages::IPayrollDatabase& db, const std::string& gsdm,
                                     const std::string& lbdm);

// Whether the category's rows of GZ_GZ hold a value on the column other than none or 0; the
// column is one of WageTableColumns.
bool WageColumnHoldsData(wages::IPayrollDatabase& db, const std::string& gsdm,
                         const std::string& lbdm, const std::string& column);

// The columns of the items of that name and type in every category and company.
std::vector<std::string> SameNamedItemColumns(wages::IPayrollDatabase& db, const std::string& name,
                                              char type);
// The column of the category's custom item of the highest number, if it has one.
std::optional<std::string> LastCustomItemColumn(wages::IPayrollDatabase& db,
                                                const std::string& gsdm, const std::string& lbdm);
// The highest number of the category's custom items, 0 for none.
int GreatestCustomItemNumber(wages::IPayrollDatabase& db, const std::string& gsdm,
                             const std::string& lbdm);

// A standard item's row, its column being part of the wage table already.
struct TStandardItemRow {
    std::string gsdm, lbdm, lbmc;
    int gzdm = 0;
    std::string name, column;
    char type = 'N';
    int width = 0, decimals = 0;
    bool inherited = false;
};
void InsertStandardItemRow(wages::IPayrollDatabase& db, const TStandardItemRow& item);

// Deletes the item's row; its column and values stay for a same-named item added later.
void DeleteWageItemRow(wages::IPayrollDatabase& db, const std::string& gsdm,
                       const std::string& lbdm, int gzdm);

}  // namespace paydesk::codes
