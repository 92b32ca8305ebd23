#pragma once

#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "固定资产类别汇总统计表": each first-level category's original value, share of the company,
// accumulated depreciation, net value and the month's depreciation, and the total; or one
// category chosen in the window.
class TFormGdzcLbHZb : public TFormReportBase {
public:
    explicit TFormGdzcLbHZb(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditLbmc = nullptr;

    // The dialog's period: the lists loaded, the load run.
    void ShowPeriod(const std::string& year, const std::string& month);
    void RefreshClick() override;

private:
    void Load(const std::string& year, const std::string& month);
    std::vector<TCodeName> categories_;
};

void OpenCategorySummaryStatistics();

}  // namespace assetdesk
