#pragma once

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/increasedecrease.h"

namespace vcl {
class TComboEdit;
}

namespace assetdesk {

// "固定资产增减情况统计表": the audited additions and reductions of a range of months under
// their first-level ways, each group's subtotal on its head row, and the total row.
class TFormBmGdzcZjqkTjb : public TFormReportBase {
public:
    explicit TFormBmGdzcZjqkTjb(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditLbmc = nullptr;
    vcl::TComboEdit* ComboEditBmmc = nullptr;
    vcl::TSpinEdit* SpinEditEndMonth = nullptr;

    // Takes the dialog's choices (the edits' texts too) and loads.
    void ShowChoices(const TIncreaseDecreaseQuery& query, const std::string& categoryText,
                     const std::string& departmentText);
    void RefreshClick() override;
    void LoadIncreaseDecreaseStatistics(const TIncreaseDecreaseQuery& query);
};

void OpenIncreaseDecreaseStatistics();

}  // namespace assetdesk
