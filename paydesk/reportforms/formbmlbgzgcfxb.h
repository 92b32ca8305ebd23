#pragma once

#include <string>
#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

// "部门类别工资一览表": the chosen items summed by department (order "BM": a subtotal per
// department taken by level 所有/一级/明细, its rows by employee type) or by employee type (order
// "LX": a subtotal per type, its rows by department), and the grand total. Opened through the
// condition dialog (key "bmgcfxb"); a single MDI child.
class TFormBmLbGzGCFxb : public TFormStatisticsFrame {
public:
    explicit TFormBmLbGzGCFxb(vcl::TComponent* owner);

    std::string Order = "BM";
    std::vector<reports::TGZFields> Items;
    reports::TCodeName Department, EmployeeType;
    common::TmwComboTree* mwComboTreeDept = nullptr;
    common::TmwComboTree* mwComboTreeSort = nullptr;
    vcl::TGroupBox* GroupBoxFilter = nullptr;
    vcl::TRadioButton* RadioButtonSY = nullptr;
    vcl::TRadioButton* RadioButtonYJ = nullptr;
    vcl::TRadioButton* RadioButtonMX = nullptr;

    // Takes the dialog's conditions, reloads the items, starts in order "BM" and refreshes.
    void ShowStep(const TFormGzFfbTj& conditions);
    void SpeedItemLBClick();
    void SpeedItemXMClick();

protected:
    bool CheckConditions() override;
    void BuildReport() override;
    // By category and order: "BMLBGZGCFXBFmt3.ini" (BM) or "...Fmt4.ini" (LX), in the summary
    // category "...Fmt1.ini" (BM) or "...Fmt2.ini" (LX).
    std::string LayoutFile() const override;
};

void OpenDeptCategoryWageList(const TFormGzFfbTj& conditions);

// The rows of a summary as the windows show them: the text columns given, then 人数 and the
// items' amounts.
std::vector<std::vector<std::string>> SummaryCells(const std::vector<reports::TSummaryRow>& rows,
                                                   const std::vector<std::string>& texts,
                                                   const std::vector<reports::TGZFields>& items);
// The columns of a summary: the text columns, 人数, one per item.
std::vector<TStatColumn> SummaryColumns(const std::vector<TStatColumn>& texts,
                                        const std::vector<reports::TGZFields>& items);

}  // namespace paydesk
