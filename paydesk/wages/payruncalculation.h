#pragma once

#include <string>
#include <vector>

#include "paydesk/wages/formulatranslation.h"
#include "paydesk/wages/payrolldatabase.h"
#include "paydesk/wages/wagerows.h"
#include "platform/data/clientdataset.h"

// The calculation of the open pay run behind the wage editor's command: rounding undone, the
// formulas, income tax with a second pass for items that read it, rounding, and the rows
// applied to the server once, all or none. The editor shows the wait box and the messages;
// this reads and writes only.
namespace paydesk::wages {

struct TPayRunSettings {
    TWageSession session;
    // The operator's item-rights condition on gzdm (empty: every item is visible).
    std::string itemRightsCondition;
    // The runs of the current pay year whose taxable amounts are summed for income tax.
    std::vector<int> runsToTax;
};

struct TPayRunOutcome {
    // The calculation was not started (nothing changed): the message says why.
    bool refused = false;
    std::string message;
    // The lines for the error list: formula errors, negative results.
    std::vector<std::string> errors;
    // The server's message when it refused the rows; they stay pending.
    std::string applyError;
};

class TPayRunCalculation {
public:
    TPayRunCalculation(IPayrollDatabase& db, IWageLookups& lookups, TPayRunSettings settings);

    // Calculates every row of the data set (the run's GZ_GZ rows over DataSetProviderGZBJ).
    TPayRunOutcome Calculate(data::TClientDataSet& rows);

    // Net-pay rounding undone on every row and the run marked unrounded (补零); the rows are
    // applied. Empty when it went through, else the server's message.
    std::string UndoRounding(data::TClientDataSet& rows);

private:
    void TaxStep(TWageRows& rows, const std::string& taxColumn);
    void SetRounded(const std::string& ykl);

    IPayrollDatabase& db_;
    IWageLookups& lookups_;
    TPayRunSettings settings_;
};

}  // namespace paydesk::wages
