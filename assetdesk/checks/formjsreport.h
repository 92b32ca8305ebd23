#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

// The list of the exceptions a depreciation run met: a read-only text and the OK button.
class TFormJSReport : public vcl::TForm {
public:
    explicit TFormJSReport(vcl::TComponent* owner);

    vcl::TRichEdit* REJSExpReport = nullptr;
    vcl::TPanel* Panel1 = nullptr;
    vcl::TBitBtn* BitBtnOK = nullptr;

    void BitBtnOKClick();
};

// Shows a run's report (lines separated by line breaks) modally in a window of its own.
void ShowDepreciationExceptions(const std::string& report);

}  // namespace assetdesk
