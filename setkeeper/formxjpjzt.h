#pragma once

#include "setkeeper/cashierwizardform.h"

namespace setkeeper {

// "新建票据账套": adds the bills module (with the cashier tables when the set lacks them) to the
// chosen account set; 完成 creates it with CreateBillsSet under setkeeper's login and closes
// with mrOk.
class TFormXJPJZT : public TCashierWizardForm {
public:
    TFormXJPJZT(vcl::TComponent* owner, const TCurrentSet& set);

private:
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;
};

}  // namespace setkeeper
