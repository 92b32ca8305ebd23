#pragma once

#include <string>

#include "assetdesk/reports/forms/formreporttj.h"

namespace assetdesk {

// The condition dialog of the two depreciation reports, by its key: "GDZJJT" the depreciation
// accrual detail, "GDJZJ" the asset and depreciation list. A category, a department and one
// month with cards started by then.
class TFormZjjtMxbTj : public TFormReportTj {
public:
    TFormZjjtMxbTj(vcl::TComponent* owner, const std::string& key);

    vcl::TComboEdit* ComboEditLbdm = nullptr;
    vcl::TComboEdit* ComboEditBmdm = nullptr;
    std::string Key, CategoryCode, DepartmentCode;

protected:
    std::string CountSql() const override;
    bool CheckPeriod() override;
};

// The menu command of both reports: the dates, the key's right, the dialog, the report.
void OpenDepreciationReportConditions(const std::string& key);

}  // namespace assetdesk
