#pragma once

#include <string>

#include "assetdesk/reports/forms/formreporttj.h"

namespace assetdesk {

// The group usage-state statistics' condition dialog: a usage state (empty for all) and a month;
// OK looks the state up, checks the period and counts the group's cards of the month within it.
class TFormJtgsSyzkHzTjbTj : public TFormReportTj {
public:
    explicit TFormJtgsSyzkHzTjbTj(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditSyzkdm = nullptr;
    vcl::TLabel* LabelSyzkmc = nullptr;
    std::string StateCode;

protected:
    bool CheckPeriod() override;
    std::string CountSql() const override;
    const char* CountFailedText() const override { return "打开数据库失败！"; }
    void FormShow() override;
};

}  // namespace assetdesk
