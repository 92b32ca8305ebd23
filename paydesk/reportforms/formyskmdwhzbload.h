#pragma once

#include <string>

#include "paydesk/reports/budgetsubjects.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "预算科目单位汇总表", the conditions of the budget-subject unit summary: the year and the span
// of its runs, the budget subjects and the departments summed (every one of the company at
// first; 清空 empties a list, 增加 adds codes from the code picker, 删除 takes the selected
// ones out), whether rows of zeros are left out and whether each department has its row. OK
// refuses an empty list and a list of more than 500 codes. The report reads Conditions and
// PeriodCaption after OK.
class TyskmdwhzbloadForm : public vcl::TForm {
public:
    explicit TyskmdwhzbloadForm(vcl::TComponent* owner);

    vcl::TSpinEdit* SpinEditYear = nullptr;
    vcl::TSpinEdit* SpinEditBeginMonth = nullptr;
    vcl::TSpinEdit* SpinEditEndMonth = nullptr;
    vcl::TPageControl* PageControl1 = nullptr;
    vcl::TListView* ListView1 = nullptr;  // budget subjects
    vcl::TListView* ListView2 = nullptr;  // departments
    vcl::TCheckBox* CheckBoxShow = nullptr;
    vcl::TCheckBox* CheckBoxMX = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    reports::TBudgetSummaryConditions Conditions;
    std::string PeriodCaption;

    void FormShow();
    void BitBtnOkClick();
    // 增加 of a list: the picker's codes not yet listed, named after the company's rows.
    void AddCodes(vcl::TListView& list, const std::string& kind);

private:
    void AddPage(const std::string& caption, const std::string& name, vcl::TListView*& list,
                 const std::string& codeTitle, const std::string& nameTitle, const std::string& kind);
    void WarnRunOrder();
    std::string NameOf(const std::string& kind, const std::string& code) const;

    std::vector<std::pair<std::string, std::string>> subjects_, departments_;
};

// Needs "(工资)预算科目单位汇总表_查阅"; the conditions, then the report (an open report is only
// brought to the front).
void OpenBudgetSubjectSummaryConditions();

}  // namespace paydesk
