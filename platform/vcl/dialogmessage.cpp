/*
 * Builds one TDialogMessage per box and hands it to the application's Show hook, whose return
 * value becomes the caller's answer; no window is opened here. MessageDlg, ShowMessage and
 * InputQuery fill in the record, while MessageDlgPos and InputBox are thin layers over them. The
 * hooks sit in one shared TMessagesApplication, and Show has to be set before the first box is
 * raised.
 */
#include "platform/vcl/dialogmessage.h"

#include "platform/base/exceptions.h"

namespace vcl {

namespace {

// The record goes by non-const reference because the hook may write into it: InputQuery reads
// Value back afterwards.
TModalResult ShowMessageOfApplication(TDialogMessage& message) {
    if (!MessagesApplication().Show)
        throw base::EInvalidOperation("No application shows the message \"" + message.Text + "\"");
    return MessagesApplication().Show(message);
}

// Unlike a missing Show, a missing Title does not stop a box; the caption is just empty.
std::string TitleOfApplication() {
    return MessagesApplication().Title ? MessagesApplication().Title() : std::string();
}

}  // namespace

TMessagesApplication& MessagesApplication() {
    // Built at the first call, so the hooks can be filled in even from another file's static
    // initializer.
    static TMessagesApplication application;
    return application;
}

TModalResult ModalResultOf(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
        case mbAbort:
            return mrAbort;
        case mbRetry:
            return mrRetry;
        case mbIgnore:
            return mrIgnore;
        case mbAll:
            return mrAll;
        case mbNoToAll:
            return mrNoToAll;
        case mbYesToAll:
            return mrYesToAll;
        // mbHelp lands here, as it has no modal result of its own.
        default:
            return mrNone;
    }
}

// The suite runs with the class library's Chinese texts.
std::string MessageDlgCaption(TMsgDlgType kind) {
    switch (kind) {
        case mtWarning:
            return "警告";
        case mtError:
            return "错误";
        case mtInformation:
            return "信息";
        case mtConfirmation:
            return "确认";
        default:
            return TitleOfApplication();
    }
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int helpContext) {
    TDialogMessage message;
    message.Source = msMessageDlg;
    message.Kind = kind;
    message.Caption = MessageDlgCaption(kind);
    message.Text = text;
    message.Buttons = buttons;
    message.HelpContext = helpContext;
    // Return presses OK when there is one, else Yes, else Retry.
    message.DefaultResult = buttons.Contains(mbOK)    ? mrOk
                            : buttons.Contains(mbYes) ? mrYes
                                                      : mrRetry;
    return ShowMessageOfApplication(message);
}

TModalResult MessageDlgPos(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                           int helpContext, int, int) {
    // The position is dropped: TDialogMessage has no field for it.
    return MessageDlg(text, kind, buttons, helpContext);
}

void ShowMessage(const std::string& text) {
    TDialogMessage message;
    message.Source = msShowMessage;
    message.Kind = mtCustom;
    message.Caption = TitleOfApplication();
    message.Text = text;
    message.Buttons = {mbOK};
    message.DefaultResult = mrOk;
    ShowMessageOfApplication(message);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    TDialogMessage message;
    message.Source = msInputQuery;
    message.Kind = mtCustom;
    message.Caption = caption;
    message.Text = prompt;
    message.Buttons = {mbOK, mbCancel};
    message.DefaultResult = mrOk;
    message.Value = value;
    // Every result but mrOk counts as a cancel, and the caller's text then stays as it was even if
    // the hook edited message.Value.
    if (ShowMessageOfApplication(message) != mrOk) return false;
    value = message.Value;
    return true;
}

std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& defaultValue) {
    std::string value = defaultValue;
    // The result can be ignored because a cancel leaves the default in place. A caller who must
    // tell a cancel from a confirmed default needs InputQuery.
    InputQuery(caption, prompt, value);
    return value;
}

}  // namespace vcl
