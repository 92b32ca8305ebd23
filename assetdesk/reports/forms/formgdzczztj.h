#pragma once

#include "assetdesk/reports/forms/formreporttj.h"

namespace vcl {
class TCheckBox;
}

namespace assetdesk {

// The general ledger's condition dialog: a year of the books and whether the business of
// unaudited cards is included.
class TFormGdzcZzTj : public TFormReportTj {
public:
    explicit TFormGdzcZzTj(vcl::TComponent* owner);

    vcl::TCheckBox* CheckBoxisSh = nullptr;
    bool IncludeUnaudited = false;

protected:
    std::string CountSql() const override;
    bool CheckPeriod() override;
    const char* CountFailedText() const override { return "打开数据库失败！"; }
    void FormShow() override;
};

}  // namespace assetdesk
