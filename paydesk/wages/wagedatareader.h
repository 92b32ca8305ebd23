#pragma once

#include <map>
#include <string>
#include <vector>

#include "paydesk/wages/formulatranslation.h"
#include "paydesk/wages/incometax.h"
#include "paydesk/wages/payrolldatabase.h"
#include "paydesk/wages/wagerows.h"

// What the calculation reads of the account set, each read built with quoted literals only.
namespace paydesk::wages {

// Whether a column name read from the item table is a plain name (letters, digits, "_"), the
// only kind the wage tables' columns have and the only kind put into a statement.
bool IsColumnName(const std::string& name);

// The category's items ordered by item number. `rightsCondition`, when not empty, is the
// operator's item-rights condition on gzdm (built by the session from stored rights); the
// fixed items below 12 are always among them.
std::vector<TWageItem> LoadWageItems(IPayrollDatabase& db, const std::string& gsdm,
                                     const std::string& lbdm,
                                     const std::string& rightsCondition = "");

std::map<std::string, TEmployeeRecord> LoadEmployeeRecords(IPayrollDatabase& db,
                                                           const std::string& gsdm,
                                                           const std::string& lbdm);

// The company's brackets in level order.
std::vector<TTaxBracket> LoadTaxBrackets(IPayrollDatabase& db, const std::string& gsdm);

// The month flags of a pay run (GZ_Month).
struct TMonthFlags {
    bool found = false;
    std::string ksbz;  // "1": income tax withheld
    std::string klbz;  // "1": net pay rounded
    std::string klsz;  // rounding unit
    std::string ykl;   // "1" rounded, "0" rounding undone
};
TMonthFlags LoadMonthFlags(IPayrollDatabase& db, const std::string& gsdm, const std::string& lbdm,
                           int jzcs);

// The payroll functions answered from the account set: exchange rates, other runs' values and
// yearly averages of the current employee. A column name comes only from an item found in
// GZ_Ysgzx.
class TServerWageLookups : public IWageLookups {
public:
    // `monthlyRates` (the general ledger's rate kind "G") reads the rate of `glPeriod`
    // ("yyyymm") from pubbizh, else the business date's rate from pubhlb.
    TServerWageLookups(IPayrollDatabase& db, const TWageSession& session, bool monthlyRates = false,
                       std::string glPeriod = "");

    double ExchangeRate(const std::string& currency) override;
    double YearAverage(const std::string& year, const std::string& item,
                       const std::string& zydm) override;
    double OtherRunValue(const std::string& category, const std::string& year,
                         const std::string& run, const std::string& item,
                         const std::string& zydm) override;

private:
    std::string ItemColumn(const std::string& category, const std::string& item);
    int ResolveYear(const std::string& year) const;
    double FirstNumber(const std::string& sql);

    IPayrollDatabase& db_;
    const TWageSession& session_;
    bool monthlyRates_;
    std::string glPeriod_;
};

}  // namespace paydesk::wages
