#pragma once

// Forms, the application object and the screen.

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/controls.h"

namespace vcl {

class TMainMenu;
class TMenuItem;
class TCommonDialog;

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TTileMode { tbHorizontal, tbVertical };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

class TCustomForm;

// A component that follows its form's life (the form-placement storage): told before the
// form's OnShow and before its OnDestroy.
class TFormObserver {
public:
    virtual void FormShowing(TCustomForm& form) = 0;
    virtual void FormDestroying(TCustomForm& form) = 0;

protected:
    ~TFormObserver() = default;
};
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

// A window of the program: a normal form, a dialog, an MDI frame or an MDI child.
//
// Events come in the class library's order: OnCreate (once, at the end of construction; see
// DoCreate), then on showing OnShow and OnActivate; on Close OnCloseQuery, OnClose and, for
// caHide, OnHide and OnDeactivate; OnDestroy when the form is destroyed.
class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;
    // Tells the form's observers and fires OnDestroy, once.
    void BeforeDestruction() override;

    // A name the owner already has becomes Name_1, Name_2, ..., as the class library names a
    // second instance of a form.
    void SetName(const std::string& name) override;

    // Fires OnCreate once. A form class calls it at the end of its constructor, after
    // building its components; Application->CreateForm and the first Show call it too.
    void DoCreate();

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    // bsDialog, bsSingle and bsToolWindow give a window of a fixed size: the user can neither
    // size nor maximize it (SetBounds still does).
    void SetBorderStyle(TFormBorderStyle style);
    bool FixedSize() const;
    void SetBounds(int left, int top, int width, int height) override;
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    // Set before the form is first shown, as the design does in its forms.
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    TModalResult ModalResult() const { return modalResult_; }
    // While the form is modal, a result other than mrNone closes it once the input that set
    // it has been handled (OnCloseQuery may keep it open, resetting the result).
    void SetModalResult(TModalResult result);
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    TIcon& Icon() { return icon_; }
    TCanvas& Canvas();
    bool Active() const;
    bool Modal() const { return modal_; }

    void SetVisible(bool visible) override;
    void Show();
    void Hide() { SetVisible(false); }
    // Runs the form until ModalResult is set and returns it. When Application has a modal
    // responder it runs in place of the user; without one the window system's loop runs.
    TModalResult ShowModal();
    void Close();
    // Whether the form may close: asks the MDI children first, then OnCloseQuery.
    bool CloseQuery();
    // Destroys the form once the present input has been handled.
    void Release();
    void BringToFront();
    void SetFocus() override;
    bool CanFocus() const override { return Visible() && Enabled(); }

    // The MDI frame's children, the active one first.
    int MDIChildCount() const;
    TCustomForm* MDIChildren(int index) const;
    TCustomForm* ActiveMDIChild() const;
    void Cascade();
    void Tile();
    void ArrangeIcons();
    void Next();
    void Previous();
    TTileMode TileMode() const { return tileMode_; }
    void SetTileMode(TTileMode mode) { tileMode_ = mode; }
    // The menu item under which the frame lists its children.
    TMenuItem* WindowMenu() const { return windowMenu_; }
    void SetWindowMenu(TMenuItem* item);
    // The child whose Name, or else whose Caption, is `nameOrCaption`, or nullptr.
    TCustomForm* FindMDIChild(const std::string& nameOrCaption) const;
    // The MDI frame of a child.
    TCustomForm* MDIParent() const;

    void AddObserver(TFormObserver* observer);
    void RemoveObserver(TFormObserver* observer);

    // Whether a key is the shortcut of a menu item of the form (or, for an MDI child, of its
    // frame); the item is clicked if so.
    bool IsShortCut(WORD key, TShiftState shift);
    // Tab and the arrows move the focus; Return and Escape press the default and the cancel
    // button. Returns whether the key was used.
    bool HandleDialogKey(WORD key, TShiftState shift);

    int ClientWidth() const override;
    int ClientHeight() const override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;

    QWidget* ClientWidget() const override;

protected:
    void SetTextValue(const std::string& text) override;
    TRect AlignArea() const override;
    void ControlsChanged() override;
    void ControlsAligned(const TRect& rest) override;
    void BoundsChanged() override;
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();

private:
    friend class TApplication;
    friend class TScreen;
    friend class TControl;
    friend class TWinControl;
    friend void AfterOutermostInput();
    friend struct TControlImpl;
    friend struct FormAccess;
    void ApplyWindowFlags();
    void ApplyFixedSize();
    void PlaceOnFirstShow();
    void BuildMenuBar();
    void ActivateMDIChild(TCustomForm* child);
    void RemoveMDIChild(TCustomForm* child);
    void AttachToFrame();
    bool CloseModalIfDone();
    void FocusControl(TWinControl* control);
    void LayoutFrame();
    void UpdateWindowMenu();

    bool created_ = false;
    bool shownOnce_ = false;
    bool modal_ = false;
    bool modalDone_ = false;
    bool keyPreview_ = false;
    bool releasing_ = false;
    bool destroyFired_ = false;
    bool menuPending_ = false;
    int focusGeneration_ = 0;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    TFormStyle formStyle_ = fsNormal;
    TTileMode tileMode_ = tbHorizontal;
    TWinControl* activeControl_ = nullptr;
    TModalResult modalResult_ = mrNone;
    TMainMenu* menu_ = nullptr;
    TMenuItem* windowMenu_ = nullptr;
    TIcon icon_;
    std::unique_ptr<TCanvas> canvas_;
    std::vector<TCustomForm*> mdiChildren_;  // the active child first
    TCustomForm* mdiParent_ = nullptr;
    QWidget* client_ = nullptr;
    QWidget* menuBar_ = nullptr;
    QWidget* mdiArea_ = nullptr;
    QWidget* subWindow_ = nullptr;
    std::vector<TFormObserver*> observers_;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

// A container whose client area scrolls over its controls.
class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* owner);
    QWidget* ClientWidget() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;

protected:
    void ControlsChanged() override;
    void BoundsChanged() override;

private:
    QWidget* content_;
};

// ---- Messages and dialogs as the responders see them ----------------------------------------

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
    friend class TCustomForm;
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

// The screen: the program's forms, the active one, the mouse cursor and the system fonts.
class TScreen : public TComponent {
public:
    TScreen();
    ~TScreen() override;

    // The top-level forms, the most recently active first.
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int index) const;
    TCustomForm* ActiveForm() const { return activeForm_; }
    TWinControl* ActiveControl() const;
    // The form among the program's forms (MDI children included) with that Name, or with
    // that Caption; nullptr when there is none.
    TCustomForm* FindForm(const std::string& nameOrCaption) const;

    TCursor Cursor() const { return cursor_; }
    // Anything but crDefault shows that cursor over every window of the program.
    void SetCursor(TCursor cursor);
    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return ScreenPixelsPerInch; }
    // The font families installed.
    std::vector<std::string> Fonts() const;
    TFont& IconFont();
    TFont& MenuFont();
    TFont& HintFont();

    TNotifyEvent OnActiveFormChange;
    TNotifyEvent OnActiveControlChange;

private:
    friend class TCustomForm;
    friend void AfterOutermostInput();
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);
    void SetActiveForm(TCustomForm* form);

    std::vector<TCustomForm*> forms_;
    std::vector<TCustomForm*> allForms_;
    TCustomForm* activeForm_ = nullptr;
    TCursor cursor_ = crDefault;
    std::unique_ptr<TFont> iconFont_, menuFont_, hintFont_;
};

extern TScreen* const Screen;

// Grabs what a form or control shows to a PNG file; raises base::EInOutError when the file
// cannot be written.
void GrabToPng(TControl& control, const std::string& fileName);

}  // namespace vcl
