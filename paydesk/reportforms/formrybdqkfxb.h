#pragma once

#include <vector>

#include "paydesk/reportforms/formchangereport.h"

namespace paydesk {

// "人员变动情况分析表": the employees whose gross or net pay total changed against the run
// before (those paid in one of the two runs only among them), each total before, now and the
// difference, then the total row; for a department and those below it, or every department.
// LabelHJ counts the employees shown ("人数合计：n人"), never the total row, after every load,
// filter and undo.
class TFormRYBDQKFXB : public TFormChangeReport {
public:
    explicit TFormRYBDQKFXB(vcl::TComponent* owner);

    vcl::TLabel* LabelHJ = nullptr;

protected:
    std::vector<TStatColumn> Columns() override;
    void RowsShown() override;
};

// Needs "(工资)人员变动情况分析表_查阅"; the condition dialog, then the window.
void OpenStaffChangeAnalysisConditions();

}  // namespace paydesk
