#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

struct TAssetSession;

// The fixed-asset parameters of the account set (the one row of FA_Ztcs), its financial
// supervisor (GL_Ztcs.cwzg) and six client options kept in the INI file. The session takes the
// new parameters only once the database holds them; accounts typed are checked against the
// company's accounts first, and stored decimals below the boxes' lower bound stay as they are
// unless the operator changes them.
class TFormMainOption : public vcl::TForm {
public:
    explicit TFormMainOption(vcl::TComponent* owner);
    ~TFormMainOption() override;

    vcl::TPageControl* PageControl = nullptr;
    vcl::TComboBox* ComboBoxPZLXMC = nullptr;
    vcl::TComboBox* ComboBoxPZLXDM = nullptr;
    vcl::TComboEdit* EditGDDZKM = nullptr;
    vcl::TComboEdit* EditZJDZKM = nullptr;
    vcl::TComboEdit* EditGDKM = nullptr;
    vcl::TComboEdit* EditZJKM = nullptr;
    vcl::TCheckBox* CheckBoxJSPZ = nullptr;
    vcl::TCheckBox* CheckBoxZPZ = nullptr;
    vcl::TCheckBox* CheckBoxYXJZ = nullptr;
    vcl::TSpinEdit* EditDel = nullptr;
    vcl::TSpinEdit* SpinEditDec = nullptr;
    vcl::TSpinEdit* SpinEditydec = nullptr;
    vcl::TCheckBox* CheckBoxTZJJ = nullptr;
    vcl::TCheckBox* CheckBoxlastmonth = nullptr;
    vcl::TCheckBox* CheckBoxFBD = nullptr;
    vcl::TCheckBox* checkboxYZJLBD = nullptr;
    vcl::TCheckBox* CheckBoxYZLJZJ = nullptr;
    vcl::TCheckBox* CheckBoxJZJSZJ = nullptr;
    vcl::TCheckBox* CheckBoxSaveGS = nullptr;
    vcl::TCheckBox* CheckBoxCheckSelf = nullptr;
    vcl::TEdit* EditQYRQ = nullptr;
    vcl::TEdit* EditGZFJ = nullptr;
    vcl::TEdit* EditKJZG = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    void OkClick();
    void CancelClick();
    // The account picker on all the company's accounts; a chosen code replaces the box's text,
    // a cancel leaves it.
    void AccountButtonClick(vcl::TComboEdit& box);

private:
    void BuildVoucherPage(vcl::TTabSheet* page);
    void BuildOtherPage(vcl::TTabSheet* page);
    void BuildInfoPage(vcl::TTabSheet* page);
    void Load();
    void LockWhenFilled(vcl::TEdit* edit);
    void HideDepreciation();
    bool AccountsExist();
    bool FilledIn();
    // The session as the boxes make it.
    TAssetSession Edited() const;
    bool Save(const TAssetSession& edited);
    bool CanEdit() const;

};

// The options window: one at a time, for an operator with the right to edit or to view the
// account-set parameters.
void OpenAssetSetOptions();
// The same at a login to books whose parameters were never set, for an operator who may edit
// them; nothing otherwise.
void AskUnsetAssetSetOptions();

}  // namespace assetdesk
