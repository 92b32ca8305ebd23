#pragma once

#include <string>

#include "assetdesk/reports/forms/groupperiod.h"

namespace assetdesk {

// The group usage-state statistics' condition dialog: a usage state (empty for all) and a month;
// OK looks the state up, checks the period and counts the group's cards of the month within it.
class TFormJtgsSyzkHzTjbTj : public TFormGroupReportTj {
public:
    explicit TFormJtgsSyzkHzTjbTj(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditSyzkdm = nullptr;
    vcl::TLabel* LabelSyzkmc = nullptr;
    std::string StateCode;

protected:
    bool CheckPeriod() override;
    std::string CountSql() const override;
    void NoDataFocus() override;
};

}  // namespace assetdesk
