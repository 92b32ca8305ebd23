#pragma once

#include <string>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/spin.h"
#include "setkeeper/accountsets/bgsetcreation.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"

namespace setkeeper {

// "建立财务预算管理与分析系统帐套": adds the budget module to the chosen account set. Its one page
// collects the start date (today at first) and the amount decimals (0 to 6, at first 2); 完成
// refuses decimals that are no whole number, else creates the module with CreateBudgetSet from
// the script files of the program's folder and closes with mrOk.
class TFormBG_JZT : public TModuleWizardForm {
public:
    TFormBG_JZT(vcl::TComponent* owner, const TCurrentSet& set, std::string programFolder);

    vcl::TDateTimePicker* DateTimePickerStart;
    vcl::TSpinEdit* SpinEditDecimals;

    NewBudgetSet Answers() const;

private:
    bool MayFinish() override;
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;

    std::string programFolder_;
};

}  // namespace setkeeper
