#pragma once

#include <string>

#include "common/controls/smaskedit.h"
#include "common/desk/deskhost.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

inline constexpr int SetCompanyRight = 81;

// The chooser "公司设定" of the session's current company: a company code with its name beside
// it; OK asks, then hands the company to the program (DeskHost's CompanyChosen).
class TFormSetGS : public vcl::TForm {
public:
    TFormSetGS(vcl::TComponent* owner, const TDeskHost& host);

    TSMaskEdit* SMaskEditGsdm = nullptr;
    vcl::TLabel* LabelGsmc = nullptr;
    vcl::TButton* BitBtnOk = nullptr;
    vcl::TButton* BitBtnCancel = nullptr;

    void CodeChanged();
    void OkClick();

private:
    std::string NameOf(const std::string& code) const;

    TDeskHost host_;
};

}  // namespace common
