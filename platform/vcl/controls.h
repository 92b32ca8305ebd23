#pragma once

// Controls: the visual components placed on forms. Behaviour lives here; every control is
// drawn by a Qt widget that the library creates and keeps out of sight of its users.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/dialogmessage.h"
#include "platform/vcl/graphics.h"

class QWidget;

namespace vcl {

class TWinControl;
class TControl;
class TPopupMenu;
class TCanvas;
struct TControlImpl;

// ---- Keys -----------------------------------------------------------------------------------

constexpr WORD VK_LBUTTON = 0x01;
constexpr WORD VK_RBUTTON = 0x02;
constexpr WORD VK_CANCEL = 0x03;
constexpr WORD VK_MBUTTON = 0x04;
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_CLEAR = 0x0C;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_SELECT = 0x29;
constexpr WORD VK_PRINT = 0x2A;
constexpr WORD VK_EXECUTE = 0x2B;
constexpr WORD VK_SNAPSHOT = 0x2C;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their own ASCII codes.
constexpr WORD VK_LWIN = 0x5B;
constexpr WORD VK_RWIN = 0x5C;
constexpr WORD VK_APPS = 0x5D;
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_NUMPAD1 = 0x61;
constexpr WORD VK_NUMPAD2 = 0x62;
constexpr WORD VK_NUMPAD3 = 0x63;
constexpr WORD VK_NUMPAD4 = 0x64;
constexpr WORD VK_NUMPAD5 = 0x65;
constexpr WORD VK_NUMPAD6 = 0x66;
constexpr WORD VK_NUMPAD7 = 0x67;
constexpr WORD VK_NUMPAD8 = 0x68;
constexpr WORD VK_NUMPAD9 = 0x69;
constexpr WORD VK_MULTIPLY = 0x6A;
constexpr WORD VK_ADD = 0x6B;
constexpr WORD VK_SEPARATOR = 0x6C;
constexpr WORD VK_SUBTRACT = 0x6D;
constexpr WORD VK_DECIMAL = 0x6E;
constexpr WORD VK_DIVIDE = 0x6F;
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_F3 = 0x72;
constexpr WORD VK_F4 = 0x73;
constexpr WORD VK_F5 = 0x74;
constexpr WORD VK_F6 = 0x75;
constexpr WORD VK_F7 = 0x76;
constexpr WORD VK_F8 = 0x77;
constexpr WORD VK_F9 = 0x78;
constexpr WORD VK_F10 = 0x79;
constexpr WORD VK_F11 = 0x7A;
constexpr WORD VK_F12 = 0x7B;
constexpr WORD VK_NUMLOCK = 0x90;
constexpr WORD VK_SCROLL = 0x91;
constexpr WORD VK_OEM_1 = 0xBA;       // ';:'
constexpr WORD VK_OEM_PLUS = 0xBB;    // '=+'
constexpr WORD VK_OEM_COMMA = 0xBC;   // ',<'
constexpr WORD VK_OEM_MINUS = 0xBD;   // '-_'
constexpr WORD VK_OEM_PERIOD = 0xBE;  // '.>'
constexpr WORD VK_OEM_2 = 0xBF;       // '/?'
constexpr WORD VK_OEM_3 = 0xC0;       // '`~'
constexpr WORD VK_OEM_4 = 0xDB;       // '[{'
constexpr WORD VK_OEM_5 = 0xDC;       // '\|'
constexpr WORD VK_OEM_6 = 0xDD;       // ']}'
constexpr WORD VK_OEM_7 = 0xDE;       // quote

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
// WheelDelta is 120 for one notch away from the user; a handler sets Handled to keep the
// control's own scrolling from happening.
using TMouseWheelEvent = std::function<void(TObject* sender, TShiftState shift, int wheelDelta,
                                            TPoint mousePos, bool& handled)>;

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

class TControl;
using TStartDragEvent = std::function<void(TObject* sender)>;
using TDragOverEvent = std::function<void(TObject* sender, TObject* source, int x, int y,
                                          TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
// Target is the control dropped on, or nullptr when the drag was cancelled or refused.
using TEndDragEvent = std::function<void(TObject* sender, TObject* target, int x, int y)>;

// The character a key gives, as the keyboard would type it: letters, digits, punctuation,
// space, Return (13), Escape (27) and Backspace (8); 0 for keys that type nothing.
char KeyToChar(WORD key, TShiftState shift);

// ---- Cursors --------------------------------------------------------------------------------

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// ---- Placement ------------------------------------------------------------------------------

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// ---- TControl -------------------------------------------------------------------------------

// ---- What a control asks of the rooms above it ----------------------------------------------

// A control's questions to the form it sits on. The controls know forms only through this:
// a form answers FormSite() with itself, every other control with nullptr.
class TFormSite {
public:
    // The control with the focus in the form, or nullptr.
    virtual TWinControl* SiteActiveControl() const = 0;
    // The control with the focus leaves the form (it is destroyed or taken out).
    virtual void SiteForgetActiveControl() = 0;
    virtual void SiteFocusControl(TWinControl* control) = 0;
    // The keyboard's path through the form: menu shortcuts, Alt+letter captions, dialog keys,
    // and the form itself when it previews keys.
    virtual bool SiteShortCut(WORD key, TShiftState shift) = 0;
    virtual bool SiteDialogChar(char ch) = 0;
    virtual bool SiteDialogKey(WORD key, TShiftState shift) = 0;
    virtual bool SiteKeyPreview() const = 0;
    // Return moves the focus on from a field (an entry window's habit).
    virtual bool SiteEnterMovesFocus() const { return false; }
    virtual TWinControl& SiteControl() = 0;
    // Drawing the form's own client area.
    virtual TCanvas& SiteCanvas() = 0;
    virtual void SitePaint() = 0;

protected:
    ~TFormSite() = default;
};

// A control's questions to its pop-up menu; TPopupMenu answers them.
class TControlMenu {
public:
    virtual bool MenuShortCut(WORD key, TShiftState shift) = 0;
    virtual bool MenuAutoPopup() const = 0;
    // Pops the menu up at a point of the screen for the control.
    virtual void MenuPopupFor(TControl& control, int x, int y) = 0;
    virtual TComponent& MenuComponent() = 0;

protected:
    ~TControlMenu() = default;
};

// What the controls ask of the application. The application fills it in when it is made;
// left empty (a program with controls and no application), input passes its exceptions on.
struct TControlsApplication {
    std::function<void(TObject* sender)> HandleException;
    std::function<void(int context)> HelpContext;
    std::function<void(const std::string& hint)> SetHint;
    // After the outermost input: modal forms whose result was set close.
    std::function<void()> AfterOutermostInput;
};
TControlsApplication& ControlsApplication();

// A component that the user sees. Caption and Text are one property, as in the class library.
class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }
    TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    void SetClientWidth(int v);
    void SetClientHeight(int v);
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to the form visible too.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& text) { SetText(text); }
    std::string Text() const { return GetText(); }
    void SetText(const std::string& text);

    TFont& Font() { return *font_; }
    const TFont& Font() const { return *font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool on);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    // Defined with the menus (menus.cpp), which know what a pop-up menu is.
    void SetPopupMenu(TPopupMenu* menu);
    TControlMenu* PopupMenuSite() const { return popupSite_; }
    // The form this control is, or nullptr: see TFormSite.
    virtual TFormSite* FormSite() const { return nullptr; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    // What a click does: fires OnClick; buttons and check boxes add their own behaviour.
    virtual void Click();
    void BringToFront();
    void SendToBack();
    void Invalidate();
    void Repaint();
    void Refresh() { Repaint(); }
    void Update();

    // The same input the window system delivers, for tests and for code that replays input.
    // Exceptions of the handlers go to Application->HandleException, as with real input.
    void SimulateMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void SimulateMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void SimulateMouseMove(TShiftState shift, int x, int y);
    void SimulateDblClick();
    void SimulateMouseWheel(int wheelDelta, TShiftState shift = {});

    // Dragging this control onto others. With dmAutomatic a left press starts a drag that
    // begins once the mouse has moved a few pixels; the control under the mouse is asked by
    // OnDragOver whether it takes the control, and a release over one that does fires its
    // OnDragDrop; OnEndDrag comes last either way.
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode mode) { dragMode_ = mode; }
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor cursor) { dragCursor_ = cursor; }
    void BeginDrag(bool immediate);
    void EndDrag(bool drop);
    bool Dragging() const;
    // The user drags this control over `target` to a point of its client area and lets go.
    void SimulateDragDrop(TControl& target, int x, int y);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnResize;
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

    // The widget that draws this control; for the painting code of the library.
    QWidget* Widget() const;
    TControlImpl& Impl() const { return *impl_; }

protected:
    // Subclasses create the widget that draws them and hand it over here.
    TControl(TComponent* owner, QWidget* widget);

    virtual std::string GetText() const { return text_; }
    // Stores the new text; the caller has already checked that it differs.
    virtual void SetTextValue(const std::string& text);
    virtual void TextChanged() {}
    virtual void Resize();
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void EnabledChanged() {}
    virtual void VisibleChanged();
    virtual void BoundsChanged();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void DblClick();
    // Returns whether the wheel was used (a handler's Handled); the default fires OnMouseWheel.
    virtual bool MouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    void Notification(TComponent* component, TOperation operation) override;
    // An access key (Alt and the character after '&' in a caption) offered to the form's
    // controls: the one it belongs to acts (a button clicks) and returns true.
    virtual bool DialogChar(char ch);
    // Whether `ch` is the access key of a caption ("保存(&S)" has S).
    static bool IsAccel(char ch, const std::string& caption);
    // Fires the handler if there is one; helper for the events without arguments.
    void Fire(const TNotifyEvent& event) {
        if (event) event(this);
    }

    // Changes the visibility without the control's own reaction to it.
    void SetVisibleFlag(bool visible) { visible_ = visible; }

    std::string text_;

private:
    friend class TWinControl;
    friend class ControlEventFilter;
    friend struct TControlImpl;
    void ParentFontChanged();
    void ParentColorChanged();
    void ApplyFont();
    void ApplyColor();

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    bool visible_ = true;
    bool enabled_ = true;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    std::string hint_;
    bool showHint_ = false;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
    TControlMenu* popupSite_ = nullptr;
    int helpContext_ = 0;
    TDragMode dragMode_ = dmManual;
    TCursor dragCursor_ = crDrag;
    std::unique_ptr<TControlImpl> impl_;
};

// A control without a window of its own in the class library (labels, shapes, images).
// It never takes the focus; OnPaint-style drawing goes through Canvas().
class TGraphicControl : public TControl {
public:
    TCanvas& Canvas();

protected:
    explicit TGraphicControl(TComponent* owner);
    TGraphicControl(TComponent* owner, QWidget* widget);
    ~TGraphicControl() override;
    // Draws the control; called while Canvas() draws on the control.
    virtual void Paint() {}

private:
    friend struct TControlImpl;
    std::unique_ptr<TCanvas> canvas_;
};

// ---- TWinControl ----------------------------------------------------------------------------

// A control that can hold other controls and take the focus.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;
    bool ContainsControl(const TControl* control) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // The child control at a point of the client area, or nullptr.
    TControl* ControlAtPos(TPoint p) const;

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on) { tabStop_ = on; }

    // Raises base::EInvalidOperation "Cannot focus a disabled or invisible window" when the
    // control cannot take the focus.
    virtual void SetFocus();
    bool Focused() const;
    virtual bool CanFocus() const;
    // The windowed controls below this one in tab order, depth first.
    std::vector<TWinControl*> GetTabOrderList() const;
    // The next (or previous) control after `current` in tab order that can take the focus.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                 bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    // A whole keystroke as the window system delivers it: menu shortcuts, the form's dialog
    // keys (Tab, arrows, Return for the default button, Escape for the cancel button), the
    // form's KeyPreview, OnKeyDown, the character with OnKeyPress, then OnKeyUp.
    void SimulateKeyDown(WORD key, TShiftState shift = {});
    // A typed character alone: KeyPreview, OnKeyPress, then the control's own handling.
    void SimulateKeyPress(char key);
    // Types UTF-8 text character by character. A Chinese character arrives as two
    // OnKeyPress calls with its GBK lead and trail bytes.
    void SimulateTyping(const std::string& text);

    void AlignControls();
    // Holds the aligning back while many controls are placed; EnableAlign aligns once.
    void DisableAlign() { ++alignDisabled_; }
    void EnableAlign();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // The widget that child controls' widgets go into.
    virtual QWidget* ClientWidget() const;

protected:
    TWinControl(TComponent* owner, QWidget* widget);

    friend class TCustomForm;
    friend class TControl;
    friend class ControlEventFilter;
    friend struct TControlImpl;
    friend struct KeyDispatch;
    friend TWinControl* FirstField(const TWinControl& container, const TWinControl* after);
    friend bool ReturnMovesOn(const TWinControl& control);
    virtual void DoEnter() { Fire(OnEnter); }
    virtual void DoExit() { Fire(OnExit); }
    // The control's own key handling; the defaults fire OnKeyDown, OnKeyPress and OnKeyUp.
    // A control that acts on keys does so first and then calls these.
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void KeyUp(WORD& key, TShiftState shift);
    // Whether the control handles the key itself instead of the form's dialog keys.
    virtual bool WantsKey(WORD key, TShiftState shift) const;
    // A dialog key (Return, Escape) offered to every control of the form; a button that
    // acts on it clicks and returns true. `focusOnButton` tells whether a button has focus.
    virtual bool DialogKey(WORD key, bool focusOnButton);
    // Clicks the first shown and enabled button that ends the form with `result`: a dialog's
    // Return or Escape that no Default or Cancel button took.
    virtual bool ClickResultButton(TModalResult result);
    bool DialogChar(char ch) override;
    // Whether the control is a push button (the Return key then presses it, not the default).
    virtual bool ActsAsButton() const { return false; }
    // The client area's rectangle that aligned controls share.
    virtual TRect AlignArea() const;
    // The widget delivered a user's focus to the control.
    void FocusedByWindowSystem();
    void BoundsChanged() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    // A control came, went or moved.
    virtual void ControlsChanged() {}
    // After aligning: the part of the client area that aligned controls left free.
    virtual void ControlsAligned(const TRect& rest) { (void)rest; }

private:
    bool tabStop_ = false;
    int alignDisabled_ = 0;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    int lastClientWidth_ = -1, lastClientHeight_ = -1;
};

// A windowed control that draws itself with Paint on its Canvas.
class TCustomControl : public TWinControl {
public:
    TCanvas& Canvas();

protected:
    explicit TCustomControl(TComponent* owner);
    TCustomControl(TComponent* owner, QWidget* widget);
    ~TCustomControl() override;
    virtual void Paint() {}

private:
    friend struct TControlImpl;
    std::unique_ptr<TCanvas> canvas_;
};

// The form that holds a control (the nearest form up the parent chain), or nullptr; forms.h
// gives it as a form (GetParentForm).
TFormSite* ParentFormSite(const TControl* control);

}  // namespace vcl
