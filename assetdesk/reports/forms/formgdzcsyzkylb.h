#pragma once

#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "固定资产使用状况一览表": per usage state (with the states below it) the original value,
// the accumulated depreciation and the net value with their shares of the company's original
// value, and the total.
class TFormGdzcSyzkYlb : public TFormReportBase {
public:
    explicit TFormGdzcSyzkYlb(vcl::TComponent* owner);

    // The dialog's period: the states read, the load run.
    void ShowPeriod(const std::string& year, const std::string& month);
    void RefreshClick() override;

private:
    void Load(const std::string& year, const std::string& month);
    std::vector<TCodeName> states_;
};

void OpenUsageStateList();

}  // namespace assetdesk
