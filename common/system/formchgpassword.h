#pragma once

#include "common/desk/deskhost.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// "更改口令": the logged-in operator changes his own password. The server checks the old
// password against the stored hash and stores the hash of the new one; the dialog never reads
// a hash, and never shows or logs a password.
class TFormChgPassword : public vcl::TForm {
public:
    TFormChgPassword(vcl::TComponent* owner, const TDeskHost& host);

    vcl::TEdit* MaskEditOldPassword = nullptr;
    vcl::TEdit* MaskEditNewPassword = nullptr;
    vcl::TEdit* MaskEditRePassword = nullptr;
    vcl::TButton* BitBtnOk = nullptr;
    vcl::TButton* BitBtnCancel = nullptr;

    void OkClick();

private:
    void PasswordChanged();

    TDeskHost host_;
};

// Shows the dialog for the host's operator, modal.
void ShowChangePassword();

}  // namespace common
