#pragma once

#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"
#include "paydesk/reports/payoutsummary.h"

namespace paydesk {

// "工资汇总统计表": the wage rows of the pay year, copied with their tax rates into the
// session's work table when the window opens, totalled by the summary mode chosen in "选择"
// (方式, or a click on "汇总方式"), or by employee; over the runs and the department in the
// condition bar (a tree under "所有部门"; a department counts exactly that department). The
// mode is kept per account set, company and category from one opening to the next, the grid's
// column layout in the program's layout file. No condition dialog and no operation-log row.
class TFormGZHZTJB : public TFormStatisticsFrame {
public:
    explicit TFormGZHZTJB(vcl::TComponent* owner);
    ~TFormGZHZTJB() override;

    // The summary category: the user-defined summary over the marked categories.
    bool CustomScope = false;
    std::vector<reports::TPayoutItem> Items;
    reports::TPayoutMode Mode;
    common::TmwComboTree* mwComboTreeDept = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TLabel* LabelHZFS = nullptr;
    vcl::TLabel* LabelHZGZLBinfo = nullptr;

    void SpeedItemFSClick();

protected:
    bool ChecksRange() const override { return false; }
    // One layout for the window's grid, loaded over every statistic's columns.
    std::string LayoutFile() const override { return "GZHZTJBFmt.ini"; }
    void BuildReport() override;

private:
    std::string IniSection() const;
    bool savedLayoutOption_;
};

// The menu command: the right "(工资)工资发放汇总表_查阅", then the window (an open one is only
// brought to the front).
void OpenPayoutSummaryStatistics();

}  // namespace paydesk
