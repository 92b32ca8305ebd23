#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/accountsets/paysetcreation.h"
#include "setkeeper/loginvalues.h"

namespace setkeeper {

// "新建工资账套": adds the payroll module to the chosen account set. Page 1 collects the start
// date, the employee-type code scheme and the edition; 完成 on page 2 creates the module with
// CreatePayrollSet under setkeeper's login and always closes with mrOk. 取消 leaves the set
// untouched.
class TFormGZ_JZt : public vcl::TForm {
public:
    TFormGZ_JZt(vcl::TComponent* owner, const TCurrentSet& set);

    vcl::TLabel* LabelSteps[2];
    vcl::TNotebook* Notebook;
    // 1. 编码分级
    vcl::TDateTimePicker* DateTimePickerStart;
    vcl::TRadioGroup* RadioGroupEdition;  // 统发版, 标准版
    vcl::TRadioGroup* RadioGroupUser;     // 核算中心, 地方单位 (统发版 only)
    vcl::TSpinEdit* SpinEditLevels[8];
    vcl::TLabel* LabelScheme;
    // 2. 建账
    vcl::TLabel* LabelSummary;
    vcl::TLabel* LabelProgress;

    vcl::TBitBtn* BitBtnBack;
    vcl::TBitBtn* BitBtnNext;
    vcl::TBitBtn* BitBtnFinish;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    int Step() const { return step_; }
    // What the wizard hands to the creation.
    NewPayrollSet Answers() const;

private:
    void ShowStep(int step);
    void FinishClick(vcl::TObject* sender);

    void LevelChange();

    std::string database_;
    std::string setNumber_;
    int step_ = 0;
    std::string scheme_ = "1-1-1";
};

}  // namespace setkeeper
