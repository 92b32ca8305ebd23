#pragma once

#include <string>
#include <vector>

#include "paydesk/reportforms/formchangereport.h"

namespace paydesk {

// "工资异动分析表": one wage item of every employee in a pay run against the run before
// (上月值, 本月值, 差额, in the item's decimals), then the total row; for a department and
// those below it, or every department. The item combo offers the category's number items.
class TFormGZYDFXB : public TFormChangeReport {
public:
    explicit TFormGZYDFXB(vcl::TComponent* owner);

    vcl::TComboBox* ComboBoxXMmc = nullptr;

    // Adds the category's items to the combo (once more at every opening) and selects the
    // dialog's.
    void ShowStep(const TFormChangeReportTj& conditions) override;

protected:
    // The item first: an empty combo keeps the item found before, an unknown name stops.
    bool CheckConditions() override;
    std::vector<TStatColumn> Columns() override;
    std::string ItemField() const override { return field_; }

private:
    std::string field_;
};

// Needs "(工资)工资异动分析表_查阅"; the condition dialog, then the window.
void OpenWageChangeAnalysisConditions();

}  // namespace paydesk
