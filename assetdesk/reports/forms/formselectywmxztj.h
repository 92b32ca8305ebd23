#pragma once

#include "assetdesk/reports/forms/formreporttj.h"
#include "assetdesk/reports/rows/businessledger.h"

namespace assetdesk {

// The business detail ledger's condition dialog: one card and a range of months of a year.
class TFormSelectYwMxzTj : public TFormReportTj {
public:
    explicit TFormSelectYwMxzTj(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditZcdm = nullptr;
    vcl::TLabel* Labelzcmc = nullptr;
    vcl::TSpinEdit* SpinEditEndmonth = nullptr;
    std::string AssetCode;

    // The code's check on leaving the edit: its name shown, or the code told unknown.
    bool CheckAssetCode();
    // The choices after OK, the smaller month first.
    TBusinessLedgerQuery Query() const;

protected:
    std::string CountSql() const override;
    const char* CountFailedText() const override { return "打开数据库失败！"; }
    bool CheckPeriod() override;
    void FormShow() override;

private:
    std::string startMonth_, endMonth_;
};

}  // namespace assetdesk
