#pragma once

#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

class TFormBmGzZzFxbTj;

// "部门工资增长分析表": for the department in its box (and every sub-department), each pay run
// of the range against the same run of the year before: people, wage total (the sum of the
// chosen items, by default 实发合计), average per person and the growth of both in percent,
// then the total row. Opened through its condition dialog, whose department the box takes; a
// single MDI child. Every showing starts again from the default item.
class TFormBmGzZzFxb : public TFormStatisticsFrame {
public:
    explicit TFormBmGzZzFxb(vcl::TComponent* owner);

    std::vector<reports::TGZFields> Items;
    reports::TCodeName Department;
    common::TmwComboTree* mwComboTreeDept = nullptr;

    void ShowStep(const TFormBmGzZzFxbTj& conditions);
    void SpeedItemXMClick();

protected:
    bool CheckConditions() override;
    void BuildReport() override;
};

void OpenDepartmentGrowth(const TFormBmGzZzFxbTj& conditions);

}  // namespace paydesk
