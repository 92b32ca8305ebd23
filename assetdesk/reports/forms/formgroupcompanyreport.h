#pragma once

#include <string>

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// A group report of one month with a company edit in its title band ("code name", the company
// picker on its button, empty for the whole group): the windows of the group condition dialog.
// The refresh checks the month, the year and the company typed, and loads; Enter in the month
// edit loads with the company last accepted.
class TFormGroupCompanyReport : public TFormReportBase {
public:
    TFormGroupCompanyReport(vcl::TComponent* owner, const TSetup& setup);

    vcl::TComboEdit* ComboEditGsdm = nullptr;

    // The dialog's company and period: the header takes them, the report loads.
    void ShowConditions(const std::string& code, const std::string& name, const std::string& year,
                        const std::string& month);
    void RefreshClick() override;

protected:
    // The report's load of the company (empty for the whole group); `typed` when the refresh
    // checked the company edit just now.
    virtual void Load(const std::string& company, const std::string& year,
                      const std::string& month, bool typed) = 0;
    virtual void BeforeShow() {}

private:
    std::string code_, name_;
};

}  // namespace assetdesk
