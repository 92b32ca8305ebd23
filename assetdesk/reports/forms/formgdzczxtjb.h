#pragma once

#include <string>

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/increasedecrease.h"

namespace assetdesk {

// "固定资产注销情况统计表": every card written off by an audited write-off record in a range
// of months, within a category and a department with their sub-codes, with its values and the
// record's date, reason, writer and auditor; no total row. The list filters on its columns and
// opens the card of its row.
class TFormGdzcZXTJB : public TFormReportBase {
public:
    explicit TFormGdzcZXTJB(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditLbmc = nullptr;
    vcl::TComboEdit* ComboEditBmmc = nullptr;
    vcl::TSpinEdit* SpinEditendmonth = nullptr;
    vcl::TSpeedItem *SpeedItemFilter = nullptr, *SpeedItemUndo = nullptr, *SpeedItemCard = nullptr;

    // Takes the dialog's conditions into the header and refreshes.
    void ShowConditions(const TIncreaseDecreaseQuery& query);
    void RefreshClick() override;

private:
    void UndoClick();
};

void OpenWriteOffStatistics();

}  // namespace assetdesk
