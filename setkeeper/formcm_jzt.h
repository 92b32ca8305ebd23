#pragma once

#include "setkeeper/cashierwizardform.h"

namespace setkeeper {

// "新建出纳账套": adds the cashier module to the chosen account set. Its first page shows, under
// the first year and period, the earliest open period of the general ledger; 完成 creates the
// module with CreateCashierSet under setkeeper's login and closes with mrOk.
class TFormCM_JZt : public TCashierWizardForm {
public:
    TFormCM_JZt(vcl::TComponent* owner, const TCurrentSet& set);

    vcl::TLabel* LabelLedgerPeriod;  // the earliest open period, yyyymm, or empty

private:
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;
};

}  // namespace setkeeper
