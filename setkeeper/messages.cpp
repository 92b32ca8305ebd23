/*
 * Wraps the shared message box so that callers choose a message kind by function name. The Show
 * functions offer OK alone and drop the result; the Ask functions reduce it to a bool.
 */
#include "setkeeper/messages.h"

#include "common/messagebox.h"

namespace setkeeper {

using common::SysButtons;

void ShowError(const std::string& text) {
    common::SysMessageBox(text, vcl::mtError, SysButtons({common::smOK}));
}

void ShowWarning(const std::string& text) {
    common::SysMessageBox(text, vcl::mtWarning, SysButtons({common::smOK}));
}

void ShowInformation(const std::string& text) {
    common::SysMessageBox(text, vcl::mtInformation, SysButtons({common::smOK}));
}

void ShowQuestion(const std::string& text) {
    common::SysMessageBox(text, vcl::mtConfirmation, SysButtons({common::smOK}));
}

bool AskYesNo(const std::string& text, vcl::TMsgDlgType kind) {
    // Only the Yes result counts as consent; any other result is false.
    return common::SysMessageBox(text, kind, SysButtons({common::smYes, common::smNo})) ==
           vcl::mrYes;
}

bool AskOkCancel(const std::string& text, vcl::TMsgDlgType kind) {
    // As with AskYesNo, a result other than OK reads as a refusal.
    return common::SysMessageBox(text, kind, SysButtons({common::smOK, common::smCancel})) ==
           vcl::mrOk;
}

}  // namespace setkeeper
