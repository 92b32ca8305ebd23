#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace setkeeper {

// "修改口令": changes the server password of the login setkeeper runs under (sp_password).
class TFormChgPassword : public vcl::TForm {
public:
    explicit TFormChgPassword(vcl::TComponent* owner);

    vcl::TLabel* LabelNote;
    vcl::TLabel* LabelOld;
    vcl::TEdit* EditOld;
    vcl::TLabel* LabelNew;
    vcl::TEdit* EditNew;
    vcl::TLabel* LabelConfirm;
    vcl::TEdit* EditConfirm;
    vcl::TBitBtn* BitBtnOK;
    vcl::TBitBtn* BitBtnCancel;

private:
    void BitBtnOKClick(vcl::TObject* sender);
};

}  // namespace setkeeper
