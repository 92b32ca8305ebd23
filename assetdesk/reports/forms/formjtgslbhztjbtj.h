#pragma once

#include <string>
#include <vector>

#include "assetdesk/reports/forms/groupperiod.h"
#include "assetdesk/reports/rows/reportroutines.h"

namespace assetdesk {

// The group category statistics' condition dialog: a category of the list over all companies
// ("全部类别" first) and a month; OK counts the group's audited cards of the month within it.
class TFormJtgsLBhzTjbTj : public TFormGroupReportTj {
public:
    explicit TFormJtgsLBhzTjbTj(vcl::TComponent* owner);

    vcl::TComboBox* ComboBoxLB = nullptr;
    vcl::TLabel* Labellbmc = nullptr;
    std::string CategoryCode;

protected:
    bool CheckPeriod() override;
    std::string CountSql() const override;
};

// Fills a category list: "全部类别", then each category of the group as "code name"; item 0
// chosen. A failed request is told and leaves "全部类别" alone, nothing chosen.
void FillGroupCategoryList(vcl::TComboBox& box, std::vector<TCodeName>* categories = nullptr);

}  // namespace assetdesk
