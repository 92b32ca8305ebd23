#pragma once

#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

// "项目工资统计表": every numeric item of the category (of the company in the summary
// category) with its total over the chosen department and employee type, the employees
// concerned and the average per employee. Opened through the condition dialog (key "gztjb");
// a single MDI child.
class TFormGzTjb : public TFormStatisticsFrame {
public:
    explicit TFormGzTjb(vcl::TComponent* owner);

    reports::TCodeName Department, EmployeeType;
    common::TmwComboTree* mwComboTreeDept = nullptr;
    common::TmwComboTree* mwComboTreeSort = nullptr;

    void ShowStep(const TFormGzFfbTj& conditions);

protected:
    bool CheckConditions() override;
    void BuildReport() override;
};

void OpenItemWageStatistics(const TFormGzFfbTj& conditions);

}  // namespace paydesk
