#pragma once

#include <string>

#include "setkeeper/accountsets/prsetcreation.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"

namespace setkeeper {

// "新建外部凭证接口账套": adds the external-voucher interface to the chosen account set; 完成 on
// its page "2. 建账" creates it with CreateExternalVoucherSet from the script files of the
// program's folder and closes with mrOk.
class TFormPR_JZt : public TModuleWizardForm {
public:
    TFormPR_JZt(vcl::TComponent* owner, const TCurrentSet& set, std::string programFolder);

private:
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;

    std::string setNumber_;
    std::string programFolder_;
};

}  // namespace setkeeper
