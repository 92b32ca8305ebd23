#pragma once

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/assetdepreciationlist.h"

namespace vcl {
class TComboEdit;
}

namespace assetdesk {

class TFormZjjtMxbTj;

// "固定资产及折旧一览表": the month's cards with their values at the previous year's end and at
// the month's end, the month's depreciation and the net value, and the total line; the card
// of a row is shown from it.
class TFormGdzcJZjYlb : public TFormReportBase {
public:
    explicit TFormGdzcJZjYlb(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditLbmc = nullptr;
    vcl::TComboEdit* ComboEditBmmc = nullptr;
    vcl::TSpeedItem* SpeedItemKP = nullptr;
    vcl::TMenuItem* N_BHWTZJ = nullptr;  // " 包括未提折旧资产"

    // The codes of the last refresh or pick.
    std::string CategoryCode, DepartmentCode;

    void ShowChoices(const TFormZjjtMxbTj& dialog);
    // The speed bar's and main menu's refresh: the header's codes and period checked first.
    void RefreshClick() override;
    bool LoadAssetDepreciationList(const TAssetDepreciationQuery& query);
    // The pop-up menu's refresh: the kept codes and the header's period as they stand, zero
    // depreciation and net value left empty.
    bool ReloadAssetDepreciationList();
    // The card of the current row, by the asset code's column wherever it stands.
    void CardClick() { ShowCardOfRow("colgddm"); }

protected:
    void FindClick() override;

private:
    bool withUndepreciated_ = false;
};

void ShowAssetDepreciationList(const TFormZjjtMxbTj& dialog);

}  // namespace assetdesk
