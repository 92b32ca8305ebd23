#pragma once

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/accrualdetail.h"

namespace vcl {
class TComboEdit;
}

namespace assetdesk {

class TFormZjjtMxbTj;

// "固定资产折旧计提明细表": each card of the month with last month's basis and changes, this
// month's basis, accumulated depreciation, net value and salvage value, and "本月合计".
class TFormGdzcZjJtMxz : public TFormReportBase {
public:
    explicit TFormGdzcZjJtMxz(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditLbmc = nullptr;
    vcl::TComboEdit* ComboEditBmmc = nullptr;
    vcl::TSpeedItem* SpeedItemKP = nullptr;
    vcl::TMenuItem* N_BHWJT = nullptr;  // "包含未计提资产"

    void ShowChoices(const TFormZjjtMxbTj& dialog);
    // The speed bar's and main menu's refresh: the header's codes and period checked first.
    void RefreshClick() override;
    bool FillAccrualDetail(const TAccrualQuery& query);
    // The pop-up menu's refresh: the header's period as it stands, the codes and the switch of
    // the last refresh.
    bool FillAccrualDetailByCard();
    void CardClick() { ShowCardOfRow("colgddm"); }

protected:
    void FindClick() override;

private:
    bool withUndepreciated_ = true;
    TAccrualQuery last_;  // of the last speed-bar refresh
};

void OpenAccrualDetail(const TFormZjjtMxbTj& dialog);

}  // namespace assetdesk
