#pragma once

#include <string>
#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"
#include "paydesk/reports/budgetsubjects.h"

namespace paydesk {

class TyskmdwhzbloadForm;

// "预算科目单位汇总表": the category's number items over the dialog's span of runs, summed per
// budget subject and department (明细级) or per subject, the subjects rolled up to the level
// chosen in 代码分级显示 (类, 款, 项, 目, 节 ...). The conditions are those of the opening;
// 刷新 sums again at the chosen level and detail, and a filter set before holds. A single MDI
// child: opened again, it is brought to the front unchanged.
class TFormBB_yskmdwhzb : public TFormStatisticsFrame {
public:
    TFormBB_yskmdwhzb(vcl::TComponent* owner, const TyskmdwhzbloadForm& conditions);

    vcl::TLabel* LabelRQ = nullptr;
    vcl::TComboBox* ComboBoxDMFJ = nullptr;
    vcl::TCheckBox* CheckBoxMX = nullptr;

    // The level the subjects are summed to (1 the first): every level of the scheme at the
    // opening, the level chosen afterwards.
    int ShownLevel() const;

protected:
    bool ChecksRange() const override { return false; }
    void BuildReport() override;
    void PreparePrint() override;

private:
    reports::TBudgetSummaryConditions conditions_;
    std::vector<TStatColumn> itemColumns_;
    bool firstLoad_ = true;
    int levels_ = 1;
    int fullLength_ = 0;
};

// Creates the report with the dialog's conditions, or brings the open one to the front.
void OpenBudgetSubjectSummary(const TyskmdwhzbloadForm& conditions);

}  // namespace paydesk
