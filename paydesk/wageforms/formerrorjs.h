#pragma once

#include <string>

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// The list of the wage calculation's problems, one line each: a window that stays open beside
// the editor while the operator works, collecting the lines of every calculation until it is
// closed.
class TFormErrorJS : public vcl::TForm {
public:
    explicit TFormErrorJS(vcl::TComponent* owner);

    vcl::TMemo* Memo1 = nullptr;

    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
};

// Appends a line to the open error list, or to a new one shown for it, and brings the list to
// the front.
void ShowCalcError(const std::string& text);

}  // namespace paydesk
