#pragma once

// The application object, and the help requests as its responders see them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/customform.h"
#include "platform/vcl/dialogmessage.h"

namespace vcl {

// A request for help, as the help stub records it.
struct THelpRequest {
    std::string HelpFile;
    unsigned Command = 0;
    long Data = 0;  // the context number for a context request
    std::string Topic;
};

constexpr unsigned HELP_CONTEXT = 0x0001;
constexpr unsigned HELP_QUIT = 0x0002;
constexpr unsigned HELP_INDEX = 0x0003;
constexpr unsigned HELP_CONTENTS = 0x0003;
constexpr unsigned HELP_FINDER = 0x000B;
constexpr unsigned HELP_KEY = 0x0101;

// Exceptions that are no base::Exception arrive as one carrying their what() text.
using TExceptionEvent = std::function<void(TObject* sender, const base::Exception& e)>;

// The program: its forms, its message loop, its exceptions, its help, and the responders
// through which tests answer what would otherwise wait for the user.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // Creates a form owned by the application; the first one becomes MainForm.
    template <typename F>
    void CreateForm(F*& reference) {
        reference = new F(this);
        if (!mainForm_) mainForm_ = reference;
        reference->DoCreate();
    }
    // Shows the main form and runs the message loop until Terminate; then destroys the forms.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    void ProcessMessages();
    TCustomForm* MainForm() const { return mainForm_; }
    void SetMainForm(TCustomForm* form) { mainForm_ = form; }
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool on) { showMainForm_ = on; }

    // The program's file name without its extension until a title is set.
    std::string Title() const;
    void SetTitle(const std::string& title);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    // The running program's file with its folder.
    std::string ExeName() const;
    // Whether anyone can see the windows and answer them: false on the offscreen display.
    bool HasDisplay() const;

    // Shows an exception as the class library does (a message with the error sign), unless
    // OnException is set; EAbort is silent.
    void HandleException(TObject* sender);
    void ShowException(const base::Exception& e);

    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& file) { helpFile_ = file; }
    bool HelpContext(long context);
    bool HelpCommand(unsigned command, long data);
    bool HelpJump(const std::string& topic);
    // Every help request made, in order: no help viewer runs here.
    const std::vector<THelpRequest>& HelpRequests() const { return helpRequests_; }

    // The window system's message box; the answer is an ID value (IDOK, IDYES, ...).
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags = MB_OK);

    // Shows a message through the responder, or in a real box. Returns the modal result.
    TModalResult ShowDialogMessage(TDialogMessage& message);

    TExceptionEvent OnException;
    // Fires when Hint changes: the long part of the hint of the control under the mouse.
    TNotifyEvent OnHint;

    // Responders. Each is asked first; when unset the real window runs.
    // Runs while a form is modal; returns false to let the user answer instead.
    std::function<bool(TCustomForm& form)> ModalResponder;
    // Answers a message box with a modal result.
    std::function<TModalResult(TDialogMessage& message)> MessageResponder;
    // Answers a common dialog (open, save, font, print, folder...): sets what the user
    // would choose and returns whether the dialog was confirmed.
    std::function<bool(TCommonDialog& dialog)> DialogResponder;
    // Hears a beep (the MessageBeep type; 0xFFFFFFFF for Beep).
    std::function<void(unsigned type)> BeepResponder;

private:
    TCustomForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool showMainForm_ = true;
    bool handlingException_ = false;
    std::string title_;
    std::string hint_;
    std::string helpFile_;
    std::vector<THelpRequest> helpRequests_;
};

extern TApplication* const Application;

// A step of Initialize, run once the Qt application exists, in the order registered. A room
// above the application registers its own where it is defined (the user script reads the
// file of TAVO_UI_SCRIPT there), so that the application knows none of them. Returns true.
bool RegisterInitializeStep(std::function<void()> step);

// The main of a desktop program. "--help" among the arguments prints the usage on standard
// output and ends with 0 before anything else is made, so that it needs no display. Otherwise
// run gives the exit code; a window nobody can answer (the offscreen display without a script
// of steps) ends the program with 1 and a line naming it and the window on standard error.
int RunDesktopProgram(int argc, char** argv, const char* name, const char* usage,
                      const std::function<int()>& run);

}  // namespace vcl
