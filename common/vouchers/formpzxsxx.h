#pragma once

// 凭证显示选项: which of the editor's 17 optional columns its free format shows.

#include <array>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormPZ;

class TFormPZXSXX : public vcl::TForm {
public:
    TFormPZXSXX(vcl::TComponent* owner, TFormPZ& editor);

    // In the order of the mask's bits: 数量 (1) … 辅助说明九 (65536).
    std::array<vcl::TCheckBox*, 17> CheckBoxes{};
    vcl::TBitBtn* BitBtnOK = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnSelectAll = nullptr;
    vcl::TBitBtn* BitBtnUnSelectAll = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

private:
    void OkClick();
    TFormPZ& editor_;
};

}  // namespace common
