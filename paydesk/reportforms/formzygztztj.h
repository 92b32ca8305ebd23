#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"

namespace paydesk {

// "条件--[职员工资台帐]": the employee (by code or name, or from the picker of the department
// in 部门), within the operator's rights, and the pay year of the employee wage ledger. OK
// checks the employee and the year; a category without a paid year answers "当前工资类别无数据".
class TFormZyGzTzTj : public vcl::TForm {
public:
    explicit TFormZyGzTzTj(vcl::TComponent* owner);

    std::string PickedDept;  // the department name the picker last gave

    vcl::TComboEdit* WEditbm = nullptr;
    vcl::TComboEdit* WEditXM = nullptr;
    vcl::TComboEdit* SMaskEditBMDM = nullptr;
    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

    void FormShow();
    void PickEmployeeInDepartment();
    bool CheckLedgerEmployee();
    void SMaskEditBMDMExit();
    void BitBtnOkClick();

private:
    bool Quiet() const;
};

// Needs "(工资)职员工资台帐_查阅"; shows the dialog modally and, on OK, the ledger; the dialog
// is freed afterwards.
void OpenEmployeeLedgerConditions();

}  // namespace paydesk
