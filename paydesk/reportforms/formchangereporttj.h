#pragma once

#include <string>

#include "common/controls/mwcombotree.h"
#include "paydesk/reports/changereports.h"
#include "paydesk/reports/reportroutines.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// The condition dialog of a change report ("条件--[<report>]"): the pay year and one run of
// it, with the wage item for the wage change analysis or the department for the wage summary
// change report. The year box is bounded by the pay years and shows the last, the run box its
// run count; only digits may be typed, a run of 0 reads 1, Enter is OK. Leaving the year box
// checks it and bounds the run; OK checks the item or the department first, then the year.
// The report reads the boxes while it opens.
class TFormChangeReportTj : public vcl::TForm {
public:
    // `name`: the dialog's component name; `title`: the report's.
    TFormChangeReportTj(vcl::TComponent* owner, reports::TChangeReport report, const std::string& name,
                        const std::string& title, int helpContext);

    reports::TChangeReport Report;
    std::string FieldName;          // the chosen item's column, after OK
    reports::TCodeName Department;  // the chosen department, after OK

    vcl::TComboBox* ComboBoxXMmc = nullptr;           // the wage change analysis only
    common::TmwComboTree* mwComboTreeDept = nullptr;  // the wage summary change report only
    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TSpinEdit* SpinEditStartCs = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

    void FormShow();
    bool CheckYear();
    bool CheckItem();
    bool CheckDepartment();
    void BitBtnOkClick();

private:
    bool Quiet() const;
};

}  // namespace paydesk
