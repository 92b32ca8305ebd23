#pragma once

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/categoryledger.h"

namespace assetdesk {

// "固定资产分类明细账": a range of months with every value change, the month's depreciation and
// the month's total, each row with its running balances.
class TFormGdzcflmxz : public TFormReportBase {
public:
    explicit TFormGdzcflmxz(vcl::TComponent* owner);

    vcl::TSpinEdit* SpinEditendMonth = nullptr;
    vcl::TSpeedItem* SpeedItemOption = nullptr;  // 联查
    vcl::TMenuItem* NExec_ywsh = nullptr;
    TCategoryLedgerQuery Choices;
    std::string JoinAssetCode, JoinMonth;

    void ShowChoices(const TCategoryLedgerQuery& choices);
    void RefreshClick() override;
    void JoinClick();

private:
    void Load();
};

void OpenCategoryDetailLedger(const std::string& key);
// The join of the asset general ledger: its year and unaudited choice, the month given.
void ShowCategoryDetailLedger(const std::string& month);

}  // namespace assetdesk
