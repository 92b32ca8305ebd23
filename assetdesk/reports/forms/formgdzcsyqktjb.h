#pragma once

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "固定资产使用情况统计表": every card in use at the end of a month with its departments,
// category and values, and the total row.
class TFormGdzcSyqkTjb : public TFormReportBase {
public:
    explicit TFormGdzcSyqkTjb(vcl::TComponent* owner);

    // Takes the period and loads.
    void ShowPeriod(const std::string& year, const std::string& month);
    void RefreshClick() override;
    void LoadUsageStatistics(const std::string& year, const std::string& month);
};

// The menu command: the checks, the dialog, the window.
void OpenUsageStatistics();

}  // namespace assetdesk
