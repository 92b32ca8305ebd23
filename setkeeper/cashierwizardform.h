#pragma once

#include <string>

#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/accountsets/cmsetcreation.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"

namespace setkeeper {

// What the cashier and bills wizards share: the page "1. 启用期间" with the first year (1990 to
// 2050, at first 2000) and the first period (1 to 13, at first 1), and the answers they give.
class TCashierWizardForm : public TModuleWizardForm {
public:
    vcl::TSpinEdit* SpinEditYear;
    vcl::TSpinEdit* SpinEditPeriod;

    NewCashierSet Answers() const;

protected:
    TCashierWizardForm(vcl::TComponent* owner, const char* name, const char* caption,
                       const TCurrentSet& set);
};

}  // namespace setkeeper
