#pragma once

#include <string>

#include "platform/vcl/comctrls.h"
#include "setkeeper/accountsets/zjsetcreation.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"

namespace setkeeper {

// "新建资金账套": adds the funds module to the chosen account set. Its one page collects the
// start date; 完成 first asks whether a funds module the set has may be replaced, then creates
// the module with CreateFundsSet under setkeeper's login (the preset data file from the
// program's folder) and closes with mrOk.
class TFormZJ_JZt : public TModuleWizardForm {
public:
    TFormZJ_JZt(vcl::TComponent* owner, const TCurrentSet& set, std::string programFolder);

    vcl::TDateTimePicker* DateTimePickerStart;

    NewFundsSet Answers() const;

private:
    bool MayFinish() override;
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;

    std::string programFolder_;
};

}  // namespace setkeeper
