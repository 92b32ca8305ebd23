#pragma once

#include <string>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "setkeeper/accountsets/paysetcreation.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"

namespace setkeeper {

// "新建工资账套": adds the payroll module to the chosen account set. Page 1 collects the start
// date, the employee-type code scheme and the edition; 完成 on page 2 creates the module with
// CreatePayrollSet under setkeeper's login and always closes with mrOk. 取消 leaves the set
// untouched.
class TFormGZ_JZt : public TModuleWizardForm {
public:
    TFormGZ_JZt(vcl::TComponent* owner, const TCurrentSet& set);

    // 1. 编码分级
    vcl::TDateTimePicker* DateTimePickerStart;
    vcl::TRadioGroup* RadioGroupEdition;  // 统发版, 标准版
    vcl::TRadioGroup* RadioGroupUser;     // 核算中心, 地方单位 (统发版 only)

    // What the wizard hands to the creation.
    NewPayrollSet Answers() const;

private:
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;
    void LevelChange() override;

    std::string setNumber_;
    std::string scheme_ = "1-1-1";
};

}  // namespace setkeeper
