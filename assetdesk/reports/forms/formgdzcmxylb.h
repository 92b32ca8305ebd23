#pragma once

#include <string>
#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/carddetaillist.h"

namespace assetdesk {

// "固定资产卡片明细一览表": the company's audited cards as they stood at the end of a month,
// within a category and a department (with their sub-codes while the box is ticked), one
// column per card item and the total row. The list opens empty and fills on its refresh; it
// hides the cards of no original value until the filter is undone.
class TFormGDZCMXYLB : public TFormReportBase {
public:
    explicit TFormGDZCMXYLB(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditLb = nullptr;
    vcl::TComboEdit* ComboEditBm = nullptr;
    vcl::TCheckBox* CheckBoxXS = nullptr;
    vcl::TSpeedItem *SpeedItemFilter = nullptr, *SpeedItemUndo = nullptr, *SpeedItem3 = nullptr;
    vcl::TMenuItem *NExec_Filter = nullptr, *NExec_Undo = nullptr, *NExec_Unaudited = nullptr,
                   *NPop_Join = nullptr, *NPop_Filter = nullptr, *NPop_Undo = nullptr;

    // The columns built anew from the card items, the period reset to the business month.
    void FormShow();
    void RefreshClick() override;

private:
    void BuildColumns();
    void Fill();
    void UndoClick();
    void UpdateCommands();
    bool filterActive_ = false;
    std::vector<TCardItemColumn> columns_;
};

void OpenCardDetailList();

}  // namespace assetdesk
