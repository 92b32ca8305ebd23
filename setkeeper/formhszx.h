#pragma once

#include "setkeeper/accountsets/hszxsetcreation.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"

namespace setkeeper {

// "新建集中式财务管理专用账套": adds the central-finance tables to the chosen account set; its one
// page tells what they are for, 完成 creates them with CreateCentralFinanceSet and closes with
// mrOk.
class TFormHSZX : public TModuleWizardForm {
public:
    TFormHSZX(vcl::TComponent* owner, const TCurrentSet& set);

private:
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;
};

}  // namespace setkeeper
