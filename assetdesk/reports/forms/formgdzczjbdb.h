#pragma once

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "固定资产增减变动表": a year's original value per category (and per company in a group set)
// at the end of the year before and at the year's end, with the year's increase or decrease,
// and the total row. A group set chooses its company in the header, none for all.
class TFormGDZCZJBDB : public TFormReportBase {
public:
    explicit TFormGDZCZJBDB(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditGsdm = nullptr;  // shown in a group set
    vcl::TLabel* LabelGS = nullptr;            // the company of the print-out

    // Loads and fills the year of the business date.
    void FormShow();
    void RefreshClick() override;

private:
    void Print(bool preview, bool setup);
};

void OpenChangeTable();

}  // namespace assetdesk
