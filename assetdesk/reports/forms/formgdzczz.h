#pragma once

#include <string>

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/generalledger.h"

namespace assetdesk {

// "固定资产总账": a year of the company month by month, the original value and the
// accumulated depreciation with their debit, credit and balance, and the net value; from a
// month's row the category detail ledger of that month.
class TFormGdzcZz : public TFormReportBase {
public:
    explicit TFormGdzcZz(vcl::TComponent* owner);

    vcl::TSpeedItem *SpeedItemjoin = nullptr, *SpeedItemFilter = nullptr,
                    *SpeedItemUndo = nullptr;
    vcl::TMenuItem* NExec_shyw = nullptr;

    std::string YearText;
    bool IncludeUnaudited = false;
    std::string CategoryCode, DepartmentCode;  // always empty: all categories and departments
    std::string JoinMonth;                     // the month of the last join, two digits

    // Takes the dialog's choices and loads by month names.
    void ShowChoices(const std::string& year, bool includeUnaudited);
    // The ledger by month names of the header's year.
    void RefreshClick() override;
    // Enter in the header's year: the ledger with start and end rows per month.
    void LoadWithMonthOpenings();
    void JoinClick();

private:
    // The header year within the business years, then kept as the ledger's year.
    bool CheckYear();
    void Load(bool withMonthOpenings, bool skipCount);
    void UpdateActions();
    TLedgerQuery Query() const;
};

void OpenAssetGeneralLedger();

}  // namespace assetdesk
