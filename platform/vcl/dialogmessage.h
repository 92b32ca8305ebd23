#pragma once

// The message boxes: the routines that raise one, and a box as the application shows it and as
// its responders see it (the kinds, the buttons, the window system's MessageBox flags and
// answers). Nothing here is a window: the application shows the box, so that a routine below the
// windows may ask the user.

#include <functional>
#include <string>

#include "platform/vcl/classes.h"

namespace vcl {

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline const TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline const TMsgDlgButtons mbRetryCancel{mbRetry, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};

// The modal result a button gives.
TModalResult ModalResultOf(TMsgDlgBtn button);

// Where a message comes from.
enum TMessageSource { msMessageDlg, msMessageBox, msShowMessage, msInputQuery };

// One message box, as shown to the user and as a responder sees it.
struct TDialogMessage {
    TMessageSource Source = msMessageDlg;
    TMsgDlgType Kind = mtCustom;
    std::string Caption;
    std::string Text;
    TMsgDlgButtons Buttons;
    // The result of the button that Return presses.
    TModalResult DefaultResult = mrOk;
    unsigned Flags = 0;  // the MB_ flags of a MessageBox
    int HelpContext = 0;
    // InputQuery: the text in the box, which the answer may change.
    std::string Value;
};

// MessageBox flags and answers, with the window system's values.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_APPLMODAL = 0x0000;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;
constexpr unsigned MB_TASKMODAL = 0x2000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_TYPEMASK = 0x0F;
constexpr unsigned MB_DEFMASK = 0xF00;

// What the message boxes ask of the application, which fills it in when it is made: to show a
// box (through its responders) and its title. Left empty, a box raises base::EInvalidOperation.
struct TMessagesApplication {
    std::function<TModalResult(TDialogMessage& message)> Show;
    std::function<std::string()> Title;
};
TMessagesApplication& MessagesApplication();

// The box of the kind with its buttons; the caption is the kind's ("警告", "错误",
// "信息", "确认") or, for mtCustom, the application's title. Returns the modal result.
TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int helpContext = 0);
TModalResult MessageDlgPos(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                           int helpContext, int x, int y);
// A plain box with an OK button, captioned with the application's title.
void ShowMessage(const std::string& text);
// Asks for a text: the default comes back when the user cancels.
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& defaultValue);
// Asks for a text; returns whether the user confirmed, with `value` changed only then.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

// The caption MessageDlg gives a kind of box.
std::string MessageDlgCaption(TMsgDlgType kind);

}  // namespace vcl
