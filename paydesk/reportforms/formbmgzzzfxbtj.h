#pragma once

#include <memory>

#include "common/controls/mwcombotree.h"
#include "paydesk/reportforms/payrunboxes.h"
#include "paydesk/reports/reportroutines.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"

namespace paydesk {

// "条件--[部门工资增长分析表]": the department (a tree of the permitted departments; a typed
// bare code is completed to "code name", an unknown one refused; empty for every department),
// the pay year and the span of its runs. OK checks the department, the year and the runs; a
// year without a run answers "当前工资类别无数据". The report reads the boxes while it opens.
class TFormBmGzZzFxbTj : public vcl::TForm {
public:
    explicit TFormBmGzZzFxbTj(vcl::TComponent* owner);
    ~TFormBmGzZzFxbTj() override;

    reports::TCodeName Department;  // after the department's check

    common::TmwComboTree* mwComboTreeDept = nullptr;
    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TSpinEdit* SpinEditStartCs = nullptr;
    vcl::TSpinEdit* SpinEditEndCs = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

    void FormShow();
    bool CheckDepartment();
    void BitBtnOkClick();

private:
    bool Quiet() const;
    std::unique_ptr<TPayRunBoxes> runBoxes_;
};

// Needs "(工资)部门工资增长分析表_查阅"; shows the dialog modally and, on OK, the analysis; the
// dialog is freed afterwards.
void OpenDepartmentGrowthConditions();

}  // namespace paydesk
