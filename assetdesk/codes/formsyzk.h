#pragma once

#include "assetdesk/codes/codetableform.h"

namespace assetdesk {

// The usage states of the company's assets (FA_SYZK, rule "1-3") and whether assets in each
// are depreciated; only states below 1 "使用" may be. The seven system rows are made sure of
// when the window opens. A state that cards carry, or whose sub-states they carry, is not
// deleted.
class TFormSYZK : public TCodeTableForm {
public:
    static constexpr const char* Caption = "使用状况设置";
    explicit TFormSYZK(vcl::TComponent* owner);

    vcl::TRadioButton* RadioButtonYes = nullptr;
    vcl::TRadioButton* RadioButtonNo = nullptr;

protected:
    void ShowRow(bool fill) override;
    void EnableEdits(bool on) override;
    bool CheckEntry() override;
    void WriteRow() override;
    bool RefuseDelete(const std::string& code) override;
    bool BeginAdd(const std::string& code) override;
    std::string PrintListing() const override;
};

// The opener of the main window's command: the rights, then the one window of the table.
void OpenUsageStates();

}  // namespace assetdesk
