#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

// The asset-name search "查找" of the two depreciation reports: the name is looked for in the
// column Colzcmc of the accrual detail's grid when that window is open, else of the asset and
// depreciation list's; the first match, letter case ignored, becomes the current row.
class TFormFindGdzcZjjtmxb : public vcl::TForm {
public:
    explicit TFormFindGdzcZjjtmxb(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditZcmc = nullptr;
    vcl::TBitBtn* BitBtnOK = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    void BitBtnOKClick();
};

// Shows the dialog; true when a row was found.
bool FindAssetByName();

}  // namespace assetdesk
