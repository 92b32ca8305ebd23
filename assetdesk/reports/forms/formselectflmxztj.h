#pragma once

#include "assetdesk/reports/forms/formreporttj.h"
#include "assetdesk/reports/rows/categoryledger.h"

namespace assetdesk {

// The category detail ledger's condition dialog: a year and a range of its months.
class TFormSelectFlMxzTj : public TFormReportTj {
public:
    explicit TFormSelectFlMxzTj(vcl::TComponent* owner);

    vcl::TSpinEdit* SpinEditEndmonth = nullptr;
    std::string ReportKey, EndMonth;

    TCategoryLedgerQuery Query() const;

protected:
    std::string CountSql() const override;
    bool CheckPeriod() override;
    void FormShow() override;
};

}  // namespace assetdesk
