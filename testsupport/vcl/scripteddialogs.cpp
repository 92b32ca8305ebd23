/*
 * Takes over the application's four responders while the object lives and answers from queues the
 * test fills beforehand. Each modal form, input box or common dialog uses up the entry that
 * answers it, so whatever is left at the end was never asked for and the destructor reports it.
 * The responders are shared by the whole application, so nested objects must end in the reverse
 * order of their creation.
 */
#include "testsupport/vcl/scripteddialogs.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedDialogs::ScriptedDialogs() {
    vcl::TApplication& app = *vcl::Application;
    oldModal_ = app.ModalResponder;
    oldMessage_ = app.MessageResponder;
    oldDialog_ = app.DialogResponder;
    oldBeep_ = app.BeepResponder;
    app.ModalResponder = [this](vcl::TCustomForm& form) { return RunModal(form); };
    app.MessageResponder = [this](vcl::TDialogMessage& m) { return AnswerMessage(m); };
    app.DialogResponder = [this](vcl::TCommonDialog& d) { return AnswerDialog(d); };
    app.BeepResponder = [this](unsigned) { ++beeps_; };
}

ScriptedDialogs::~ScriptedDialogs() {
    vcl::TApplication& app = *vcl::Application;
    app.ModalResponder = oldModal_;
    app.MessageResponder = oldMessage_;
    app.DialogResponder = oldDialog_;
    app.BeepResponder = oldBeep_;
    // Comes after the responders are put back, so a test that stopped early still leaves the
    // application as it was.
    if (::testing::Test::HasFatalFailure()) return;
    for (const ModalScript& script : modalScripts_)
        ADD_FAILURE() << "A scripted form never went modal: " << script.name;
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " queued message answer(s) no message box asked for";
    if (!inputs_.empty())
        ADD_FAILURE() << inputs_.size() << " queued input(s) no input box asked for, the first \""
                      << inputs_.front() << "\"";
    if (!dialogs_.empty())
        ADD_FAILURE() << dialogs_.size() << " queued common dialog answer(s) nobody asked for";
}

void ScriptedDialogs::OnModal(vcl::TCustomForm& form, std::function<void()> action) {
    // The form is matched by its address; the name is kept only for the failure text.
    modalScripts_.push_back({&form, form.Name().empty() ? form.ClassName() : form.Name(),
                             [action = std::move(action)](vcl::TCustomForm&) { action(); }});
}

void ScriptedDialogs::OnModal(const std::string& nameOrClass,
                              std::function<void(vcl::TCustomForm&)> action) {
    modalScripts_.push_back({nullptr, nameOrClass, std::move(action)});
}

void ScriptedDialogs::Answer(vcl::TModalResult result) {
    answers_.push_back(result);
}

void ScriptedDialogs::AnswerInput(const std::string& value) {
    inputs_.push_back(value);
}

void ScriptedDialogs::AnswerWith(
    std::function<vcl::TModalResult(const vcl::TDialogMessage&)> answer) {
    answerWith_ = std::move(answer);
}

void ScriptedDialogs::OnDialog(std::function<bool(vcl::TCommonDialog&)> answer) {
    dialogs_.push_back(std::move(answer));
}

bool ScriptedDialogs::RunModal(vcl::TCustomForm& form) {
    // Recorded before the search, so a form without a script is listed too.
    modalForms_.push_back(form.Name());
    for (auto it = modalScripts_.begin(); it != modalScripts_.end(); ++it) {
        bool match = it->form ? it->form == &form
                              : (it->name == form.Name() || it->name == form.ClassName());
        if (!match) continue;
        // The action is taken out and its entry erased before it runs, since it may open another
        // modal form or add scripts, and either changes the vector. It also makes each script
        // answer once, in the order added.
        auto action = std::move(it->action);
        modalScripts_.erase(it);
        action(form);
        return true;
    }
    ADD_FAILURE() << "A form went modal that no script answers: " << form.ClassName() << " "
                  << form.Name() << " \"" << form.Caption() << "\"";
    return true;
}

vcl::TModalResult ScriptedDialogs::AnswerMessage(vcl::TDialogMessage& message) {
    vcl::TModalResult answer = message.DefaultResult;
    // Queued inputs serve input boxes only; an input box that finds none falls through to the
    // queued answers, then to the callback, then to its default.
    if (message.Source == vcl::msInputQuery && !inputs_.empty()) {
        message.Value = inputs_.front();
        inputs_.pop_front();
        answer = vcl::mrOk;
    } else if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    } else if (answerWith_) {
        answer = answerWith_(message);
    }
    messages_.push_back(
        {message.Source, message.Kind, message.Caption, message.Text, message.Buttons, answer});
    return answer;
}

bool ScriptedDialogs::AnswerDialog(vcl::TCommonDialog& dialog) {
    if (dialogs_.empty()) {
        ADD_FAILURE() << "A common dialog ran that no script answers: " << dialog.ClassName();
        return false;
    }
    // Removed before it runs, so a dialog opened from within the callback gets the next answer.
    auto answer = std::move(dialogs_.front());
    dialogs_.pop_front();
    return answer(dialog);
}

}  // namespace testsupport
