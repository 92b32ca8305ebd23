#pragma once

#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TGroupBox;
class TLabel;
class TPanel;
class TRadioButton;
class TSpinEdit;
}  // namespace vcl

namespace assetdesk {

// "固定资产代码输入设置": the asset-code rule of the login, typed by the operator (with a fixed
// or a free length) or made of the category's or the department's code and a serial.
class TFormSetupGDcode : public vcl::TForm {
public:
    explicit TFormSetupGDcode(vcl::TComponent* owner);

    vcl::TRadioButton* RadioButtonDY;
    vcl::TRadioButton* RadioButtonLB;
    vcl::TRadioButton* RadioButtonBM;
    vcl::TGroupBox* GroupBox2;
    vcl::TRadioButton* RadioButtonBDC;
    vcl::TRadioButton* RadioButtonDC;
    vcl::TSpinEdit* SpinEditDC;
    vcl::TPanel* Panel1;
    vcl::TLabel* LabelFJ;
    vcl::TLabel* LabelMJMax;
    vcl::TSpinEdit* SpinEditLN;
    vcl::TButton* Button1;
    vcl::TButton* Button2;

private:
    void FormShow();
    // The serial area for "LB" or "BM": the rule shown, the largest serial and its range.
    void ShowSerialArea(bool category, bool proposeLongest);
    void ShowTypedArea();
    void Button1Click();
};

// Shows the dialog; OK stores the rule into the session. The right to define the account
// set's parameters is needed.
void ShowAssetCodeSetup();

}  // namespace assetdesk
