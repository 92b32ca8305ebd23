/*
 * Drives the program's life and gathers its exceptions, hints, help requests and message boxes in
 * one object. The constructor fills the hook tables of the controls, forms and messages layers
 * with lambdas, through which those layers reach the application. Initialize makes the Qt
 * application and runs the registered steps; Run then shows the main form and pumps events until
 * Terminate sets the flag. An exception goes from HandleException through ShowException and
 * MessageBox to ShowDialogMessage, where either MessageResponder answers or a real box opens.
 */
#include "platform/vcl/application.h"

#include "platform/vcl/messagebox_qt.h"
#include "platform/vcl/screen.h"

#include <unistd.h>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/base/exceptions.h"
#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/menus.h"

namespace vcl {

// The application and the screen are made in this order, before any form.
TApplication* const Application = new TApplication;
TScreen* const Screen = new TScreen;

namespace {

// Compares the last byte with '.' (0x2E): "Disk full" ends in a letter, which sorts above it, and
// gets a stop, while a text ending in '.', '!' or ')' stays as it is. A last byte of 0x80 or more
// belongs to a multi-byte UTF-8 character and is left alone too.
std::string WithFullStop(std::string text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) < 0x80 && text.back() > '.')
        text += '.';
    return text;
}

}  // namespace

// Closes the modal forms that have been given a result but have not finished yet; the constructor
// installs it as the AfterOutermostInput hook. The loop goes by index and reads the size anew each
// turn, so the index stays in range even if closing a form shortens the list.
void CloseFinishedModalForms() {
    for (std::size_t i = 0; i < Screen->allForms_.size(); ++i) {
        TCustomForm* form = Screen->allForms_[i];
        if (form->modal_ && !form->modalDone_ && form->modalResult_ != mrNone)
            form->CloseModalIfDone();
    }
}

// ---- TApplication ---------------------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {
    TControlsApplication& controls = ControlsApplication();
    controls.HandleException = [this](TObject* sender) { HandleException(sender); };
    controls.HelpContext = [this](int context) { HelpContext(context); };
    controls.SetHint = [this](const std::string& hint) { SetHint(hint); };
    controls.AfterOutermostInput = CloseFinishedModalForms;
    TFormsApplication& forms = FormsApplication();
    forms.HandleException = [this](TObject* sender) { HandleException(sender); };
    forms.MainForm = [this] { return mainForm_; };
    // Clears the pointer only for the main form itself, so that the call for another form leaves
    // it alone.
    forms.ForgetMainForm = [this](TCustomForm* form) {
        if (mainForm_ == form) mainForm_ = nullptr;
    };
    forms.Terminated = [this] { return terminated_; };
    forms.Terminate = [this] { Terminate(); };
    // ModalResponder is looked up at the time of the call, so one set long after construction
    // still counts. An unset one gives false, which leaves the answer to the user.
    forms.ModalResponder = [this](TCustomForm& form) {
        return ModalResponder && ModalResponder(form);
    };
    TMessagesApplication& messages = MessagesApplication();
    messages.Show = [this](TDialogMessage& message) { return ShowDialogMessage(message); };
    messages.Title = [this] { return Title(); };
}

TApplication::~TApplication() = default;

namespace {

// A static inside the function is made on first use, so a registration during static
// initialization works whichever source file is initialized first.
std::vector<std::function<void()>>& InitializeSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

}  // namespace

// The constant result lets a caller register a step in the initializer of a static variable.
bool RegisterInitializeStep(std::function<void()> step) {
    InitializeSteps().push_back(std::move(step));
    return true;
}

// A step must not register a further one: growing the vector during this loop would invalidate its
// iterators.
void TApplication::Initialize() {
    EnsureQtApplication();
    for (const std::function<void()>& step : InitializeSteps()) step();
}

void TApplication::Run() {
    EnsureQtApplication();
    // Cleared before the main form is shown, so that a Terminate called while it appears still
    // ends the loop below.
    terminated_ = false;
    if (mainForm_ && showMainForm_) mainForm_->Show();
    while (!terminated_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Work posted before the end still runs, then every form goes.
    QCoreApplication::processEvents();
    DestroyComponents();
}

void TApplication::Terminate() {
    terminated_ = true;
    // The loop in Run sleeps until an event arrives and would not notice the flag by itself; this
    // empty event wakes it. Without a Qt application there is no loop to wake.
    if (QCoreApplication::instance()) QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
}

void TApplication::ProcessMessages() {
    EnsureQtApplication();
    QCoreApplication::processEvents();
}

// Without a title set, "/opt/demo/viewer.bin" gives "viewer". A name whose only dot comes first,
// such as ".viewer", is kept whole, as cutting there would leave nothing.
std::string TApplication::Title() const {
    if (!title_.empty()) return title_;
    std::string exe = ExeName();
    auto slash = exe.rfind('/');
    if (slash != std::string::npos) exe = exe.substr(slash + 1);
    auto dot = exe.rfind('.');
    return dot == std::string::npos || dot == 0 ? exe : exe.substr(0, dot);
}

void TApplication::SetTitle(const std::string& title) {
    // The title names the program, not its windows: given to Qt as the display name, the
    // desktop would append it to every window's title and cut the window's own caption.
    title_ = title;
}

void TApplication::SetHint(const std::string& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    if (OnHint) OnHint(this);
}

std::string TApplication::ExeName() const {
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure returns -1 and gives an empty name.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

bool TApplication::HasDisplay() const {
    return !OffscreenDisplay();
}

// Has to be called while an exception is being handled, for instance from a catch block; otherwise
// there is no current exception and it does nothing. Rethrowing sorts the exception by type:
// EAbort is swallowed, and foreign exceptions are wrapped so that OnException and ShowException
// deal with base::Exception alone.
void TApplication::HandleException(TObject* sender) {
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        std::rethrow_exception(current);
    } catch (const base::EAbort&) {
    } catch (const base::Exception& e) {
        if (OnException)
            OnException(sender, e);
        else
            ShowException(e);
    } catch (const std::exception& e) {
        base::Exception wrapped(e.what());
        if (OnException)
            OnException(sender, wrapped);
        else
            ShowException(wrapped);
    } catch (...) {
        base::Exception wrapped("Unknown exception");
        if (OnException)
            OnException(sender, wrapped);
        else
            ShowException(wrapped);
    }
}

void TApplication::ShowException(const base::Exception& e) {
    MessageBox(WithFullStop(e.Message()), Title(), MB_OK | MB_ICONSTOP);
}

// The request copies the help file's name as it is now, so a later SetHelpFile does not alter
// requests already recorded. HelpCommand and HelpJump record theirs the same way.
bool TApplication::HelpContext(long context) {
    helpRequests_.push_back({helpFile_, HELP_CONTEXT, context, {}});
    return true;
}

bool TApplication::HelpCommand(unsigned command, long data) {
    helpRequests_.push_back({helpFile_, command, data, {}});
    return true;
}

bool TApplication::HelpJump(const std::string& topic) {
    helpRequests_.push_back({helpFile_, HELP_KEY, 0, topic});
    return true;
}

// Takes three separate fields out of flags: the icon bits choose Kind, the type bits the buttons,
// and the default bits which button is preselected. Unknown icon bits give mtCustom, and unknown
// type bits a single OK.
int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    TDialogMessage message;
    message.Source = msMessageBox;
    message.Flags = flags;
    message.Caption = caption;
    message.Text = text;
    switch (flags & MB_ICONMASK) {
        case MB_ICONSTOP:
            message.Kind = mtError;
            break;
        case MB_ICONQUESTION:
            message.Kind = mtConfirmation;
            break;
        case MB_ICONWARNING:
            message.Kind = mtWarning;
            break;
        case MB_ICONINFORMATION:
            message.Kind = mtInformation;
            break;
        default:
            message.Kind = mtCustom;
            break;
    }
    // Keeps the buttons in their order on the box, because the default button is given by
    // position.
    std::vector<TMsgDlgBtn> order;
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            order = {mbOK, mbCancel};
            break;
        case MB_ABORTRETRYIGNORE:
            order = {mbAbort, mbRetry, mbIgnore};
            break;
        case MB_YESNOCANCEL:
            order = {mbYes, mbNo, mbCancel};
            break;
        case MB_YESNO:
            order = {mbYes, mbNo};
            break;
        case MB_RETRYCANCEL:
            order = {mbRetry, mbCancel};
            break;
        default:
            order = {mbOK};
            break;
    }
    for (TMsgDlgBtn b : order) message.Buttons.Include(b);
    // The default field counts buttons from 0 in bits 8 and up: MB_YESNOCANCEL with MB_DEFBUTTON2
    // (0x100) gives 1, so mbNo. A position past the end takes the last button, as MB_DEFBUTTON3
    // does with MB_YESNO.
    std::size_t def = (flags & MB_DEFMASK) >> 8;
    message.DefaultResult = ModalResultOf(order[std::min(def, order.size() - 1)]);
    return ShowDialogMessage(message);
}

TModalResult TApplication::ShowDialogMessage(TDialogMessage& message) {
    if (MessageResponder) return MessageResponder(message);
    RequireUser("the message \"" + message.Text + "\"");
    // A copy gets the fallback caption, so the caller's message keeps its empty one.
    TDialogMessage shown = message;
    if (shown.Caption.empty()) shown.Caption = Title();
    TMessageBoxQt box(shown);
    // For an input query the box is never run and only lends its title and text. What the user
    // typed goes back through message.Value, which stays unchanged on Cancel.
    if (message.Source == msInputQuery) {
        bool ok = false;
        QString value =
            QInputDialog::getText(nullptr, box.windowTitle(), box.text(), QLineEdit::Normal,
                                  QString::fromStdString(message.Value), &ok);
        if (!ok) return mrCancel;
        message.Value = value.toStdString();
        return mrOk;
    }
    box.exec();
    return box.Result();
}

int RunDesktopProgram(int argc, char** argv, const char* name, const char* usage,
                      const std::function<int()>& run) {
    // Starts at 1, since argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
    }
    try {
        // Only EInvalidOperation becomes exit code 1 here; any other exception passes on to the
        // caller.
        return run();
    } catch (const base::EInvalidOperation& e) {
        std::fprintf(stderr, "%s: %s; start it on a display, or give its steps in TAVO_UI_SCRIPT\n",
                     name, e.Message().c_str());
        return 1;
    }
}

}  // namespace vcl
