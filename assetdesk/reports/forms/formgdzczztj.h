#pragma once

#include "assetdesk/reports/forms/formreporttj.h"

namespace vcl {
class TCheckBox;
}

namespace assetdesk {

// The general ledger's condition dialog: a year of the books and whether the business of
// unaudited cards is included. The year edit takes digits only and is checked on leaving it,
// unless for the Cancel button.
class TFormGdzcZzTj : public TFormReportTj {
public:
    explicit TFormGdzcZzTj(vcl::TComponent* owner);

    vcl::TCheckBox* CheckBoxisSh = nullptr;
    bool IncludeUnaudited = false;
    // The year edit's last exit check; OK checks again.
    bool YearPasses = true;

protected:
    std::string CountSql() const override;
    bool CheckPeriod() override;
    const char* CountFailedText() const override { return "打开数据库失败！"; }
    void FormShow() override;
};

}  // namespace assetdesk
