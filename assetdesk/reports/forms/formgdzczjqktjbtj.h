#pragma once

#include "assetdesk/reports/forms/formreporttj.h"
#include "assetdesk/reports/rows/increasedecrease.h"
#include "platform/vcl/comboedit.h"

namespace assetdesk {

// The increase and decrease statistics' condition dialog: a category and a department (with
// their sub-codes), a year and a range of its months; the write-off statistics ask the same.
class TFormGdzczjqkTjbTj : public TFormReportTj {
public:
    explicit TFormGdzczjqkTjbTj(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditLbdm = nullptr;
    vcl::TComboEdit* ComboEditBmdm = nullptr;
    vcl::TSpinEdit* SpinEditEndMonth = nullptr;
    std::string CategoryCode, DepartmentCode, EndMonth;

    TIncreaseDecreaseQuery Query() const;

protected:
    TFormGdzczjqkTjbTj(vcl::TComponent* owner, const TSetup& setup);
    std::string CountSql() const override;
    bool CheckPeriod() override;
    void FormShow() override;
};

}  // namespace assetdesk
