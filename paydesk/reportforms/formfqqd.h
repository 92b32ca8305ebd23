#pragma once

#include <array>
#include <string>

#include "paydesk/reports/denominations.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// The choice of the cash lists, kept while the program runs: the denominations at hand, the
// pay run (as typed), the wage item's column of GZ_GZ, and whether a choice was confirmed.
struct TDenominationChoice {
    reports::TDenominationFlags Flags{};
    std::string PayRun;
    std::string ItemField;
    bool Chosen = false;
};
TDenominationChoice& DenominationChoice();

// "工资面额分钱选择": the wage item, the pay run of the current pay year and the
// denominations the cash lists split the amounts into. Modal; created for every opening.
class TFormFQQD : public vcl::TForm {
public:
    explicit TFormFQQD(vcl::TComponent* owner);

    vcl::TSpinEdit* RxSpinEditYF;
    vcl::TComboBox* ComboBoxGZX;
    vcl::TGroupBox* GroupBoxPME;
    // In the order of the flags (reports::Denominations).
    std::array<vcl::TCheckBox*, reports::DenominationCount> CheckBoxes{};
    vcl::TBitBtn* BitBtnOK;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    void FormShow();
    // The three buttons: the pay run is checked first, whichever was pressed.
    void BitBtnOKClick(vcl::TObject* sender);

    void FillItemCombo();
    // The FieldName of a wage item of the category, or its name by the FieldName; empty when
    // there is none.
    std::string FieldOfItemName(const std::string& name);
    std::string ItemNameOfField(const std::string& field);

private:
    bool CheckChoice();
};

// The main menu's cash-list command: with the right "(工资)职工工资面额表_计算" the
// selection dialog, and on 确定 the lists window.
void OpenDenominationSelection();

}  // namespace paydesk
