#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "帐套参数设置": the payroll parameters. The category's pay-run settings in every GZ_Month row
// of the company and category (klbz net-pay rounding, klsz its unit 'Y' yuan / 'J' jiao / '5'
// below 50 yuan / 'F' fen, ksbz tax withheld, yhdf bank pay-out), the account set's GZ_Ztcs row
// (zglxfj employee-type scheme, pzlxdm/pzlxmc default voucher type), the session-only options
// and three client options of GZsys.ini. OK writes both tables in one transaction and only then
// takes the values into the session and the options file; a failed write changes nothing. The
// department scheme belongs to the general ledger and is only shown. A modal dialog.
class TFormCSSZ : public vcl::TForm {
public:
    explicit TFormCSSZ(vcl::TComponent* owner);

    vcl::TPageControl* PageControl1;
    vcl::TComboBox* ComboBoxPZLXMC;
    vcl::TComboBox* ComboBoxPZLXDM;
    vcl::TCheckBox* CheckBoxKLXZ;
    vcl::TRadioButton* RadioButtonY;   // 舍元
    vcl::TRadioButton* RadioButtonJ;   // 舍角
    vcl::TRadioButton* RadioButtonF;   // 舍分
    vcl::TRadioButton* RadioButton5;   // 舍50元以下
    vcl::TCheckBox* CheckBoxKSSZ;
    vcl::TCheckBox* CheckBoxYHDFSZ;
    vcl::TCheckBox* CheckBoxShowTF;
    vcl::TCheckBox* CheckBoxDTitle;
    vcl::TCheckBox* CheckBoxAutoSave;
    vcl::TCheckBox* CheckBoxSeparater;
    vcl::TCheckBox* CheckBoxGZBJSH;
    vcl::TCheckBox* CheckBoxSFZHZero;
    vcl::TEdit* EditZYLXFJ;
    vcl::TEdit* EditBMFJ;
    vcl::TBitBtn* BitBtnOK;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    void BitBtnOKClick();

private:
    void BuildParameterPage(vcl::TTabSheet* page);
    void BuildInformationPage(vcl::TTabSheet* page);
    void LoadVoucherTypes();
    void RoundingChosen();
    bool RoundingItemsExist();
    void SetUnits(bool enabled);
    bool Save();
    void ApplyToSession();

    int logNumber_ = -1;
    bool loading_ = false;
};

// Registers OpenAccountSetParameters: with the right to edit or view the parameters it shows
// the dialog.
void RegisterParameterOpener();

}  // namespace paydesk
