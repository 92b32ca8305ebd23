#pragma once

#include <memory>
#include <string>

#include "common/controls/mwcombotree.h"
#include "paydesk/reportforms/payrunboxes.h"
#include "paydesk/reports/reportroutines.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// The condition dialog of the payroll reports and the wage data editor ("条件-[<report>]"): a
// department, an employee type, the pay year and a span of its runs. The report the dialog
// was opened for reads it while it opens: Department and EmployeeType (an empty Code is all),
// the trimmed texts and bounds of the spin edits, and the permitted departments and employee
// types left open in ClientDataSetBm and ClientDataSetZYLX.
class TFormGzFfbTj : public vcl::TForm {
public:
    explicit TFormGzFfbTj(vcl::TComponent* owner);
    ~TFormGzFfbTj() override;

    std::string ReportKey;
    reports::TCodeName Department;
    reports::TCodeName EmployeeType;
    bool DepartmentValid = true;
    bool EmployeeTypeValid = true;
    bool RangeValid() const { return runBoxes_->RangeValid; }

    common::TmwComboTree* mwComboTreeDept = nullptr;
    common::TmwComboTree* mwComboTreeSort = nullptr;
    vcl::TSpinEdit* SpinEditYear = nullptr;
    vcl::TSpinEdit* SpinEditStartCS = nullptr;
    vcl::TSpinEdit* SpinEditEndCS = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;
    data::TClientDataSet ClientDataSetBm;
    data::TClientDataSet ClientDataSetZYLX;

    // The help topic of the key; 0 for none.
    int HelpTopic = 0;

    void FormShow();
    // The checks of OK; each answers whether the box passed.
    bool CheckDepartment();
    bool CheckEmployeeType();
    void BitBtnOkClick();

private:
    bool CancelTakesFocus() const;
    std::unique_ptr<TPayRunBoxes> runBoxes_;
};

// The check of a "code name" box: an empty text is every code, a text with a name is taken as
// chosen from the tree, a bare code is looked up and completed ("code name") or refused with
// the message, the box focused and its text selected. `all` is the text of the tree's root
// that also means every code ("所有部门"), empty for none.
bool CheckCodeNameBox(common::TmwComboTree& box, const std::string& kind, const std::string& all,
                      const std::string& refusal, reports::TCodeName& chosen);

}  // namespace paydesk
