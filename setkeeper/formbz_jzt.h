#pragma once

#include "platform/vcl/comctrls.h"
#include "setkeeper/accountsets/bzsetcreation.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"

namespace setkeeper {

// "新建报账管理账套": adds the reimbursement module to the chosen account set. Its one page
// collects the start date; 完成 first asks whether a reimbursement module the set has may be
// replaced, then creates it with CreateReimbursementSet under setkeeper's login and closes with
// mrOk.
class TFormBZ_JZT : public TModuleWizardForm {
public:
    TFormBZ_JZT(vcl::TComponent* owner, const TCurrentSet& set);

    vcl::TDateTimePicker* DateTimePickerStart;

    NewReimbursementSet Answers() const;

private:
    bool MayFinish() override;
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;

    std::string setNumber_;
};

}  // namespace setkeeper
