#pragma once

#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"
#include "platform/vcl/spin.h"

namespace paydesk {

// "部门工资汇总表": the chosen items summed per department taken by level (所有, 一级, 明细 or
// 指定级次 with its level), within the departments and employee types whose codes begin with the
// box's code or a code ticked in its tree, and the total "合计". 部门交叉汇总 needs a department and takes every level.
// Opened through the condition dialog (key "bmgzhzb"); a single MDI child.
class TFormBmGzHZb : public TFormStatisticsFrame {
public:
    explicit TFormBmGzHZb(vcl::TComponent* owner);

    std::vector<reports::TGZFields> Items;
    reports::TCodeName Department, EmployeeType;
    common::TmwComboTree* mwComboTreeDept = nullptr;
    common::TmwComboTree* mwComboTreeSort = nullptr;
    vcl::TGroupBox* GroupBoxFilter = nullptr;
    vcl::TRadioButton* RadioButtonSY = nullptr;
    vcl::TRadioButton* RadioButtonYJ = nullptr;
    vcl::TRadioButton* RadioButtonMX = nullptr;
    vcl::TRadioButton* RadioButtonJC = nullptr;
    vcl::TSpinEdit* SpinEditJC = nullptr;
    vcl::TCheckBox* CheckBoxCrossHZ = nullptr;

    void ShowStep(const TFormGzFfbTj& conditions);
    void SpeedItemXMClick();
    void CheckBoxCrossHZClick();

protected:
    bool CheckConditions() override;
    void BuildReport() override;
};

void OpenDeptWageSummary(const TFormGzFfbTj& conditions);

}  // namespace paydesk
