#pragma once

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "固定资产折旧计提完成情况统计表": the cards whose depreciation was completed in a month (by
// the close's records), or all cards at the end of their depreciation now. The list filters on
// its columns and opens the card of its row.
class TFormGdzcZJWCTJB : public TFormReportBase {
public:
    explicit TFormGdzcZJWCTJB(vcl::TComponent* owner);

    vcl::TLabel* Label2 = nullptr;
    vcl::TSpeedItem *SpeedItem3 = nullptr, *SpeedItemFilter = nullptr, *SpeedItemUndo = nullptr,
                    *SpeedItem2 = nullptr;

    bool MonthMode() const { return monthMode_; }
    // The business period, the list in the current mode.
    void FormShow();
    void RefreshClick() override;

private:
    void SwitchMode();
    bool monthMode_ = true;
};

void OpenFullyDepreciatedStatistics();

}  // namespace assetdesk
