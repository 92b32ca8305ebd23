#pragma once

#include <string>
#include <vector>

#include "paydesk/tax/taxlink.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "选择本次代扣所得税范围": which runs of the business month the withholding takes in, and
// which numeric item is the category's taxable item (stored at once on 确定). Modal.
class TFormKSsetup : public vcl::TForm {
public:
    TFormKSsetup(vcl::TComponent* owner, std::string caller, std::vector<std::string>& runs);

    vcl::TComboBox* ComboBoxGZX;
    vcl::TLabel* Label_KS;
    vcl::TPanel* Panel_S;
    vcl::TListBox* ListBox_All;
    vcl::TListBox* ListBox_Sel;
    vcl::TSpeedButton* SpeedButton_tosel;
    vcl::TSpeedButton* SpeedButton_toAll;
    vcl::TSpeedButton* SpeedButton_AlltoSel;
    vcl::TSpeedButton* SpeedButton_AlltoAll;
    vcl::TButton* Button_OK;
    vcl::TButton* Button_Exit;

    const std::string& Caller() const { return caller_; }
    void FormShow();
    void Button_OKClick();

private:
    static void MoveItems(vcl::TListBox& from, vcl::TListBox& to, bool all);

    tax::TTaxLink link_;
    std::string caller_;
    std::vector<std::string>& runs_;
    std::string previousItem_;
};

// Shows the dialog for the caller ("FormSDS" the income-tax list, "FormGZBJ" the wage
// editor), whose list of runs to tax it refills on 确定; true when 确定 closed it.
bool OpenTaxScopeSetup(const std::string& caller, std::vector<std::string>& runs);

// The wage editor's 扣税: the dialog for the open wage editor ("FormGZBJ"), whose runs to tax
// it replaces on 确定, then calculates the run again; nothing without a wage editor.
void OpenWageEditorTaxScope();

}  // namespace paydesk
