#pragma once

#include <string>

#include "assetdesk/reports/forms/groupperiod.h"

namespace vcl {
class TLabel;
}

namespace assetdesk {

// The condition dialog of the group summaries by company ("HZ"), by usage state ("SYZK") and by
// category ("FLZJ"): a company (typed by code or name, or picked; empty for the whole group) and
// a month. OK checks the period and the company and counts the cards of the month of the company
// and those under it; a failed count is told and the dialog stays.
class TFormGSTj : public TFormGroupReportTj {
public:
    TFormGSTj(vcl::TComponent* owner, const std::string& key);

    vcl::TComboEdit* ComboEditGsdm = nullptr;
    vcl::TLabel* LabelGsmc = nullptr;
    std::string Key, CompanyCode, CompanyName;

protected:
    bool CheckPeriod() override;
    std::string CountSql() const override;
    void NoDataFocus() override;
    void FormShow() override;
};

// The group menu's opener of the three summaries by their key.
void OpenGroupSummaryConditions(const std::string& key);

}  // namespace assetdesk
