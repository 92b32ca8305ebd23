#pragma once

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

// "职员信息变动情况表": the recorded changes of employee data of the own company, one row per
// category and employee with the data after the change, its time and kind, within the
// operator's rights; ordered by department and employee at the opening. 刷新 lists the
// department and employee type of the two boxes, each with the codes below it (empty: every
// code), ordered by department and type. A single MDI child without a condition dialog.
class TForm_zyxxbd : public TFormStatisticsFrame {
public:
    explicit TForm_zyxxbd(vcl::TComponent* owner);

    common::TmwComboTree* mwComboTreeDept = nullptr;
    common::TmwComboTree* mwComboTreezy = nullptr;

    // The first list, once: a window opened again stays as it stands.
    void LoadOnce();

protected:
    bool ChecksRange() const override { return false; }
    bool CheckConditions() override;
    void BuildReport() override;
    // The heading names the accounting unit by its code.
    void PreparePrint() override;

private:
    bool first_ = true;
    bool loaded_ = false;
    reports::TCodeName department_;
    reports::TCodeName type_;
};

// Needs "(工资)职员信息变动表_查阅"; shows the open window or a new one.
void OpenEmployeeChangeReport();

}  // namespace paydesk
