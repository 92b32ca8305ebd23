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
    // The button's and the pop-up's refresh: the header's months checked first.
    void RefreshClick() override;
    // The menu's refresh: the header's months without a check.
    void MenuRefreshClick();
    void JoinClick();

protected:
    // The ledger's own search, by asset code and business number.
    void FindClick() override;

private:
    void Load();
};

void OpenCategoryDetailLedger(const std::string& key);
// The join of the asset general ledger: its year and unaudited choice, the month given.
void ShowCategoryDetailLedger(const std::string& month);

}  // namespace assetdesk
