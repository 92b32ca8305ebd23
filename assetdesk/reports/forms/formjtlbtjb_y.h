#pragma once

#include "assetdesk/reports/forms/formlbtjb_y.h"

namespace vcl {
class TSpinEdit;
}

namespace assetdesk {

// "固定资产类别年度统计表" of the group: the yearly category statistics of every company of the
// set together, a card being its company and code, from January (or the set's first month in
// its first year) to the month chosen. The year and month are checked when the operator leaves
// their boxes and again at the refresh, never keystroke by keystroke.
class TFormJTLBTJB_Y : public TFormLBTJB_Y {
public:
    explicit TFormJTLBTJB_Y(vcl::TComponent* owner);

    vcl::TLabel* LabelYZ = nullptr;
    vcl::TSpinEdit* SpinEditMonth = nullptr;
    vcl::TLabel* LabelMonth = nullptr;

    // The checks of leaving the year and the month box.
    void SpinEditYearExit();
    void SpinEditMonthExit();

protected:
    std::optional<TYearlyPeriod> ChoosePeriod(const std::string& year) override;
};

void OpenGroupCategoryYearStatistics();

}  // namespace assetdesk
