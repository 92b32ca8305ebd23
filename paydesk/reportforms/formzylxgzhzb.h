#pragma once

#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

// "职员类型工资汇总表": the chosen items summed per employee type at every level of the type
// scheme, for the department and type in the boxes, and the total "合计". Opened through the
// condition dialog (key "zylxgzhzb"); a single MDI child.
class TFormZyLxGzHZb : public TFormStatisticsFrame {
public:
    explicit TFormZyLxGzHZb(vcl::TComponent* owner);

    std::vector<reports::TGZFields> Items;
    reports::TCodeName Department, EmployeeType;
    common::TmwComboTree* mwComboTreeDept = nullptr;
    common::TmwComboTree* mwComboTreeSort = nullptr;

    void ShowStep(const TFormGzFfbTj& conditions);
    void SpeedItemXMClick();

protected:
    bool CheckConditions() override;
    void BuildReport() override;
};

void OpenEmployeeTypeWageSummary(const TFormGzFfbTj& conditions);

}  // namespace paydesk
