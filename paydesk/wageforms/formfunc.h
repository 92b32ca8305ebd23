#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "函数引导": the functions of the formulas explained, and a call composed from argument boxes
// on the second page.
class TFormFunc : public vcl::TForm {
public:
    TFormFunc(vcl::TComponent* owner, std::vector<std::string> items);

    vcl::TListBox* ListBoxFunc = nullptr;
    vcl::TMemo* MemoDesc = nullptr;
    std::array<vcl::TLabel*, 3> LabelArg{};
    std::array<vcl::TEdit*, 3> EditArg{};
    std::array<vcl::TButton*, 3> ButtonArg{};
    vcl::TButton* ButtonBack = nullptr;
    vcl::TButton* ButtonNext = nullptr;
    vcl::TButton* ButtonFinish = nullptr;
    vcl::TButton* ButtonCancel = nullptr;

    // 1 or 2.
    int Page() const { return page_; }
    void ShowPage(int page);
    // The call the boxes make for the chosen function; empty for lbqs and avgyear.
    std::string Composed() const;

private:
    void FunctionChanged();

    std::vector<std::string> items_;
    int page_ = 1;
};

// Shows the guide modally: the composed call on 完成, else empty.
std::string RunFunctionGuide(const std::vector<std::string>& items);

}  // namespace paydesk
