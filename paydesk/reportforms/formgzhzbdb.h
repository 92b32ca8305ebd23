#pragma once

#include <vector>

#include "paydesk/reportforms/formchangereport.h"

namespace paydesk {

// "工资汇总变动表": for a department (and those below it), every number item of the category
// with its total in the run before (上月基数), what came in (调入(增加)) and went out
// (调出(减少)) against it and its total in the pay run (本月基数). Every row is printed, none
// summed.
class TFormGZHZBDB : public TFormChangeReport {
public:
    explicit TFormGZHZBDB(vcl::TComponent* owner);

protected:
    std::vector<TStatColumn> Columns() override;
    bool EndsWithTotal() const override { return false; }
    bool NeedsDepartment() const override { return true; }
};

// Needs "(工资)工资汇总变动表_查阅"; the condition dialog, then the window.
void OpenWageSummaryChangeConditions();

}  // namespace paydesk
