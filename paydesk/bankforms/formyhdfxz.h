#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

class TFormYHGSSZ;

// "银行代发条件选择": the departments and employee types the bank pay-out takes in, kept in the
// pay-out window's lists; OK rebuilds its list. Modal, freed when it closes.
class TFormYHDFXZ : public vcl::TForm {
public:
    TFormYHDFXZ(vcl::TComponent* owner, TFormYHGSSZ& payout);

    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabSheetBM;
    vcl::TTabSheet* TabSheetLX;
    vcl::TListBox* ListBoxBMDX;  // 待选部门
    vcl::TListBox* ListBoxBMYX;  // 已选部门
    vcl::TListBox* ListBoxLXDX;  // 待选职员类型
    vcl::TListBox* ListBoxLXYX;  // 已选职员类型
    vcl::TButton* ButtonAllTo;   // >>
    vcl::TButton* ButtonTo;      // >
    vcl::TButton* ButtonAllBack; // <<
    vcl::TButton* ButtonBack;    // <
    vcl::TBitBtn* BitBtnOk;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    void FormShow();
    void BitBtnOkClick();

private:
    void Move(bool forward, bool all);
    vcl::TListBox* Unchosen() const;
    vcl::TListBox* Chosen() const;

    TFormYHGSSZ& payout_;
};

void OpenBankPayoutConditions(TFormYHGSSZ& payout);

}  // namespace paydesk
