#pragma once

#include "assetdesk/reports/forms/formreportbase.h"

namespace vcl {
class TRadioButton;
}
namespace common {
class TOtherItem;
}

namespace assetdesk {

// "固定资产累计平均统计表": for each first-level department or category the averages of the
// original value, the accumulated depreciation, the net salvage value and the net value over
// the starts and ends of a range of months, and the total.
class TFormGDZCLJPJB : public TFormReportBase {
public:
    explicit TFormGDZCLJPJB(vcl::TComponent* owner);

    vcl::TSpinEdit* SpinEditStartMonth = nullptr;
    vcl::TSpinEdit* SpinEditEndMonth = nullptr;
    vcl::TRadioButton* RadioButtonBM = nullptr;
    vcl::TRadioButton* RadioButtonLB = nullptr;

    // The dialog's choices: the mode, the year and its months; the load run.
    void ShowChoice(bool byCategory, int year, int firstMonth, int lastMonth);
    void RefreshClick() override;

private:
    // The mode's caption of the first column and of the print item; the grid emptied.
    void SelectMode(bool byCategory);
    void FormShow();
    common::TOtherItem* modeItem_ = nullptr;
};

void OpenCumulativeAverageReport();

}  // namespace assetdesk
