#pragma once

#include "assetdesk/closing/monthlink.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

// The undo of the month-end close.
namespace assetdesk {

class Tformunclose_off : public vcl::TForm {
public:
    explicit Tformunclose_off(vcl::TComponent* owner);

    vcl::TLabel* Labeljtgs = nullptr;
    vcl::TLabel* Labelfjz = nullptr;
    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TBitBtn* BitBtnok = nullptr;
    vcl::TBitBtn* BitBtnexit = nullptr;

    void FormShow();
    void BitBtnokClick();

private:
    TMonthLink link_;
};

// Shows the window (modeless; it frees itself when closed).
void OpenUndoClose();

}  // namespace assetdesk
