#pragma once

#include "paydesk/close/closelink.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "反结帐": takes back the last close of the category (payperiodclose.h): the open run's rows
// and month row go, the session's run and business date go back. In a group account set the
// latest month row of every category goes. Modal, freed when it closes.
class TFormUnclose_off : public vcl::TForm {
public:
    explicit TFormUnclose_off(vcl::TComponent* owner);

    vcl::TLabel* Labelfjz;
    vcl::TLabel* Labeljtgs;
    vcl::TLabel* Label1;
    vcl::TBitBtn* BitBtnok;
    vcl::TBitBtn* BitBtnexit;
    vcl::TBitBtn* BitBtnfinished;

    void FormShow();
    void BitBtnokClick();

private:
    void Done();

    payclose::TCloseLink link_;
};

// "反结账(&U)": with the right to close, the dialog.
void OpenUndoPeriodClose();

}  // namespace paydesk
