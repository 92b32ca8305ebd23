#include "platform/vcl/uiscript.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

namespace vcl {

namespace {

struct TScriptState {
    std::deque<TUiBlock> formBlocks;
    std::deque<TUiBlock> idleBlocks;
    std::deque<TModalResult> answers;
    std::unique_ptr<QTimer> timer;
    bool installed = false;
};

TScriptState& State() {
    static TScriptState state;
    return state;
}

[[noreturn]] void Fail(const std::string& text) {
    std::cerr << "script: " << text << std::endl;
    std::exit(3);
}

TComponent* FindDeep(const TComponent& owner, const std::string& name) {
    if (TComponent* found = owner.FindComponent(name)) return found;
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (TComponent* found = FindDeep(*owner.Components(i), name)) return found;
    return nullptr;
}

TModalResult ResultNamed(const std::string& word) {
    if (base::SameText(word, "yes")) return mrYes;
    if (base::SameText(word, "no")) return mrNo;
    if (base::SameText(word, "ok")) return mrOk;
    if (base::SameText(word, "cancel")) return mrCancel;
    throw base::EConvertError("not an answer: " + word);
}

void RunSteps(TCustomForm& form, const TUiBlock& block) {
    for (const TUiStep& step : block.Steps) {
        if (step.Verb == "answer") {
            State().answers.push_back(ResultNamed(step.Target));
        } else if (step.Verb == "geometry") {
            auto line = [](const char* kind, const TCustomForm& f) {
                std::cerr << kind << ": " << (f.Name().empty() ? "-" : f.Name()) << " " << f.Left()
                          << " " << f.Top() << " " << f.Width() << " " << f.Height() << " "
                          << f.Caption() << std::endl;
            };
            line("geometry", form);
            std::cerr << "client: " << form.ClientWidth() << " " << form.ClientHeight() << std::endl;
            for (int i = 0; i < form.MDIChildCount(); ++i) line("child", *form.MDIChildren(i));
            if (form.Menu()) {
                std::cerr << "menu:";
                for (TMenuItem* item : form.Menu()->ShownItems())
                    if (item->Visible()) std::cerr << " " << item->Caption();
                std::cerr << std::endl;
            }
        } else if (step.Verb == "note") {
            std::cerr << "note: " << step.Target << std::endl;
        } else if (step.Verb == "grab") {
            GrabToPng(form, step.Target);
        } else if (step.Verb == "quit") {
            Application->Terminate();
            if (form.Modal() && form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
            return;
        } else {
            TComponent* component = FindDeep(form, step.Target);
            if (!component) Fail("no component " + step.Target + " in " + form.Name());
            auto* control = dynamic_cast<TControl*>(component);
            auto* item = dynamic_cast<TMenuItem*>(component);
            if (step.Verb == "set" && control)
                control->SetText(step.Text);
            else if (step.Verb == "click" && control)
                control->Click();
            else if (step.Verb == "click" && item)
                item->Click();
            else
                Fail("cannot " + step.Verb + " " + step.Target);
        }
    }
}

bool Matches(const TCustomForm& form, const std::string& name) {
    return base::SameText(form.Name(), name) || base::SameText(form.ClassName(), name);
}

void RunIdleBlock() {
    TScriptState& state = State();
    TCustomForm* main = Application->MainForm();
    if (state.idleBlocks.empty() || !main || !main->Visible() || QApplication::activeModalWidget())
        return;
    const TUiBlock block = state.idleBlocks.front();
    state.idleBlocks.pop_front();
    RunSteps(*main, block);
}

}  // namespace

std::vector<TUiBlock> ParseUiScript(const std::string& text) {
    std::vector<TUiBlock> blocks;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed(base::Trim(line));
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const std::size_t space = trimmed.find(' ');
        const std::string verb = trimmed.substr(0, space);
        std::string rest =
            space == std::string::npos ? std::string() : std::string(base::Trim(trimmed.substr(space)));
        auto bad = [&](const std::string& why) {
            return base::EConvertError("line " + std::to_string(number) + " of the script: " + why);
        };
        if (verb == "form" || verb == "idle") {
            TUiBlock block;
            block.Idle = verb == "idle";
            block.Form = rest;
            if (!block.Idle && rest.empty()) throw bad("form without a name");
            blocks.push_back(block);
            continue;
        }
        if (blocks.empty()) throw bad("a step before any form or idle line");
        TUiStep step{verb, rest, {}};
        if (verb == "set") {
            const std::size_t gap = rest.find(' ');
            step.Target = rest.substr(0, gap);
            step.Text = gap == std::string::npos ? std::string() : rest.substr(gap + 1);
        } else if (verb != "click" && verb != "answer" && verb != "grab" && verb != "quit" &&
                   verb != "note" && verb != "geometry") {
            throw bad("unknown step \"" + verb + "\"");
        }
        if (verb != "quit" && verb != "geometry" && step.Target.empty())
            throw bad(verb + " without its object");
        blocks.back().Steps.push_back(step);
    }
    return blocks;
}

void InstallUiScript(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw base::EInOutError("Cannot read the script " + fileName);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    TScriptState& state = State();
    state.installed = true;
    for (const TUiBlock& block : ParseUiScript(text))
        (block.Idle ? state.idleBlocks : state.formBlocks).push_back(block);
    const bool nobodyAnswers = !Application->HasDisplay();

    auto oldModal = Application->ModalResponder;
    Application->ModalResponder = [oldModal, nobodyAnswers](TCustomForm& form) {
        std::deque<TUiBlock>& blocks = State().formBlocks;
        for (auto it = blocks.begin(); it != blocks.end(); ++it) {
            if (!Matches(form, it->Form)) continue;
            const TUiBlock block = *it;
            blocks.erase(it);
            RunSteps(form, block);
            // Steps that leave the form open hand it to the user where there is one.
            if (form.ModalResult() != mrNone || !nobodyAnswers) return form.ModalResult() != mrNone;
            std::cerr << "modal: " << form.Name() << " left open" << std::endl;
            return true;
        }
        if (oldModal && oldModal(form)) return true;
        if (!nobodyAnswers) return false;
        std::cerr << "modal: " << form.Name() << std::endl;
        form.SetModalResult(mrCancel);
        return true;
    };
    if (nobodyAnswers) {
        Application->MessageResponder = [](TDialogMessage& message) {
            std::cerr << "message: " << message.Text << std::endl;
            std::deque<TModalResult>& answers = State().answers;
            if (answers.empty()) return message.DefaultResult;
            const TModalResult answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
    state.timer = std::make_unique<QTimer>();
    state.timer->setInterval(100);
    QObject::connect(state.timer.get(), &QTimer::timeout, [] { RunIdleBlock(); });
    state.timer->start();
}

bool UiScriptInstalled() {
    return State().installed;
}

}  // namespace vcl
