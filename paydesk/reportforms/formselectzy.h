#pragma once

#include <string>
#include <vector>

#include "paydesk/reports/employeeledger.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/stringgrid.h"

namespace paydesk {

// "选择职员": one employee of the company and category within the operator's rights, of one
// department or all, found by code or name: typing moves the list to the first entry at or
// after the text (the text stays as typed), moving in the list puts its code or name into the
// search box; OK (or a double click) confirms the list's current employee.
class TFormSelect_ZY : public vcl::TForm {
public:
    explicit TFormSelect_ZY(vcl::TComponent* owner);

    std::string DeptFilter;  // a department name; empty for every department
    reports::TLedgerEmployee Chosen;  // after OK

    vcl::TLabel* Labelzy = nullptr;
    vcl::TEdit* EditZY = nullptr;
    vcl::TStringGrid* DBGrid1 = nullptr;
    vcl::TRadioButton* RadioButtondm = nullptr;
    vcl::TRadioButton* RadioButtonxm = nullptr;
    vcl::TBitBtn* BitBtnok = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

    const std::vector<reports::TLedgerEmployee>& Employees() const { return list_; }
    // The list's current employee, or nullptr for an empty list.
    const reports::TLedgerEmployee* Current() const;

    void FormShow();
    void EditZYChange();
    void BitBtnokClick();

private:
    bool ConfirmEmployee();
    void RowToSearchBox();

    std::vector<reports::TLedgerEmployee> list_;
    bool positioning_ = false;
};

// The picker for the department name given (empty: all); on OK the employee's code, name, type
// name and department name, otherwise four empty texts.
void SelectEmployee(std::string& code, std::string& name, std::string& type, std::string& dept);

}  // namespace paydesk
