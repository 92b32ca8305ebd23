#pragma once

#include <map>
#include <string>

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "[集团公司]使用状况汇总统计表": per usage state of the group (one or all) its sums and each
// company's line, and the total of the company lines.
class TFormJtgsSyzkHzTjb : public TFormReportBase {
public:
    explicit TFormJtgsSyzkHzTjb(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditSyzkdm = nullptr;
    vcl::TLabel* Labelsyzkmc = nullptr;

    // The dialog's state, its name and the month.
    void ShowConditions(const std::string& code, const std::string& name, const std::string& year,
                        const std::string& month);
    void RefreshClick() override;

private:
    void Load();
    std::map<std::string, std::string> companies_;
};

void OpenGroupUsageStateSummary();

}  // namespace assetdesk
