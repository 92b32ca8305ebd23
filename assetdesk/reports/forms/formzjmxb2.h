#pragma once

#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/accrualdetail2.h"

namespace vcl {
class TComboBox;
class TRadioGroup;
}  // namespace vcl

namespace assetdesk {

// "固定资产折旧计提明细表(二)": a month's categories with their sub-categories, each followed by
// its cards: original value, accumulated depreciation at the year's start, the month's, the
// year's and the whole, and the net value; within the department chosen in the box (its using
// or its owning department's subtree). The grid fills on the refresh and on a choice in the box.
class TFormZJMXB2 : public TFormReportBase {
public:
    explicit TFormZJMXB2(vcl::TComponent* owner);

    vcl::TComboBox* ComboBoxBM = nullptr;
    vcl::TRadioGroup* RadioGroupBM = nullptr;
    vcl::TMenuItem *NShowAll = nullptr, *NShowFirstLevel = nullptr, *NShowDetail = nullptr;

    // The period of the business month, the company's departments and categories.
    void FormShow();
    void RefreshClick() override;

private:
    void FillDepartmentBox();
    void ShowDepartments(vcl::TMenuItem* item);
    std::vector<TAccrualDepartment> departments_;
    std::vector<TCodeName> categories_;
};

void OpenDepreciationDetailReport2();

}  // namespace assetdesk
