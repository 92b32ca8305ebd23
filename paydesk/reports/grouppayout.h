#pragma once

#include <string>
#include <vector>

#include "paydesk/reports/reportroutines.h"
#include "paydesk/reports/reportscope.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/currency.h"

// The group pay-out summary without a window: one wage item of one pay year, per company of
// the group and pay run. One grouped select over GZ_GZ (the company group, the category unless
// it is the summary category, the year, the operator's rights) gives each company's own sums
// by run; a company's row holds its own and its sub-companies' sums, the total row only each
// company's own, so that no company counts twice. A failed request raises
// base::EDatabaseError.
namespace paydesk::reports {

struct TPayoutRunRow {
    std::string Company;  // the company's name, or "合计"
    std::vector<base::Currency> Runs;  // runs 1 to the year's last run
    base::Currency Total;
    bool IsTotal = false;
};

struct TGroupPayoutSummary {
    // NoItem: the item's column is not a plain column name of the wage rows.
    enum TOutcome { Filled, NoItem, NoData };
    TOutcome Outcome = Filled;
    int Runs = 0;  // the year's last run: one column per run
    std::vector<TPayoutRunRow> Rows;
};

// Companies of the group without wage rows in the year (nor sub-companies with some) get no
// row; a year without a run, or without wage rows, is NoData.
TGroupPayoutSummary GroupPayoutSummary(wages::IPayrollDatabase& db, const TReportScope& s,
                                       const TGZFields& item, const std::string& year);

}  // namespace paydesk::reports
