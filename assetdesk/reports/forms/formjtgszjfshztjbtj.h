#pragma once

#include <string>

#include "assetdesk/reports/forms/groupperiod.h"

namespace assetdesk {

// The group change-method statistics' condition dialog: a method (empty for all), the year and
// a span of its months; OK looks the method up, checks the period and counts the group's cards
// of the span.
class TFormJtgsZjfsHzTjbTj : public TFormGroupReportTj {
public:
    explicit TFormJtgsZjfsHzTjbTj(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditZjdm = nullptr;
    vcl::TLabel* LabelZjfs = nullptr;
    vcl::TSpinEdit *SpinEditStartMonth = nullptr, *SpinEditEndMonth = nullptr;
    std::string MethodCode, StartMonth, EndMonth;

protected:
    bool CheckPeriod() override;
    std::string CountSql() const override;
    void FormShow() override;
};

// A month spin edit (1 to 12, two characters) on the parent at the place.
vcl::TSpinEdit* NewMonthSpinEdit(vcl::TComponent* owner, vcl::TWinControl* parent,
                                 const char* name, int left, int top);

}  // namespace assetdesk
