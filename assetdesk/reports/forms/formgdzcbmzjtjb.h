#pragma once

#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "固定资产部门折旧情况统计表": a year's depreciation per department charged, month by month
// over the months the set has booked in it, each department's year total and the total row.
class TFormGDZCBMZJTJB : public TFormReportBase {
public:
    explicit TFormGDZCBMZJTJB(vcl::TComponent* owner);

    // The departments with a depreciation account, then the year's rows.
    void FormShow();
    // A year outside the set's years is refused; the grid keeps its rows.
    void RefreshClick() override;

private:
    void Fill();
    std::vector<TCodeName> departments_;
};

void OpenDepartmentDepreciationStatistics();

}  // namespace assetdesk
