#pragma once

// 辅助说明: up to nine remarks of a voucher line, one per remark item of its account.

#include <array>

#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormPZ;

class TFormFZSM : public vcl::TForm {
public:
    // The remark items are the account's two-character codes of GL_Fzsmx, in a row.
    TFormFZSM(vcl::TComponent* owner, TFormPZ& editor, int row, const std::string& items);

    vcl::TLabel* LabelZY = nullptr;
    vcl::TLabel* LabelKM = nullptr;
    std::array<vcl::TPanel*, 9> Panels{};
    std::array<vcl::TLabel*, 9> Captions{};
    std::array<vcl::TEdit*, 9> EditFZSM{};
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

private:
    void OkClick();
    TFormPZ& editor_;
    int row_;
};

}  // namespace common
