#pragma once

#include <string>
#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/carddetaillist.h"

namespace assetdesk {

// "固定资产卡片明细一览表": the company's audited cards as they stood at the end of a month,
// within a category and a department (with their sub-codes while the box is ticked), one
// column per card item and the total row. The list opens empty and fills on its refresh; it
// hides the cards of no original value until the filter is undone. The original data list
// shares its header, columns and commands.
class TFormGDZCMXYLB : public TFormReportBase {
public:
    explicit TFormGDZCMXYLB(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditLb = nullptr;
    vcl::TComboEdit* ComboEditBm = nullptr;
    vcl::TCheckBox* CheckBoxXS = nullptr;
    vcl::TSpeedItem *SpeedItemFilter = nullptr, *SpeedItemUndo = nullptr, *SpeedItem3 = nullptr;
    vcl::TMenuItem *NExec_Filter = nullptr, *NExec_Undo = nullptr, *NExec_Unaudited = nullptr,
                   *NPop_Join = nullptr, *NPop_Filter = nullptr, *NPop_Undo = nullptr;

    // The columns built anew from the card items, the period reset to the business month.
    void FormShow();
    void RefreshClick() override;

protected:
    // `methodName`: the method's name closes the columns in the enterprise edition.
    TFormGDZCMXYLB(vcl::TComponent* owner, const TSetup& setup, bool methodName);
    // Loads the list of the month within the codes (their sub-codes too with `lower`) into the
    // grid, or tells why there is none.
    virtual void LoadList(const std::string& ym, const std::string& category,
                          const std::string& department, bool lower);
    // The list's columns from the company's card items.
    virtual std::vector<TCardItemColumn> MakeColumns(const TQueryRows& items) const;
    const std::vector<TCardItemColumn>& ItemColumns() const { return columns_; }
    // The fill of the refresh; with `checkCodes` the codes are first checked against their
    // tables.
    void Fill(bool checkCodes);
    // The cards, their total row last, into the grid.
    void ShowCards(const TQueryRows& cards);
    void UpdateCommands();

private:
    void BuildColumns();
    void UndoClick();
    bool methodName_;
    bool filterActive_ = false;
    std::vector<TCardItemColumn> columns_;
};

void OpenCardDetailList();

}  // namespace assetdesk
