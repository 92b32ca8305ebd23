#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/dialogs.h"

namespace testsupport {

// A message box as the user would have seen it, with the answer it got.
struct ShownMessage {
    vcl::TMessageSource Source = vcl::msMessageDlg;
    vcl::TMsgDlgType Kind = vcl::mtCustom;
    std::string Caption;
    std::string Text;
    vcl::TMsgDlgButtons Buttons;
    vcl::TModalResult Answer = vcl::mrNone;
};

// Answers every modal form, message box and common dialog for the life of the object, and
// records the messages. A modal form or common dialog that nobody scripted fails the test
// and is cancelled; a message box without a queued answer gets its default button. The
// script is strict: a scripted form that never went modal, or a queued answer, input or
// dialog that nobody asked for, fails the test when the object ends (unless the test has
// already stopped on a fatal failure), so checks inside a script cannot pass unseen.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Runs `action` the next time `form` is modal. The form closes with the ModalResult the
    // action leaves; when the action leaves none it is closed as by its close box.
    void OnModal(vcl::TCustomForm& form, std::function<void()> action);
    // The same for a form that the code under test creates: matched by Name, else by class
    // name ("TFormLogin").
    void OnModal(const std::string& nameOrClass, std::function<void(vcl::TCustomForm&)> action);

    // Queues answers to the next message boxes, in order.
    void Answer(vcl::TModalResult result);
    // Answers the next input box with a text (confirmed).
    void AnswerInput(const std::string& value);
    // Answers every message box without a queued answer.
    void AnswerWith(std::function<vcl::TModalResult(const vcl::TDialogMessage&)> answer);
    // Queues answers to the next common dialogs: the callback sets what the user chooses
    // (FileName, Font, ...) and returns whether the dialog was confirmed.
    void OnDialog(std::function<bool(vcl::TCommonDialog&)> answer);

    const std::vector<ShownMessage>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }
    // The forms that were shown modally (their Names), in order.
    const std::vector<std::string>& ModalForms() const { return modalForms_; }
    int Beeps() const { return beeps_; }

private:
    bool RunModal(vcl::TCustomForm& form);
    vcl::TModalResult AnswerMessage(vcl::TDialogMessage& message);
    bool AnswerDialog(vcl::TCommonDialog& dialog);

    struct ModalScript {
        vcl::TCustomForm* form = nullptr;
        std::string name;  // the form's Name, or the name or class that a script matches
        std::function<void(vcl::TCustomForm&)> action;
    };
    std::vector<ModalScript> modalScripts_;
    std::deque<vcl::TModalResult> answers_;
    std::deque<std::string> inputs_;
    std::function<vcl::TModalResult(const vcl::TDialogMessage&)> answerWith_;
    std::deque<std::function<bool(vcl::TCommonDialog&)>> dialogs_;
    std::vector<ShownMessage> messages_;
    std::vector<std::string> modalForms_;
    int beeps_ = 0;

    decltype(vcl::TApplication::ModalResponder) oldModal_;
    decltype(vcl::TApplication::MessageResponder) oldMessage_;
    decltype(vcl::TApplication::DialogResponder) oldDialog_;
    decltype(vcl::TApplication::BeepResponder) oldBeep_;
};

}  // namespace testsupport
