#pragma once

#include "assetdesk/codes/categorychecks.h"
#include "assetdesk/codes/codetableform.h"
#include "common/controls/thbevel.h"

namespace assetdesk {

// The company's asset categories (FA_GDLB) under the session's category code rule, each with
// the defaults a card of it starts from. A category that cards use, or whose sub-categories
// they use, gets no sub-categories and is not deleted.
class TFormZCLB : public TCodeTableForm {
public:
    static constexpr const char* Caption = "固定资产类别设置";
    explicit TFormZCLB(vcl::TComponent* owner);

    vcl::TEdit* SpinEditSYNX = nullptr;
    vcl::TEdit* WEditJCZL = nullptr;
    vcl::TEdit* EditJLDW = nullptr;
    vcl::TComboBox* ComboBoxJTSX = nullptr;
    vcl::TComboBox* ComboBoxZJFS = nullptr;
    vcl::TComboBox* ComboBoxKPYS = nullptr;
    // "已使用": the clicked category is in use.
    common::TTHBevel* THBevelSY = nullptr;

    // Leaving the salvage-rate box: a rate of two points or a whole part outside 0 to 99 is
    // refused (false, focus back); otherwise the text is completed to one with a point.
    bool SalvageRateExit();

protected:
    void ShowRow(bool fill) override;
    void EnableEdits(bool on) override;
    bool CheckEntry() override;
    void WriteRow() override;
    bool RefuseDelete(const std::string& code) override;
    void RowCommands(bool userRow) override;
    bool BeginAdd(const std::string& code) override;
    std::string PrintListing() const override;
    bool BeginModify() override;
    bool UserRow() override { return true; }
    bool AddAgainWhileAdding() const override { return false; }

private:
    void BuildKeys();
    // The institution edition shows no salvage rate, attribute or method: the style moves to
    // the unit's place and the unit to the salvage rate's.
    void InstitutionLayout();
    // The company's methods (zjffdm, zjffmc) or styles (ysdm, ysmc) in code order.
    std::vector<std::pair<std::string, std::string>> Codes(const std::string& table,
                                                           const std::string& code,
                                                           const std::string& name) const;
    void FillList(vcl::TComboBox* list, const std::string& table, const std::string& code,
                  const std::string& name);
    // The code of the list's chosen name; "0" when nothing is chosen.
    std::string ChosenCode(vcl::TComboBox* list, const std::string& table, const std::string& code,
                           const std::string& name) const;
    TCategoryChecks checks_;
};

void OpenAssetCategories();

}  // namespace assetdesk
