#pragma once

// Forms: the windows of the program, normal, dialog, MDI frame and MDI child.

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

// What a form asks of the application and of its screen. Both fill in their part when they are
// made, before any form; left empty (forms and no application), a form is listed nowhere, is no
// program's main form and passes its exceptions on.
struct TFormsApplication {
    std::function<void(TObject* sender)> HandleException;
    std::function<TCustomForm*()> MainForm;
    std::function<void(TCustomForm* form)> ForgetMainForm;
    std::function<bool()> Terminated;
    std::function<void()> Terminate;
    // Answers a modal form in place of the user: true when it did.
    std::function<bool(TCustomForm& form)> ModalResponder;
    // The screen's part: the list of forms, the active one, the next active when one hides.
    std::function<void(TCustomForm* form)> FormMade;
    std::function<void(TCustomForm* form)> FormGone;
    std::function<void(TCustomForm* form)> FormHidden;
    std::function<TCustomForm*()> ActiveForm;
    std::function<void(TCustomForm* form)> SetActiveForm;
    std::function<void()> ActiveControlChanged;
};
TFormsApplication& FormsApplication();

// A window of the program: a normal form, a dialog, an MDI frame or an MDI child.
//
// Events come in the class library's order: OnCreate (once, at the end of construction; see
// DoCreate), then on showing OnShow and OnActivate; on Close OnCloseQuery, OnClose and, for
// caHide, OnHide and OnDeactivate; OnDestroy when the form is destroyed.
class TCustomForm : public TWinControl, public TFormSite {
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
    // An entry window's habit: Return in a field that no handler took moves the focus to the
    // next field, as Tab does, and never presses a button the form did not mark Default.
    bool EnterMovesFocus() const { return enterMovesFocus_; }
    void SetEnterMovesFocus(bool on) { enterMovesFocus_ = on; }
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // The control the focus is moving to while the OnExit handlers of the move run (a
    // dialog's exit checks keep quiet when it is the Cancel button); nullptr otherwise.
    TWinControl* FocusTarget() const { return focusTarget_; }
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
    // The picture an MDI frame tiles behind its children, from the top-left corner of its
    // client area; while it is empty the client area has the plain work-space colour.
    const TBitmap& ClientBackground() const { return clientBackground_; }
    // Tiles a copy of the graphic (nullptr or an empty graphic: the plain colour).
    void SetClientBackground(const TGraphic* graphic);
    // Tiles the picture of a file. A name that is empty, a file that is missing or holds no
    // picture leaves the plain colour and returns false; nothing is raised.
    bool LoadClientBackground(const std::string& fileName);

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
    TFormSite* FormSite() const override { return const_cast<TCustomForm*>(this); }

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
    friend void CloseFinishedModalForms();
    friend struct TControlImpl;
    friend struct FormAccess;
    // What the controls ask of their form (TFormSite).
    TWinControl* SiteActiveControl() const override { return activeControl_; }
    void SiteForgetActiveControl() override { activeControl_ = nullptr; }
    void SiteFocusControl(TWinControl* control) override { FocusControl(control); }
    bool SiteShortCut(WORD key, TShiftState shift) override { return IsShortCut(key, shift); }
    bool SiteDialogChar(char ch) override { return DialogChar(ch); }
    bool SiteDialogKey(WORD key, TShiftState shift) override {
        return HandleDialogKey(key, shift);
    }
    bool SiteKeyPreview() const override { return keyPreview_; }
    bool SiteEnterMovesFocus() const override { return enterMovesFocus_; }
    TWinControl& SiteControl() override { return *this; }
    TCanvas& SiteCanvas() override { return Canvas(); }
    void SitePaint() override { Paint(); }
    void ApplyWindowFlags();
    void ApplyFixedSize();
    void PlaceOnFirstShow();
    void BuildMenuBar();
    void ActivateMDIChild(TCustomForm* child);
    void RemoveMDIChild(TCustomForm* child);
    void ApplyClientBackground();
    void AttachToFrame();
    bool CloseModalIfDone();
    bool DialogResultKey(WORD key, bool focusOnButton);
    void FocusControl(TWinControl* control);
    void LayoutFrame();
    void UpdateWindowMenu();

    bool created_ = false;
    bool shownOnce_ = false;
    bool modal_ = false;
    bool modalDone_ = false;
    bool keyPreview_ = false;
    bool enterMovesFocus_ = false;
    bool releasing_ = false;
    bool destroyFired_ = false;
    bool menuPending_ = false;
    int focusGeneration_ = 0;
    bool exiting_ = false;  // the OnExit handlers of a focus move are running
    TWinControl* focusTarget_ = nullptr;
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
    TBitmap clientBackground_;
    std::unique_ptr<TCanvas> canvas_;
    std::vector<TCustomForm*> mdiChildren_;  // the active child first
    TCustomForm* mdiParent_ = nullptr;
    QWidget* client_ = nullptr;
    QWidget* menuBar_ = nullptr;
    QWidget* mdiArea_ = nullptr;
    QWidget* subWindow_ = nullptr;
    std::vector<TFormObserver*> observers_;
};

// The form that holds a control (the nearest form up the parent chain), or nullptr.
TCustomForm* GetParentForm(const TControl* control);

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

}  // namespace vcl
