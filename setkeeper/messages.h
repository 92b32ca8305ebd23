#pragma once

#include <string>

#include "platform/vcl/forms.h"

// setkeeper's messages, all through the shared message box, with its kinds and buttons.
namespace setkeeper {

void ShowError(const std::string& text);
void ShowWarning(const std::string& text);
void ShowInformation(const std::string& text);
// The question kind with OK alone: a remark that needs no answer.
void ShowQuestion(const std::string& text);
// Yes and No; true for Yes. The kind is the box's icon.
bool AskYesNo(const std::string& text, vcl::TMsgDlgType kind = vcl::mtConfirmation);
// OK and Cancel; true for OK.
bool AskOkCancel(const std::string& text, vcl::TMsgDlgType kind = vcl::mtConfirmation);

// Creates a control of the form with its design name, parent, place and caption.
template <class C>
C* MakeControl(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left,
               int top, int width, int height, const std::string& caption = {}) {
    auto* control = new C(owner);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    if (!caption.empty()) control->SetCaption(caption);
    return control;
}

}  // namespace setkeeper
