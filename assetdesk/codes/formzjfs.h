#pragma once

#include "assetdesk/codes/codetableform.h"

namespace assetdesk {

// The ways in which assets enter (codes below 1) and leave (below 2) the books (FA_ZJFS, rule
// "1-3"), each with the account of its counter-entry, which must be a leaf account of the
// company. The fifteen system rows are made sure of when the window opens; a system way keeps
// its name but may get an account. Only last-level user ways are deleted, and none that a card
// carries.
class TFormZJFS : public TCodeTableForm {
public:
    static constexpr const char* Caption = "增减方式设置";
    explicit TFormZJFS(vcl::TComponent* owner);

    // The account as its code, a blank and its name.
    vcl::TEdit* ComboEditKMDM = nullptr;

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
};

void OpenChangeWays();

}  // namespace assetdesk
