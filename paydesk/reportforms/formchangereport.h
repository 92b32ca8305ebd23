#pragma once

#include <string>
#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"
#include "paydesk/reports/changereports.h"

namespace paydesk {

class TFormChangeReportTj;

// The frame of the three change reports (an MDI child each): the year and one run of it, the
// department box (empty: every department, unless the report needs one) and the rows of the
// report's procedure, which applies the operator's data rights. The year and run are sent as
// typed; a filter set before holds over the rows of every refresh until 恢复. Printing sums the
// pages; a total row the procedure ends with is printed when shown but never summed.
class TFormChangeReport : public TFormStatisticsFrame {
public:
    TFormChangeReport(vcl::TComponent* owner, reports::TChangeReport report, const std::string& name,
                      const std::string& caption, int helpContext);

    reports::TChangeReport Report;
    common::TmwComboTree* mwComboTreeDept = nullptr;
    reports::TCodeName Department;

    // Takes the dialog's year, run (and department), then refreshes.
    virtual void ShowStep(const TFormChangeReportTj& conditions);

protected:
    bool ChecksRange() const override { return false; }
    bool CheckConditions() override;
    void BuildReport() override;
    void PreparePrint() override;
    // The report's columns, with the decimals read for it.
    virtual std::vector<TStatColumn> Columns() = 0;
    // The item column of the wage change analysis; empty for the others.
    virtual std::string ItemField() const { return {}; }
    // Whether the procedure's answer ends with a total row.
    virtual bool EndsWithTotal() const { return true; }
    // The report needs a department.
    virtual bool NeedsDepartment() const { return false; }
    // A print item that repeats the control in the heading.
    void PrintControl(vcl::TComponent* control);
    // Whether a grid row is the procedure's total row.
    bool IsTotalRow(int row) const;

    // The last build failed: the grid shows no rows.
    bool LoadFailed = false;
};

}  // namespace paydesk
