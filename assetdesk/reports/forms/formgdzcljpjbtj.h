#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The cumulative average statistics' conditions: departments or categories, a year of the
// books and a range of its months.
class TFormGDZCLJPJBTJ : public vcl::TForm {
public:
    explicit TFormGDZCLJPJBTJ(vcl::TComponent* owner);

    vcl::TRadioButton* RadioButtonBM = nullptr;
    vcl::TRadioButton* RadioButtonLB = nullptr;
    vcl::TSpinEdit* SpinEditYear = nullptr;
    vcl::TSpinEdit* SpinEditStartMonth = nullptr;
    vcl::TSpinEdit* SpinEditEndMonth = nullptr;
    vcl::TButton* Button1 = nullptr;
    vcl::TButton* Button2 = nullptr;

    bool ByCategory() const;
    // The months in order.
    int FirstMonth() const;
    int LastMonth() const;
};

// The month-range rule on a month box for the year box's year: its range and first value.
void ApplyMonthRange(const vcl::TSpinEdit& year, vcl::TSpinEdit& month);

}  // namespace assetdesk
