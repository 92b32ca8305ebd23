/*
 * Fills the wizard's first page with bounded year and period edits and turns their values, the
 * database and the current date into the answers for creating the set.
 */
#include "setkeeper/cashierwizardform.h"

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/vcl/place.h"

namespace setkeeper {

TCashierWizardForm::TCashierWizardForm(vcl::TComponent* owner, const char* name,
                                       const char* caption, const TCurrentSet& set)
    : TModuleWizardForm(owner, name, caption, set.database, "1. 启用期间") {
    vcl::TWinControl* page = CodesPage();
    vcl::Place<vcl::TLabel>(this, page, "LabelYear", 16, 24, 90, 16, "启用年度：");
    SpinEditYear = vcl::Place<vcl::TSpinEdit>(this, page, "SpinEditYear", 110, 20, 80, 22);
    SpinEditYear->SetMinValue(1990);
    SpinEditYear->SetMaxValue(2050);
    SpinEditYear->SetValue(2000);
    vcl::Place<vcl::TLabel>(this, page, "LabelPeriod", 16, 60, 90, 16, "启用期间：");
    SpinEditPeriod = vcl::Place<vcl::TSpinEdit>(this, page, "SpinEditPeriod", 110, 56, 80, 22);
    SpinEditPeriod->SetMinValue(1);
    // Thirteen is allowed, one period more than the calendar months.
    SpinEditPeriod->SetMaxValue(13);
    SpinEditPeriod->SetValue(1);
}

NewCashierSet TCashierWizardForm::Answers() const {
    // The values are matched by position, so their order must follow NewCashierSet. The date is
    // taken when Answers is called, not when the form opens.
    return {Database(), SpinEditYear->Value(), SpinEditPeriod->Value(),
            base::FormatDateTime("yyyymmdd", base::Date())};
}

}  // namespace setkeeper
