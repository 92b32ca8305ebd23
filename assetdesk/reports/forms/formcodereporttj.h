#pragma once

#include <string>

#include "assetdesk/reports/forms/formreporttj.h"
#include "platform/vcl/comboedit.h"

namespace assetdesk {

// A condition dialog of a structure report: the period with a category edit, a department
// edit, both or neither. OK checks the codes typed (rewritten as "code name") and the period,
// keeps the codes and counts the cards started by the month within them.
class TFormCodeReportTj : public TFormReportTj {
public:
    struct TCodes {
        bool category = false;
        bool department = false;
        const char* departmentColumn = "bmdm";  // the card column the department counts by
    };
    TFormCodeReportTj(vcl::TComponent* owner, const TSetup& setup, const TCodes& codes);

    vcl::TComboEdit* ComboEditLbdm = nullptr;  // none without a category
    vcl::TComboEdit* ComboEditBmdm = nullptr;  // none without a department
    std::string CategoryCode, DepartmentCode;

    // The edit's text, empty without the edit.
    static std::string TextOf(const vcl::TComboEdit* edit);

protected:
    bool CheckPeriod() override;
    std::string CountSql() const override;
    void FormShow() override;

private:
    TCodes codes_;
};

}  // namespace assetdesk
