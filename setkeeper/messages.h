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

}  // namespace setkeeper
