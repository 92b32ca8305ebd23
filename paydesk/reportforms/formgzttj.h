#pragma once

#include <string>

#include "common/controls/mwcombotree.h"
#include "paydesk/reports/reportroutines.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// What the pay slips show: a department and an employee type (empty codes for all), the pay
// year and the pay run.
struct TPaySlipSelection {
    reports::TCodeName Department;
    reports::TCodeName EmployeeType;
    std::string Year;
    std::string Run;
};

// The refusals of a department or an employee-type code that is not found.
inline constexpr const char* DepartmentRefusal = "没有这样的部门,请重新输入！";
inline constexpr const char* TypeRefusal = "没有这样的职员类别,请重新输入！";
// Lets a department or employee-type box of the pay slips take typed codes: digits,
// Backspace, Enter and Escape.
void TakeTypedCodes(common::TmwComboTree& box);

// "条件--[工资条]": the department, the employee type and the pay run of the current pay year
// whose pay slips are shown. Modal; created for every opening.
class TFormGzTtj : public vcl::TForm {
public:
    explicit TFormGzTtj(vcl::TComponent* owner);

    common::TmwComboTree* mwComboTreeDept;
    common::TmwComboTree* mwComboTreeSort;
    vcl::TSpinEdit* SpinEditFFCS;
    vcl::TBitBtn* BitBtnOk;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    void FormShow();
    void BitBtnOkClick();
    // The selection of the last passed checks.
    TPaySlipSelection Selection() const;

private:
    reports::TCodeName department_;
    reports::TCodeName type_;
};

// The main menu's pay-slip command: with the right "(工资)工资条_查阅" and an open pay run,
// the condition dialog and on OK the pay slips.
void OpenPaySlipConditions();

}  // namespace paydesk
