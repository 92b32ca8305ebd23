/*
 * Plays a text script in place of a user. The text is parsed into blocks of steps, and installing
 * sorts the blocks into two queues of one shared state. Modal blocks are taken by name when a
 * matching form is shown modally; idle and window blocks are taken strictly in order by a timer.
 * Both routes run the steps one by one, letting the program handle its events after each. Steps
 * that answer message boxes or file dialogs only queue their answer, so they must come before the
 * step that opens the box. Most steps that cannot be done end the process.
 */
#include "platform/vcl/uiscript.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/win/errorfile.h"

namespace vcl {

namespace {

using Clock = std::chrono::steady_clock;

// How long a window block waits for its window.
constexpr auto WindowWait = std::chrono::seconds(60);

// Shared by the responders, the timer and the steps. formBlocks is searched for a matching name,
// so a block can be taken from its middle; the other three queues are used from the front only.
struct TScriptState {
    std::deque<TUiBlock> formBlocks;
    std::deque<TUiBlock> idleBlocks;
    std::deque<TModalResult> answers;
    std::deque<std::string> files;
    // Created on installation and not with the state, because RegisterUiControlStep can bring the
    // state into being when no script is used.
    std::unique_ptr<QTimer> timer;
    // Set when the window block at the front first finds no window, and reset when a block starts,
    // so each window block gets its own full wait.
    std::optional<Clock::time_point> waitingSince;
    bool running = false;
    std::vector<std::pair<std::string, TUiControlStep>> controlSteps;
    bool installed = false;
};

// A static inside the function is built at the first call, so registrations made during static
// initialization of other source files find it ready, whatever their order.
TScriptState& State() {
    static TScriptState state;
    return state;
}

// std::exit does not unwind the stack, so destructors of the callers' locals do not run. As it
// never returns, callers may use a pointer right after the check that calls it.
[[noreturn]] void Fail(const std::string& text) {
    std::cerr << "script: " << text << std::endl;
    std::exit(3);
}

// Follows ownership, not the parent control. A component owned directly wins over one of the same
// name deeper down; among deeper ones the first in component order wins.
TComponent* FindDeep(const TComponent& owner, const std::string& name) {
    if (TComponent* found = owner.FindComponent(name)) return found;
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (TComponent* found = FindDeep(*owner.Components(i), name)) return found;
    return nullptr;
}

// The shown control below `parent` whose caption is the text.
TControl* FindByCaption(const TWinControl& parent, const std::string& caption) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* control = parent.Controls(i);
        // Skips everything on a hidden control as well, so a caption on a hidden page is not
        // found.
        if (!control->Visible()) continue;
        if (control->Caption() == caption) return control;
        if (auto* inner = dynamic_cast<TWinControl*>(control))
            if (TControl* found = FindByCaption(*inner, caption)) return found;
    }
    return nullptr;
}

TComponent& Target(TCustomForm& form, const std::string& name) {
    // A lone "@" has no caption to look for and is treated as a name; "@Save" looks for the
    // caption "Save".
    TComponent* found = name.size() > 1 && name[0] == '@' ? FindByCaption(form, name.substr(1))
                                                          : FindDeep(form, name);
    if (!found) Fail("no component " + name + " in " + form.Name());
    return *found;
}

template <class T>
T& TargetAs(TCustomForm& form, const std::string& name, const std::string& verb) {
    auto* typed = dynamic_cast<T*>(&Target(form, name));
    if (!typed) Fail("cannot " + verb + " " + name);
    return *typed;
}

// Case does not matter. ParseUiScript does not check the word, so a wrong one is noticed only when
// its step runs.
TModalResult ResultNamed(const std::string& word) {
    if (base::SameText(word, "yes")) return mrYes;
    if (base::SameText(word, "no")) return mrNo;
    if (base::SameText(word, "ok")) return mrOk;
    if (base::SameText(word, "cancel")) return mrCancel;
    throw base::EConvertError("not an answer: " + word);
}

void WriteGeometry(TCustomForm& form) {
    // The "-" keeps the number of fields before the caption fixed, and the caption comes last
    // because it may contain spaces.
    auto line = [](const char* kind, const TCustomForm& f) {
        std::cerr << kind << ": " << (f.Name().empty() ? "-" : f.Name()) << " " << f.Left() << " "
                  << f.Top() << " " << f.Width() << " " << f.Height() << " " << f.Caption()
                  << std::endl;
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
}

// A caption as the path names it: without its access key, "(&C)" or "&".
std::string PathCaption(const std::string& caption) {
    std::string text = StripHotkey(caption);
    // Cuts only a bracket pair around a single byte at the very end. In "File(F)" the bracket is
    // at 4 and 7 - 4 = 3, which leaves "File"; in "Copy (2x)" it is at 5 and 9 - 5 = 4, so the
    // text stays.
    if (const std::size_t open = text.rfind('('); open != std::string::npos &&
                                                  text.size() - open == 3 && text.back() == ')')
        text.erase(open);
    return std::string(base::Trim(text));
}

void ChooseMenu(TCustomForm& form, const std::string& path) {
    TCustomForm* owner = form.Menu() ? &form : Application->MainForm();
    if (!owner || !owner->Menu()) Fail("no main menu for " + path);
    TMenuItem* item = owner->Menu()->Items();
    std::istringstream parts(path);
    std::string part;
    // Goes down one level for each part: "File/Open" looks for "File" in the menu bar, then for
    // "Open" below it. The first item with the caption is taken, even if a later one of the same
    // caption would be enabled.
    while (std::getline(parts, part, '/')) {
        TMenuItem* next = nullptr;
        for (int i = 0; i < item->Count() && !next; ++i)
            if (PathCaption(item->Items(i)->Caption()) == part) next = item->Items(i);
        if (!next) Fail("no menu item " + part + " of " + path);
        if (!next->Visible() || !next->Enabled()) Fail("the menu item " + part + " is not offered");
        item = next;
    }
    // Only the last item is clicked; those on the way are checked but get no click.
    item->Click();
}

TWinControl& Focused(TCustomForm& form, const std::string& verb) {
    // The block's own form first: the screen's active MDI child may be another window.
    TWinControl* control = form.ActiveControl();
    if (!control) control = Screen->ActiveControl();
    if (!control) Fail("no control has the focus to " + verb);
    return *control;
}

// The key is in Target and the optional control in Text: "key F2 Edit1" sends F2 to Edit1, while
// "key F2" sends it to the focused control.
void PressKey(TCustomForm& form, const TUiStep& step) {
    const TShortCut shortCut = TextToShortCut(step.Target);
    if (shortCut == scNone) Fail("no key " + step.Target);
    WORD key = 0;
    TShiftState shift;
    ShortCutToKey(shortCut, key, shift);
    TWinControl& control =
        step.Text.empty() ? Focused(form, "press " + step.Target)
                          : TargetAs<TWinControl>(form, step.Text, "press a key in");
    control.SimulateKeyDown(key, shift);
}

// A step the control's own family answers.
void ControlStep(TCustomForm& form, const TUiStep& step) {
    TComponent& target = step.Target == "." ? Focused(form, step.Verb) : Target(form, step.Target);
    try {
        // Several families can register the same verb. They are asked in the order of
        // registration, and one that returns false passes the component on to the next.
        for (const auto& [verb, answer] : State().controlSteps)
            if (verb == step.Verb && answer(target, step.Text)) return;
    } catch (const base::Exception& e) {
        Fail(step.Verb + " " + step.Target + " " + step.Text + ": " + e.Message());
    }
    Fail("cannot " + step.Verb + " in " + step.Target);
}

// "Ctrl", "Shift", "Alt" or a combination of them joined by "+", as a click holds them down.
bool IsShiftText(const std::string& text) {
    std::istringstream parts(text);
    std::string part;
    // Stays false for an empty text, where getline yields no part, so that "no keys" is not taken
    // for a key text.
    bool any = false;
    while (std::getline(parts, part, '+')) {
        if (!base::SameText(part, "Ctrl") && !base::SameText(part, "Shift") &&
            !base::SameText(part, "Alt"))
            return false;
        any = true;
    }
    return any;
}

// Expects a text that IsShiftText has accepted, since any part other than Ctrl or Shift is taken
// as Alt.
TShiftState ShiftOfText(const std::string& text) {
    TShiftState shift;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '+'))
        shift.Include(base::SameText(part, "Ctrl")    ? ssCtrl
                      : base::SameText(part, "Shift") ? ssShift
                                                      : ssAlt);
    return shift;
}

// The left button pressed and let go in the middle of the control with the keys held down.
void ClickWithShift(TControl& control, TShiftState shift) {
    const int x = control.Width() / 2, y = control.Height() / 2;
    control.SimulateMouseDown(mbLeft, shift, x, y);
    control.SimulateMouseUp(mbLeft, shift, x, y);
}

// Why a user could not click the control, or empty when one could: it shows, and it and every
// control it stands on are enabled.
std::string NotOffered(const TControl& control) {
    const QWidget* widget = control.Widget();
    // Qt's isVisible also requires every ancestor to be visible. A control without a widget of its
    // own has to be asked through Showing().
    if (widget ? !widget->isVisible() : !control.Showing()) return "it is not shown";
    // Starts at the control itself and goes outwards, so the reason names the nearest control that
    // is off.
    for (const TControl* c = &control; c; c = c->Parent())
        if (!c->Enabled()) return c == &control ? "it is off" : "it stands on " + c->Name() + ", which is off";
    return {};
}

// Why a user could not choose the menu item, or empty: it and the items it is under are shown and
// enabled.
std::string NotOffered(const TMenuItem& item) {
    for (const TMenuItem* i = &item; i; i = i->Parent()) {
        if (!i->Visible()) return i == &item ? "it is not shown" : "it is under " + i->Name() + ", which is not shown";
        if (!i->Enabled()) return i == &item ? "it is off" : "it is under " + i->Name() + ", which is off";
    }
    return {};
}

void RunStep(TCustomForm& form, const TUiStep& step) {
    if (step.Verb == "answer") {
        // Taken by the MessageResponder, which InstallUiScript sets only where there is no
        // display.
        State().answers.push_back(ResultNamed(step.Target));
    } else if (step.Verb == "file") {
        State().files.push_back(step.Target);
    } else if (step.Verb == "geometry") {
        WriteGeometry(form);
    } else if (step.Verb == "note") {
        std::cerr << "note: " << step.Target << std::endl;
    } else if (step.Verb == "grab") {
        GrabToPng(form, step.Target);
    } else if (step.Verb == "menu") {
        ChooseMenu(form, step.Target);
    } else if (step.Verb == "focus") {
        auto& control = TargetAs<TWinControl>(form, step.Target, "focus");
        if (!control.CanFocus()) Fail(step.Target + " cannot take the focus");
        control.SetFocus();
    } else if (step.Verb == "type") {
        Focused(form, "type into").SimulateTyping(step.Target);
    } else if (step.Verb == "key") {
        PressKey(form, step);
    } else if (step.Verb == "select" || step.Verb == "cell") {
        ControlStep(form, step);
    } else {
        // Only "set" and "click" get here from a parsed script, as RunSteps handles "quit" itself.
        // The component may be neither a control nor a menu item, which leaves both pointers null.
        TComponent& component = Target(form, step.Target);
        auto* control = dynamic_cast<TControl*>(&component);
        auto* item = dynamic_cast<TMenuItem*>(&component);
        // A click reaches only what a user could click: a control that shows and is enabled, a
        // menu item that is offered.
        if (step.Verb == "click") {
            const std::string why = control ? NotOffered(*control) : item ? NotOffered(*item) : "";
            if (!why.empty()) Fail("cannot click " + step.Target + ": " + why);
        }
        // The order of the cases matters. "click Grid1" is a plain click, "click Grid1 Ctrl" a
        // mouse click with the key held, and "click Grid1 2 3" is no key text and goes on to the
        // control's family. "set" does not ask whether the control is shown or enabled.
        if (step.Verb == "set" && control)
            control->SetText(step.Text);
        else if (step.Verb == "click" && control && step.Text.empty())
            control->Click();
        else if (step.Verb == "click" && control && IsShiftText(step.Text))
            ClickWithShift(*control, ShiftOfText(step.Text));
        else if (step.Verb == "click" && item)
            item->Click();
        else if (step.Verb == "click")
            ControlStep(form, step);
        else
            Fail("cannot " + step.Verb + " " + step.Target);
    }
}

// The steps of a block one after another; between two steps the program handles what the
// last one posted, as it does between a user's keystrokes and clicks. No other block starts
// meanwhile.
void RunSteps(TCustomForm& form, const TUiBlock& block) {
    TScriptState& state = State();
    // A step can open a modal form, whose responder calls RunSteps again before this call returns.
    // Only the outermost call clears the flag; otherwise the timer could start an idle block in
    // the middle of the outer one.
    const bool outer = !state.running;
    state.running = true;
    // A step or the events after it may destroy the form, leaving the reference dangling. The weak
    // pointer is tested before each step, so a form that goes away after the last step is no
    // error.
    std::weak_ptr<void> alive = form.Lifetime();
    for (const TUiStep& step : block.Steps) {
        if (alive.expired()) Fail("the form of the block closed before its step " + step.Verb + " " + step.Target);
        if (step.Verb == "quit") {
            Application->Terminate();
            // Gives a modal form that is still open a result, so that its showing can end and the
            // responder does not report it as left open.
            if (form.Modal() && form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
            break;
        }
        RunStep(form, step);
        Application->ProcessMessages();
    }
    if (outer) state.running = false;
}

bool Matches(const TCustomForm& form, const std::string& name) {
    return base::SameText(form.Name(), name) || base::SameText(form.ClassName(), name);
}

// The shown form a window block waits for.
TCustomForm* ShownWindow(const std::string& name) {
    // Looks for a visible match first, so that a hidden form of the same name does not stand in
    // the way of a shown one.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TCustomForm* form = Screen->Forms(i); form->Visible() && Matches(*form, name))
            return form;
    TCustomForm* found = Screen->FindForm(name);
    if (!found)
        if (TCustomForm* main = Application->MainForm()) found = main->FindMDIChild(name);
    return found && found->Visible() ? found : nullptr;
}

void RunIdleBlock() {
    TScriptState& state = State();
    TCustomForm* main = Application->MainForm();
    // Steps process events, so the timer can fire while a block runs; the running flag turns that
    // call away. The main form is tested for null before its visibility is read.
    if (state.running || state.idleBlocks.empty() || !main || !main->Visible() ||
        QApplication::activeModalWidget())
        return;
    const TUiBlock& next = state.idleBlocks.front();
    TCustomForm* form = main;
    if (next.Kind == TUiBlockKind::Window) {
        form = ShownWindow(next.Form);
        if (!form) {
            // Starts the clock at the first tick that misses the window. Until the window shows,
            // the block stays at the front and holds up those behind it.
            if (!state.waitingSince) state.waitingSince = Clock::now();
            if (Clock::now() - *state.waitingSince > WindowWait)
                Fail("the window " + next.Form + " did not show");
            return;
        }
    }
    state.waitingSince.reset();
    // Copied because pop_front destroys the element that next refers to, and removed before it
    // runs so that it cannot be started again.
    const TUiBlock block = next;
    state.idleBlocks.pop_front();
    RunSteps(*form, block);
}

// The verbs and whether each needs its object.
bool KnownVerb(const std::string& verb, bool& needsObject) {
    // A new verb has to be added here as well as to RunStep, or the parser refuses it.
    static const char* const withObject[] = {"set",  "click", "answer", "file",
                                             "grab", "note",  "menu",   "focus",
                                             "type", "key",   "select", "cell"};
    for (const char* known : withObject)
        if (verb == known) return needsObject = true;
    needsObject = false;
    return verb == "quit" || verb == "geometry";
}

}  // namespace

std::vector<TUiBlock> ParseUiScript(const std::string& text) {
    std::vector<TUiBlock> blocks;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so that the number in an error is
        // the one an editor shows.
        ++number;
        // The file is read in binary and getline cuts only at the line feed, so a CRLF line still
        // ends in a carriage return.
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
        if (verb == "form" || verb == "idle" || verb == "window") {
            TUiBlock block;
            block.Kind = verb == "idle"     ? TUiBlockKind::Idle
                         : verb == "window" ? TUiBlockKind::Window
                                            : TUiBlockKind::Modal;
            block.Form = rest;
            if (block.Kind != TUiBlockKind::Idle && rest.empty())
                throw bad(verb + " without a name");
            blocks.push_back(block);
            continue;
        }
        // Also guarantees that blocks.back() below has an element.
        if (blocks.empty()) throw bad("a step before any form, idle or window line");
        bool needsObject = false;
        if (!KnownVerb(verb, needsObject)) throw bad("unknown step \"" + verb + "\"");
        if (needsObject && rest.empty()) throw bad(verb + " without its object");
        TUiStep step{verb, rest, {}};
        // A click names its control and, after it, what the click holds (keys held down, a
        // grid's cell); a caption target is the whole rest of the line.
        const bool clickWithText = verb == "click" && !rest.empty() && rest[0] != '@';
        if (verb == "set" || verb == "key" || verb == "select" || verb == "cell" || clickWithText) {
            // Splits at the first space only: "set Edit1 Hello world" has it at 5, giving the
            // target "Edit1" and the text "Hello world". Further spaces stay in the text.
            const std::size_t gap = rest.find(' ');
            step.Target = rest.substr(0, gap);
            step.Text = gap == std::string::npos ? std::string() : rest.substr(gap + 1);
        }
        if ((verb == "select" || verb == "cell") && step.Text.empty())
            throw bad(verb + " without its text");
        blocks.back().Steps.push_back(step);
    }
    return blocks;
}

void InstallUiScript(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw base::EInOutError("Cannot read the script " + fileName);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Parsed before any state or responder changes, so a script that raises here leaves the
    // program as it was.
    const std::vector<TUiBlock> blocks = ParseUiScript(text);
    TScriptState& state = State();
    state.installed = true;
    for (const TUiBlock& block : blocks)
        (block.Kind == TUiBlockKind::Modal ? state.formBlocks : state.idleBlocks).push_back(block);
    const bool nobodyAnswers = !Application->HasDisplay();

    // Kept and asked for forms that no block matches, so a responder set earlier goes on working.
    auto oldModal = Application->ModalResponder;
    Application->ModalResponder = [oldModal, nobodyAnswers](TCustomForm& form) {
        std::deque<TUiBlock>& blocks = State().formBlocks;
        for (auto it = blocks.begin(); it != blocks.end(); ++it) {
            if (!Matches(form, it->Form)) continue;
            // Copied and erased before it runs: a step may open another modal form, whose
            // responder searches and changes this same queue. The iterator is not used afterwards.
            const TUiBlock block = *it;
            blocks.erase(it);
            RunSteps(form, block);
            // Steps that leave the form open hand it to the user where there is one.
            if (form.ModalResult() != mrNone || !nobodyAnswers) return form.ModalResult() != mrNone;
            std::cerr << "modal: " << form.Name() << " left open" << std::endl;
            return true;
        }
        if (oldModal && oldModal(form)) return true;
        // With a display, an unmatched form is left to the user. Without one it is reported and
        // cancelled, as nobody could close it.
        if (!nobodyAnswers) return false;
        std::cerr << "modal: " << form.Name() << std::endl;
        form.SetModalResult(mrCancel);
        return true;
    };
    if (nobodyAnswers) {
        Application->MessageResponder = [](TDialogMessage& message) {
            std::cerr << "message: " << message.Text << std::endl;
            std::deque<TModalResult>& answers = State().answers;
            // With no answer queued, the box gets its own default, so a message the script did not
            // foresee does not stop the run.
            if (answers.empty()) return message.DefaultResult;
            const TModalResult answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
    state.timer = std::make_unique<QTimer>();
    // An idle or window block starts at a tick, one block per tick at most.
    state.timer->setInterval(100);
    QObject::connect(state.timer.get(), &QTimer::timeout, [] { RunIdleBlock(); });
    state.timer->start();
}

// The returned value lets a source file register through the initializer of a constant, as
// readsScriptOfEnvironment does below with its own registration.
bool RegisterUiControlStep(const std::string& verb, TUiControlStep step) {
    State().controlSteps.emplace_back(verb, std::move(step));
    return true;
}

bool UiScriptInstalled() {
    return State().installed;
}

std::optional<std::string> TakeUiScriptFile() {
    std::deque<std::string>& files = State().files;
    if (files.empty()) return std::nullopt;
    std::string name = files.front();
    files.pop_front();
    // The word is matched in any case, so a file with just this name has to be given with a path.
    if (base::SameText(name, "cancel")) return std::string();
    return name;
}

// A program reads the script that TAVO_UI_SCRIPT names when its application initializes. A
// script that cannot be read, or holds a line that is no step, is told on standard error and
// in the error file, and the program starts as it does without a script.
const bool readsScriptOfEnvironment = RegisterInitializeStep([] {
    const char* script = std::getenv("TAVO_UI_SCRIPT");
    // A variable that is set but empty counts as not set.
    if (!script || !*script) return;
    try {
        InstallUiScript(script);
    } catch (const base::Exception& e) {
        const std::string text =
            "The UI script " + std::string(script) + " is not used: " + e.Message();
        std::cerr << "script: " << text << std::endl;
        win::AppendErrorFile(text, "TAVO_UI_SCRIPT");
    }
});

}  // namespace vcl
