#pragma once

#include <array>
#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The department code scheme of the account set (GL_Ztcs.bmbmfa): up to eight levels of 1 to
// 9 digits, 12 digits in all. The levels count up to the first that is 0; a change that would
// make the total 13 or more is not taken.
class TFormEditBMFJcode : public vcl::TForm {
public:
    explicit TFormEditBMFJcode(vcl::TComponent* owner);
    ~TFormEditBMFJcode() override;

    vcl::TLabel* LabelScheme = nullptr;
    vcl::TLabel* LabelLength = nullptr;
    std::array<vcl::TSpinEdit*, 8> SpinEdits{};
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    const std::string& Scheme() const { return scheme_; }
    // A level's spin edit was changed by the operator.
    void LevelChanged();
    void OkClick();

private:
    void ShowScheme();

    std::string scheme_;
};

// Shows the editor modally; the session's scheme changes when OK stored it.
void OpenDeptCodeSchemeEditor();

}  // namespace assetdesk
