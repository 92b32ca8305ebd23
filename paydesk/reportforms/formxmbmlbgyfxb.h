#pragma once

#include <string>

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

class TFormXmBmLbgyfxbTj;

// "职员项目工资统计表": one wage item per employee and pay run, with the row's total and a
// total row "合计", for the employees of a department (mode "BM") or employee type ("LB") and
// those below it; the speed item names the filter it switches to. Opened through its own
// condition dialog; a single MDI child.
class TFormXmBmLbgyfxb : public TFormStatisticsFrame {
public:
    explicit TFormXmBmLbgyfxb(vcl::TComponent* owner);

    std::string Mode = "BM";
    vcl::TComboBox* ComboBoxXMmc = nullptr;
    vcl::TLabel* LabelCode = nullptr;
    common::TmwComboTree* mwComboTreeCode = nullptr;

    // Takes the dialog's item, year and runs; the department filter over every department.
    void ShowStep(const TFormXmBmLbgyfxbTj& conditions);
    void SpeedItemLBClick();

protected:
    bool CheckConditions() override;
    void BuildReport() override;
    // Page sums: "页小计" under the code, the page's count of employees under the name, the sum
    // of every amount column over the employees; unfiltered, the total row is left out of the
    // pages, while a filter prints every row it keeps.
    void PreparePrint() override;

private:
    std::string field_;
    reports::TCodeName code_;
};

void OpenEmployeeItemStatistics(const TFormXmBmLbgyfxbTj& conditions);

}  // namespace paydesk
