#pragma once

#include <string>

#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/accountsets/iacsetcreation.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"

namespace setkeeper {

// "新建Quillet账套": adds the inventory module to the chosen account set. Page "1.系统参数设置"
// collects the home currency and the length and decimals of unit prices, amounts, quantities
// and exchange rates; 完成 on "2. 建账" creates the module with CreateInventorySet from the
// script files of the program's folder and closes with mrOk.
class TFormIAC_JZt : public TModuleWizardForm {
public:
    TFormIAC_JZt(vcl::TComponent* owner, const TCurrentSet& set, std::string programFolder,
                 std::string hostName);

    vcl::TEdit* EditCurrencyCode;
    vcl::TEdit* EditCurrencyName;
    vcl::TEdit* EditCurrencySymbol;
    vcl::TEdit* EditCurrencyUnit;
    // 单价, 金额, 数量, 汇率: the total length and the decimals.
    vcl::TSpinEdit* SpinEditLength[4];
    vcl::TSpinEdit* SpinEditDecimals[4];

    NewInventorySet Answers() const;

private:
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;

    TCurrentSet set_;
    std::string programFolder_;
    std::string hostName_;
};

}  // namespace setkeeper
