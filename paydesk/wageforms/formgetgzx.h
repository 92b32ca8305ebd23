#pragma once

#include <string>
#include <vector>

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "选择项目": the rule dialog's items; a double-click returns the item in brackets.
class TFormGetGZX : public vcl::TForm {
public:
    TFormGetGZX(vcl::TComponent* owner, const std::vector<std::string>& items);

    vcl::TListBox* ListBoxGZX = nullptr;
    // "[item]" after a double-click; empty when the picker was closed.
    const std::string& Result() const { return result_; }

private:
    std::string result_;
};

// Shows the picker modally: "[item]", or empty.
std::string PickWageItem(const std::vector<std::string>& items);

}  // namespace paydesk
