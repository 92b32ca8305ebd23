#pragma once

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/businessledger.h"

namespace assetdesk {

// "固定资产业务明细账": one card over a range of months, every audited change, the month's
// depreciation and the month's total with the running balances, the card's master data above.
class TFormGdzcYwMxz : public TFormReportBase {
public:
    explicit TFormGdzcYwMxz(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditgddm = nullptr;
    vcl::TSpinEdit* SpinEditendMonth = nullptr;
    vcl::TLabel *Labelzcmc = nullptr, *Labelssbm = nullptr, *LabelRq = nullptr,
                *LabelMonth = nullptr, *LabelDay = nullptr, *LabelZK = nullptr,
                *Labelsyzk = nullptr, *LabelFF = nullptr, *Labelzjff = nullptr,
                *Labelyz = nullptr, *Labelcz = nullptr, *Labelyjcz = nullptr, *LabelZJ = nullptr,
                *LabelLjzj = nullptr;
    TBusinessLedgerQuery Choices;

    // Takes the choices into the header, hides the depreciation in the administrative
    // edition, loads and fills the header.
    void ShowChoices(const TBusinessLedgerQuery& choices);
    void RefreshClick() override;
    // The header's code: empty or a card of the company.
    bool CheckAssetCode();
    void FillAssetHeader(const std::string& company, const std::string& code);
    void LoadBusinessDetailLedger(const TBusinessLedgerQuery& query);
    void HideDepreciationColumns();
};

void OpenBusinessDetailLedger();
// The join of the category detail ledger: its current row's card and month, its year.
void ShowBusinessDetailLedger();

}  // namespace assetdesk
