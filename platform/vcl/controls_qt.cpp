/*
 * Turns Qt events into VCL-style control handlers and sends what the handlers let through on to
 * the Qt widgets. ControlEventFilter receives the events of watched widgets and hands keys, text
 * and mouse input to TControlImpl, which works through KeyDispatch for the keyboard. The Simulate
 * methods enter the same KeyDispatch steps without a window-system event. Handlers run inside
 * RunInput, whose shared depth counter decides who catches exceptions, while a second counter,
 * delivering, keeps the filter from handling events the library itself sends. Dragging keeps its
 * state in one shared DragInProgress, and painting lends a QPainter to the control's canvas for
 * one paint event.
 */
#include "platform/vcl/controls_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTranslator>
#include <QWheelEvent>
#include <unordered_map>

#include "platform/base/gbk.h"
#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/firstfield.h"

namespace vcl {

namespace {
// Number of RunInput calls now on the stack, unless SuspendInput has set it aside. Zero means that
// the next input is an outermost one.
int inputDepth = 0;
// Set while the library hands an event to a widget itself: no filter looks at it then.
int delivering = 0;
}  // namespace

// The platform name is only known once the application object exists, so that is ensured first.
bool OffscreenDisplay() {
    EnsureQtApplication();
    return QGuiApplication::platformName() == "offscreen";
}

// Throws at once where a question could never be answered, so it must be called before waiting for
// the user. The argument lands in the middle of the sentence and should read as a noun phrase.
void RequireUser(const std::string& what) {
    if (OffscreenDisplay())
        throw base::EInvalidOperation("No user can answer " + what + " on the offscreen display");
}

bool InsideInput() {
    return inputDepth > 0;
}

// Sets the depth to zero and returns the old one. Until ResumeInput gets that value back, input
// counts as outermost again, with its own exception handling and its own AfterOutermostInput call.
// The two calls must be paired, or the depth no longer matches the RunInput calls on the stack.
int SuspendInput() {
    int depth = inputDepth;
    inputDepth = 0;
    return depth;
}

void ResumeInput(int depth) {
    inputDepth = depth;
}

// Finds the control that belongs to a widget. The keys are bare addresses, so an entry has to go
// when its widget or control dies; otherwise ControlAt could return a dangling control. Being a
// local static, the map is built on first use.
std::unordered_map<const QWidget*, TControl*>& WidgetControls() {
    static std::unordered_map<const QWidget*, TControl*> map;
    return map;
}

// Climbs from the topmost widget under the point to the nearest ancestor that is registered,
// because a control's widget may contain inner widgets without an entry of their own. Returns null
// when no widget of this application is there or none in the chain is registered.
TControl* ControlAt(QPoint global) {
    for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
        auto it = WidgetControls().find(w);
        if (it != WidgetControls().end()) return it->second;
    }
    return nullptr;
}

DragInProgress& Drag() {
    static DragInProgress drag;
    return drag;
}

// Pushes an override cursor before OnStartDrag runs. DragTo later only replaces that cursor, which
// Qt ignores when none has been pushed, and the push needs one matching restore when the drag
// ends.
void StartDrag(TControl& source) {
    Drag().started = true;
    QApplication::setOverrideCursor(QCursor(ToQtCursor(crNoDrop)));
    if (source.OnStartDrag) source.OnStartDrag(&source);
}

void AfterOutermostInput() {
    if (ControlsApplication().AfterOutermostInput) ControlsApplication().AfterOutermostInput();
}

// Runs one piece of input. A nested call runs plainly, so its exception travels up and abandons
// the outer input too; only the outermost call gives it to HandleException. AfterOutermostInput
// follows both success and a handled exception, but not an exception that is rethrown because no
// handler is set.
void RunInput(TObject* sender, const std::function<void()>& input) {
    if (inputDepth > 0) {
        input();
        return;
    }
    ++inputDepth;
    try {
        input();
    } catch (...) {
        // The depth drops before the handler runs, so input that arrives while the handler is
        // working counts as outermost and not as nested.
        --inputDepth;
        if (!ControlsApplication().HandleException) throw;
        ControlsApplication().HandleException(sender);
        AfterOutermostInput();
        return;
    }
    --inputDepth;
    AfterOutermostInput();
}

// Gives the character a key types on a US layout, or 0 when it types none. Key 'A' gives 'a', with
// Shift 'A' and with Ctrl the control code 1. Alt suppresses the character altogether, and Ctrl
// does so for everything but letters.
char KeyToChar(WORD key, TShiftState shift) {
    bool shifted = shift.Contains(ssShift);
    if (shift.Contains(ssAlt)) return 0;
    if (key >= 'A' && key <= 'Z') {
        if (shift.Contains(ssCtrl)) return static_cast<char>(key - 'A' + 1);
        return static_cast<char>(shifted ? key : key - 'A' + 'a');
    }
    if (shift.Contains(ssCtrl)) return 0;
    if (key >= '0' && key <= '9') {
        // Indexed by digit: Shift with '2' picks the third entry, '@'.
        static const char upper[] = ")!@#$%^&*(";
        return shifted ? upper[key - '0'] : static_cast<char>(key);
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<char>('0' + key - VK_NUMPAD0);
    switch (key) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_ESCAPE:
            return 27;
        case VK_BACK:
            return 8;
        case VK_MULTIPLY:
            return '*';
        case VK_ADD:
            return '+';
        case VK_SUBTRACT:
            return '-';
        case VK_DECIMAL:
            return '.';
        case VK_DIVIDE:
            return '/';
        case VK_OEM_1:
            return shifted ? ':' : ';';
        case VK_OEM_PLUS:
            return shifted ? '+' : '=';
        case VK_OEM_COMMA:
            return shifted ? '<' : ',';
        case VK_OEM_MINUS:
            return shifted ? '_' : '-';
        case VK_OEM_PERIOD:
            return shifted ? '>' : '.';
        case VK_OEM_2:
            return shifted ? '?' : '/';
        case VK_OEM_3:
            return shifted ? '~' : '`';
        case VK_OEM_4:
            return shifted ? '{' : '[';
        case VK_OEM_5:
            return shifted ? '|' : '\\';
        case VK_OEM_6:
            return shifted ? '}' : ']';
        case VK_OEM_7:
            return shifted ? '"' : '\'';
        default:
            return 0;
    }
}

namespace {

struct KeyPair {
    WORD vk;
    int qt;
};

// Read in both directions, by VkFromQt and QtFromVk, and the first match wins. Keys that depend on
// the keypad flag, and the ranges of letters, digits and function keys, are computed in those
// functions instead.
const KeyPair keyTable[] = {
    {VK_BACK, Qt::Key_Backspace},    {VK_TAB, Qt::Key_Tab},
    {VK_RETURN, Qt::Key_Return},     {VK_SHIFT, Qt::Key_Shift},
    {VK_CONTROL, Qt::Key_Control},   {VK_MENU, Qt::Key_Alt},
    {VK_PAUSE, Qt::Key_Pause},       {VK_CAPITAL, Qt::Key_CapsLock},
    {VK_ESCAPE, Qt::Key_Escape},     {VK_SPACE, Qt::Key_Space},
    {VK_PRIOR, Qt::Key_PageUp},      {VK_NEXT, Qt::Key_PageDown},
    {VK_END, Qt::Key_End},           {VK_HOME, Qt::Key_Home},
    {VK_LEFT, Qt::Key_Left},         {VK_UP, Qt::Key_Up},
    {VK_RIGHT, Qt::Key_Right},       {VK_DOWN, Qt::Key_Down},
    {VK_INSERT, Qt::Key_Insert},     {VK_DELETE, Qt::Key_Delete},
    {VK_HELP, Qt::Key_Help},         {VK_NUMLOCK, Qt::Key_NumLock},
    {VK_SCROLL, Qt::Key_ScrollLock}, {VK_APPS, Qt::Key_Menu},
    {VK_MULTIPLY, Qt::Key_Asterisk}, {VK_ADD, Qt::Key_Plus},
    {VK_OEM_1, Qt::Key_Semicolon},   {VK_OEM_PLUS, Qt::Key_Equal},
    {VK_OEM_COMMA, Qt::Key_Comma},   {VK_OEM_MINUS, Qt::Key_Minus},
    {VK_OEM_PERIOD, Qt::Key_Period}, {VK_OEM_2, Qt::Key_Slash},
    {VK_OEM_3, Qt::Key_QuoteLeft},   {VK_OEM_4, Qt::Key_BracketLeft},
    {VK_OEM_5, Qt::Key_Backslash},   {VK_OEM_6, Qt::Key_BracketRight},
    {VK_OEM_7, Qt::Key_Apostrophe},
};

// Returns the virtual key for a Qt key, or 0 when there is none. The keypad tests must precede the
// general ones: Key_5 with the keypad flag becomes VK_NUMPAD5, while without it the next range
// test returns plain '5'.
WORD VkFromQt(int qtKey, bool keypad) {
    if (qtKey == Qt::Key_Enter) return VK_RETURN;
    if (qtKey == Qt::Key_Backtab) return VK_TAB;
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<WORD>(VK_NUMPAD0 + qtKey - Qt::Key_0);
    if (keypad && qtKey == Qt::Key_Minus) return VK_SUBTRACT;
    if (keypad && qtKey == Qt::Key_Period) return VK_DECIMAL;
    if (keypad && qtKey == Qt::Key_Slash) return VK_DIVIDE;
    // Qt's codes for digits and capital letters equal the virtual key codes, so the value passes
    // through unchanged.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<WORD>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return static_cast<WORD>(VK_F1 + qtKey - Qt::Key_F1);
    for (const auto& pair : keyTable)
        if (pair.qt == qtKey) return pair.vk;
    // Shifted punctuation arrives as the character it types.
    static const char shifted[] = ")!@#$%^&*(";
    // The position in the string is the digit: '@' stands at index 2 and so yields the key '2'.
    for (int i = 0; i < 10; ++i)
        if (qtKey == shifted[i]) return static_cast<WORD>('0' + i);
    switch (qtKey) {
        case Qt::Key_Colon:
            return VK_OEM_1;
        case Qt::Key_Less:
            return VK_OEM_COMMA;
        case Qt::Key_Underscore:
            return VK_OEM_MINUS;
        case Qt::Key_Greater:
            return VK_OEM_PERIOD;
        case Qt::Key_Question:
            return VK_OEM_2;
        case Qt::Key_AsciiTilde:
            return VK_OEM_3;
        case Qt::Key_BraceLeft:
            return VK_OEM_4;
        case Qt::Key_Bar:
            return VK_OEM_5;
        case Qt::Key_BraceRight:
            return VK_OEM_6;
        case Qt::Key_QuoteDbl:
            return VK_OEM_7;
        default:
            return 0;
    }
}

// The way back from VkFromQt, without the keypad flag: VK_NUMPAD5 and '5' both give Key_5. An
// unknown key gives 0, which callers put in the event as it is.
int QtFromVk(WORD vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + (vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
    if (vk == VK_SUBTRACT) return Qt::Key_Minus;
    if (vk == VK_DECIMAL) return Qt::Key_Period;
    if (vk == VK_DIVIDE) return Qt::Key_Slash;
    for (const auto& pair : keyTable)
        if (pair.vk == vk) return pair.qt;
    return 0;
}

// Mouse callers pass the buttons held down as well; key callers leave them out, so a key's shift
// state has no button in it.
TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = {}) {
    TShiftState s;
    if (mods & Qt::ShiftModifier) s.Include(ssShift);
    if (mods & Qt::ControlModifier) s.Include(ssCtrl);
    if (mods & Qt::AltModifier) s.Include(ssAlt);
    if (buttons & Qt::LeftButton) s.Include(ssLeft);
    if (buttons & Qt::RightButton) s.Include(ssRight);
    if (buttons & Qt::MiddleButton) s.Include(ssMiddle);
    return s;
}

Qt::KeyboardModifiers QtModifiers(TShiftState s) {
    Qt::KeyboardModifiers m;
    if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
    if (s.Contains(ssAlt)) m |= Qt::AltModifier;
    return m;
}

// Keys the form may take for navigation or its default actions before the control sees them.
// KeyDispatch::KeyDown first asks the control through WantsKey, so a control can keep such a key
// for itself.
bool IsDialogKeyCode(WORD key) {
    switch (key) {
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_CANCEL:
        case VK_EXECUTE:
            return true;
        default:
            return false;
    }
}

// The cast through unsigned char stops sign extension: byte 0xE9 becomes U+00E9 and not U+FFE9
// where char is signed.
QString CharText(char ch) {
    return QString(QChar(static_cast<ushort>(static_cast<unsigned char>(ch))));
}

}  // namespace

// The keyboard's path through a form, the class library's way.
struct KeyDispatch {
    // Menu shortcuts, dialog keys, KeyPreview and OnKeyDown. Returns true when a shortcut
    // or a dialog key took the key (no character follows); Key becomes 0 when a handler
    // swallowed it.
    static bool KeyDown(TWinControl& control, WORD& key, TShiftState shift) {
        // Popup menus are asked from the control outwards, so the innermost menu that knows the
        // shortcut wins, and all of them come before the form's own shortcuts.
        for (TControl* c = &control; c; c = c->Parent())
            if (c->PopupMenuSite() && c->PopupMenuSite()->MenuShortCut(key, shift)) return true;
        TFormSite* form = ParentFormSite(&control);
        if (form && form->SiteShortCut(key, shift)) return true;
        // Alt with a letter or digit is offered to the form as a mnemonic. With Ctrl held as well
        // the key goes on as an ordinary one.
        if (form && shift.Contains(ssAlt) && !shift.Contains(ssCtrl) &&
            ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) &&
            form->SiteDialogChar(static_cast<char>(key)))
            return true;
        if (form && IsDialogKeyCode(key) && !control.WantsKey(key, shift) &&
            form->SiteDialogKey(key, shift))
            return true;
        // When the control is the form itself the preview is skipped, since the form would
        // otherwise handle the same key twice. KeyPress and KeyUp follow the same rule.
        if (form && form != control.FormSite() && form->SiteKeyPreview()) {
            form->SiteControl().KeyDown(key, shift);
            if (key == 0) return false;
        }
        control.KeyDown(key, shift);
        // Checked after the handlers on purpose: one that set the key to 0 also cancels the help
        // call. The search climbs from the control and stops at the first nonzero help context,
        // whether or not a help callback is set.
        if (key == VK_F1 && shift.Empty()) {
            for (TControl* c = &control; c; c = c->Parent())
                if (c->HelpContext() != 0) {
                    if (ControlsApplication().HelpContext)
                        ControlsApplication().HelpContext(c->HelpContext());
                    break;
                }
        }
        return false;
    }

    // KeyPreview and OnKeyPress; the character may be changed or set to 0.
    static void KeyPress(TWinControl& control, char& ch) {
        TFormSite* form = ParentFormSite(&control);
        if (form && form != control.FormSite() && form->SiteKeyPreview()) {
            form->SiteControl().KeyPress(ch);
            if (ch == 0) return;
        }
        control.KeyPress(ch);
        // Comes after the handlers, so OnKeyPress sees the Return first and may drop or replace
        // it. Clearing the character tells the caller not to deliver it to the widget that is
        // losing the focus.
        if (ch == '\r' && form && form->SiteEnterMovesFocus() && ReturnMovesOn(control)) {
            form->SiteControl().SelectNext(&control, true, true);
            ch = 0;
        }
    }

    // Only the preview and OnKeyUp take part in a release; shortcuts and dialog keys act on the
    // way down.
    static void KeyUp(TWinControl& control, WORD& key, TShiftState shift) {
        TFormSite* form = ParentFormSite(&control);
        if (form && form != control.FormSite() && form->SiteKeyPreview()) {
            form->SiteControl().KeyUp(key, shift);
            if (key == 0) return;
        }
        control.KeyUp(key, shift);
    }

    // A character that passed the handlers, delivered to the widget as typed text.
    static void DeliverChar(TWinControl& control, char ch) {
        int qtKey = 0;
        QString text = CharText(ch);
        if (ch == 8)
            qtKey = Qt::Key_Backspace;
        else if (ch == '\r')
            qtKey = Qt::Key_Return;
        else if (ch == 27)
            qtKey = Qt::Key_Escape;
        else if (static_cast<unsigned char>(ch) < 32)
            return;
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        TControlImpl::Deliver(control, &event);
    }

    // A widget that accepts input methods receives the text as a committed string; any other gets
    // a key press that carries only text.
    static void DeliverText(TWinControl& control, const QString& text) {
        QWidget* target = TControlImpl::KeyTarget(control);
        if (!target || !target->testAttribute(Qt::WA_InputMethodEnabled)) {
            QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, text);
            TControlImpl::Deliver(control, &event);
            return;
        }
        QInputMethodEvent event;
        event.setCommitString(text);
        TControlImpl::Deliver(control, &event);
    }

    // One non-ASCII character typed: its GBK bytes go through OnKeyPress one by one. The
    // character is inserted when both bytes pass; a handler that changes them inserts the
    // character they then make. Returns whether the text went through unchanged.
    static bool TypeWideChar(TWinControl& control, const std::string& utf8, bool deliver) {
        std::string gbk;
        try {
            // Text that GBK cannot hold has no bytes to show the handlers, so it skips OnKeyPress
            // and counts as unchanged.
            gbk = base::Utf8ToGbk(utf8);
        } catch (const base::EConvertError&) {
            if (deliver) DeliverText(control, QString::fromStdString(utf8));
            return true;
        }
        std::string typed;
        // 中, for example, calls OnKeyPress with 0xD6 and then 0xD0. If the first call sets 0, the
        // second byte is never offered and nothing is inserted.
        for (char byte : gbk) {
            char ch = byte;
            KeyPress(control, ch);
            if (ch == 0) return false;
            typed += ch;
        }
        if (typed == gbk) {
            if (deliver) DeliverText(control, QString::fromStdString(utf8));
            return true;
        }
        try {
            // Delivered even when deliver is false, because the false result makes the caller hold
            // back the original text. Bytes that no longer form a valid character insert nothing.
            DeliverText(control, QString::fromStdString(base::GbkToUtf8(typed)));
        } catch (const base::EConvertError&) {
        }
        return false;
    }

    // A typed text from the window system or a test. Returns whether every character went
    // through unchanged and was delivered (or, with deliver false, may be left to Qt).
    static bool TypeText(TWinControl& control, const std::string& utf8, bool deliver) {
        bool unchanged = true;
        std::string pendingAscii;
        std::size_t i = 0;
        while (i < utf8.size()) {
            // The text is cut into whole UTF-8 characters, so the handlers never meet part of a
            // sequence. ASCII takes the direct way, and the rest goes through TypeWideChar.
            std::size_t len = base::Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
            std::string one = utf8.substr(i, len);
            i += len;
            if (one.size() == 1 && static_cast<unsigned char>(one[0]) < 0x80) {
                char ch = one[0];
                char before = ch;
                KeyPress(control, ch);
                if (ch == 0) {
                    unchanged = false;
                    continue;
                }
                if (ch != before) unchanged = false;
                // A replaced character has to be sent from here even with deliver false: if a
                // handler turns 'a' into 'A', the result is false, the caller stops the original
                // event, and only this call inserts the 'A'.
                if (deliver || ch != before) DeliverChar(control, ch);
            } else if (!TypeWideChar(control, one, deliver)) {
                unchanged = false;
            }
        }
        return unchanged;
    }
};

// Plays a whole keystroke: key down, character, delivery, key up. It ends early when a shortcut or
// dialog key takes the key, and then no key up follows. An exception from a handler likewise skips
// the steps that remain.
void TWinControl::SimulateKeyDown(WORD key, TShiftState shift) {
    RunInput(this, [&] {
        WORD k = key;
        if (KeyDispatch::KeyDown(*this, k, shift)) return;
        bool swallowed = k == 0;
        // Uses the original key and not k: a handler that zeroed the key in OnKeyDown stops the
        // key itself, but its character still goes through OnKeyPress.
        char ch = KeyToChar(key, shift);
        if (ch != 0) {
            char typed = ch;
            KeyDispatch::KeyPress(*this, typed);
            if (typed != 0) {
                // An untouched character travels with its full key event, so Shift+A arrives as
                // Key_A with the Shift modifier and the text "A". If the key was swallowed or the
                // character replaced, only the character is delivered.
                if (typed == ch && !swallowed) {
                    QKeyEvent event(
                        QEvent::KeyPress, QtFromVk(key), QtModifiers(shift),
                        static_cast<unsigned char>(ch) >= 32 ? CharText(ch) : QString());
                    TControlImpl::Deliver(*this, &event);
                } else {
                    KeyDispatch::DeliverChar(*this, typed);
                }
            }
        } else if (!swallowed) {
            QKeyEvent event(QEvent::KeyPress, QtFromVk(key), QtModifiers(shift));
            TControlImpl::Deliver(*this, &event);
        }
        // A fresh copy, since the handlers above may have changed k.
        WORD up = key;
        KeyDispatch::KeyUp(*this, up, shift);
    });
}

// Only the character stage: neither OnKeyDown nor OnKeyUp runs.
void TWinControl::SimulateKeyPress(char key) {
    RunInput(this, [&] {
        char ch = key;
        KeyDispatch::KeyPress(*this, ch);
        if (ch != 0) KeyDispatch::DeliverChar(*this, ch);
    });
}

// ASCII letters and digits are played as full keystrokes: "aB" sends key 'A' without Shift, then
// key 'B' with it. Other characters pass through OnKeyPress only. Each character is a separate
// RunInput, so a handled exception on one does not stop the next.
void TWinControl::SimulateTyping(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = base::Utf8SequenceLength(static_cast<unsigned char>(text[i]));
        std::string one = text.substr(i, len);
        i += len;
        unsigned char c = static_cast<unsigned char>(one[0]);
        if (one.size() == 1 && std::isalnum(c)) {
            bool upper = std::isupper(c);
            SimulateKeyDown(static_cast<WORD>(std::toupper(c)),
                            upper ? TShiftState{ssShift} : TShiftState{});
        } else {
            RunInput(this, [&] { KeyDispatch::TypeText(*this, one, true); });
        }
    }
}

// Runs the handlers for a real key event and returns true when the widget must not get that event.
// On false the filter passes the original on, so whatever has been delivered here has to be
// matched by true, or the text would appear twice.
bool TControlImpl::KeyInput(TWinControl& control, QKeyEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        // Qt sends a release between the repeats of a held key; these are not reported, so OnKeyUp
        // comes once, at the real release.
        if (event->isAutoRepeat()) return false;
        WORD key = VkFromQt(event->key(), event->modifiers() & Qt::KeypadModifier);
        if (key == 0) return false;
        bool swallowed = false;
        RunInput(&control, [&] {
            KeyDispatch::KeyUp(control, key, ShiftFromQt(event->modifiers()));
            swallowed = key == 0;
        });
        return swallowed;
    }
    WORD key = VkFromQt(event->key(), event->modifiers() & Qt::KeypadModifier);
    TShiftState shift = ShiftFromQt(event->modifiers());
    std::string text = event->text().toStdString();
    // A key without a virtual code still goes on if it carries text; it then skips the key-down
    // stage.
    if (key == 0 && text.empty()) return false;
    bool eat = false;
    RunInput(&control, [&] {
        WORD k = key;
        if (key != 0 && KeyDispatch::KeyDown(control, k, shift)) {
            eat = true;
            return;
        }
        bool swallowed = key != 0 && k == 0;
        // Control characters and DEL are not typed text. Return, Escape, Backspace and Ctrl with a
        // letter get their character from KeyToChar instead, while Delete has none and counts as a
        // bare key.
        bool printable =
            !text.empty() && static_cast<unsigned char>(text[0]) >= 32 && text[0] != 127;
        char ch = printable ? 0 : KeyToChar(key, shift);
        if (printable) {
            bool unchanged = KeyDispatch::TypeText(control, text, false);
            eat = swallowed || !unchanged;
            // The event is being stopped because the key was swallowed, yet its text passed
            // OnKeyPress, so the text is inserted separately.
            if (swallowed && unchanged) KeyDispatch::DeliverText(control, event->text());
        } else if (ch != 0) {
            char typed = ch;
            KeyDispatch::KeyPress(control, typed);
            eat = swallowed || typed != ch;
            if (typed != 0 && eat) KeyDispatch::DeliverChar(control, typed);
        } else {
            eat = swallowed;
        }
    });
    return eat;
}

// Text committed by an input method has no key, so only OnKeyPress is involved. True means the
// original commit must be stopped.
bool TControlImpl::TextInput(TWinControl& control, const QString& text) {
    bool unchanged = true;
    RunInput(&control,
             [&] { unchanged = KeyDispatch::TypeText(control, text.toStdString(), false); });
    return !unchanged;
}

// In an editable combo box the inner line edit does the typing, so keys go there. Null while the
// control has no widget.
QWidget* TControlImpl::KeyTarget(TControl& control) {
    QWidget* w = control.Widget();
    if (!w) return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        return combo->lineEdit();
    return w;
}

// Sends the event synchronously, with the counter raised so that the filter ignores it and the
// handlers do not run again. The event stays with the caller and may live on the stack.
void TControlImpl::Deliver(TControl& control, QEvent* event) {
    QWidget* target = KeyTarget(control);
    if (!target) return;
    ++delivering;
    QCoreApplication::sendEvent(target, event);
    --delivering;
}

// ---- The event filter -----------------------------------------------------------------------

bool ControlEventFilter::eventFilter(QObject* watched, QEvent* event) {
    TControl& control = *control_;
    TControlImpl& impl = control.Impl();
    // Events the library is sending itself have already been through the handlers and go straight
    // to the widget.
    if (impl.Delivering || delivering > 0) return false;
    // Input that the library lets through goes to the widget from here, and the event ends
    // here: Qt would otherwise offer an event the widget ignores to its parents, whose
    // controls must not handle it a second time.
    auto passOn = [&] {
        ++delivering;
        QCoreApplication::sendEvent(watched, event);
        --delivering;
        return true;
    };
    // Null for controls without keyboard handling; their key events go on to the widget with no
    // handler called.
    auto* win = dynamic_cast<TWinControl*>(&control);
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (win && TControlImpl::KeyInput(*win, static_cast<QKeyEvent*>(event))) return true;
            return passOn();
        case QEvent::InputMethod: {
            auto* im = static_cast<QInputMethodEvent*>(event);
            if (win && !im->commitString().isEmpty() &&
                TControlImpl::TextInput(*win, im->commitString()))
                return true;
            return passOn();
        }
        case QEvent::FocusIn:
            if (win) RunInput(win, [&] { win->FocusedByWindowSystem(); });
            return false;
        case QEvent::Enter:
        case QEvent::Leave:
            // The filter may also watch inner widgets; only entering or leaving the control's own
            // widget changes the hint.
            if (watched == control.Widget()) {
                // The status line shows the long part of the hint, after '|'.
                const std::string& hint = control.Hint();
                auto bar = hint.find('|');
                // "Save|Saves the file" shows "Saves the file", and a hint without a bar is shown
                // whole. Leaving the widget sends an empty text.
                std::string text = bar == std::string::npos ? hint : hint.substr(bar + 1);
                if (ControlsApplication().SetHint)
                    RunInput(&control, [&] {
                        ControlsApplication().SetHint(event->type() == QEvent::Enter ? text
                                                                                     : std::string());
                    });
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            TControlImpl::MouseInput(control, event);
            return passOn();
        case QEvent::Wheel: {
            auto* we = static_cast<QWheelEvent*>(event);
            QPoint p = we->position().toPoint();
            bool handled = false;
            RunInput(&control, [&] {
                handled = control.MouseWheel(ShiftFromQt(we->modifiers(), we->buttons()),
                                             we->angleDelta().y(), Point(p.x(), p.y()));
            });
            // The widget gets the wheel event only if the control did not handle it; either way
            // the event ends here.
            return handled || passOn();
        }
        case QEvent::ContextMenu:
            if (control.PopupMenuSite() && control.PopupMenuSite()->MenuAutoPopup()) {
                QPoint p = static_cast<QWidget*>(watched)->mapToGlobal(QPoint(0, 0));
                auto* ce = static_cast<QContextMenuEvent*>(event);
                RunInput(&control, [&] {
                    control.PopupMenuSite()->MenuPopupFor(control, ce->globalPos().x(),
                                                          ce->globalPos().y());
                });
                (void)p;
                return true;
            }
            // With no automatic menu on this control, Qt carries on and may offer the event to the
            // parent widget, whose control can then show its own menu.
            return false;
        case QEvent::Resize:
            if (watched == control.Widget()) {
                QSize size = static_cast<QWidget*>(watched)->size();
                TControlImpl::Resized(control, size.width(), size.height());
            }
            return false;
        default:
            return false;
    }
}

bool TControlImpl::MouseInput(TControl& control, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    QWidget* w = control.Widget();
    // Goes through global coordinates because the event may come from an inner widget, while
    // handlers expect positions relative to the control's own widget.
    QPoint p = w ? w->mapFromGlobal(me->globalPosition().toPoint()) : QPoint();
    TShiftState shift = ShiftFromQt(me->modifiers(), me->buttons());
    TMouseButton button = me->button() == Qt::RightButton    ? mbRight
                          : me->button() == Qt::MiddleButton ? mbMiddle
                                                             : mbLeft;
    // Qt buttons turn a press and release into a click themselves, so none is produced here for
    // them.
    bool widgetClicks = qobject_cast<QAbstractButton*>(w) != nullptr;
    TControlImpl& impl = control.Impl();
    RunInput(&control, [&] {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (button == mbLeft) impl.Pressed = true;
                control.MouseDown(button, shift, p.x(), p.y());
                if (button == mbLeft && control.DragMode() == dmAutomatic) {
                    control.BeginDrag(false);
                    // The press position is the origin from which the move branch measures whether
                    // the mouse has gone far enough to be a drag.
                    Drag().start = me->globalPosition().toPoint();
                }
                break;
            case QEvent::MouseButtonRelease: {
                // When this control is the drag source the release goes to EndDrag, told whether
                // the drag really started, and takes the place of MouseUp and Click.
                if (Drag().source == &control) {
                    impl.Pressed = false;
                    control.EndDrag(Drag().started);
                    break;
                }
                // Qt sends the release to the pressed widget even when the mouse has left it,
                // hence the test that the point is still inside. Pressed must also be set: a
                // double click does not set it, so its second release raises no further Click.
                bool click =
                    impl.Pressed && button == mbLeft && !widgetClicks && w && w->rect().contains(p);
                impl.Pressed = false;
                control.MouseUp(button, shift, p.x(), p.y());
                // Enabled is read after MouseUp, whose handler may have disabled the control.
                if (click && control.Enabled()) control.Click();
                break;
            }
            case QEvent::MouseButtonDblClick:
                shift.Include(ssDouble);
                control.MouseDown(button, shift, p.x(), p.y());
                if (button == mbLeft) control.DblClick();
                break;
            default:
                if (Drag().source == &control) {
                    QPoint global = me->globalPosition().toPoint();
                    DragInProgress& drag = Drag();
                    // The distance is the sum of both axes: a move by (3, 1) gives 4 and is still
                    // a click, (3, 2) gives 5 and starts the drag.
                    if (!drag.started && (global - drag.start).manhattanLength() >= 5)
                        StartDrag(control);
                    if (drag.started) {
                        TControl* target = ControlAt(global);
                        TPoint at = target ? target->ScreenToClient(Point(global.x(), global.y()))
                                           : TPoint{};
                        TControlImpl::DragTo(target, at);
                    }
                    break;
                }
                control.MouseMove(shift, p.x(), p.y());
                break;
        }
    });
    return false;
}

// Moves the drag to a new target, or to none when target is null. The old target hears dsDragLeave
// first; the new one gets dsDragEnter on arrival and dsDragMove on later calls. The cursor then
// shows the answer.
void TControlImpl::DragTo(TControl* target, TPoint at) {
    DragInProgress& drag = Drag();
    if (!drag.source) return;
    // The weak pointer tells whether the former target still exists; a control destroyed during
    // the drag must not be called through the raw pointer.
    TControl* old = drag.targetAlive.expired() ? nullptr : drag.target;
    auto ask = [&](TControl* c, TDragState state) {
        // Refusal is the default, so a control without OnDragOver never accepts a drop.
        bool accept = false;
        if (c->OnDragOver) c->OnDragOver(c, drag.source, at.X, at.Y, state, accept);
        return accept;
    };
    if (old && old != target) ask(old, dsDragLeave);
    drag.target = target;
    drag.targetAlive = target ? target->Lifetime() : std::weak_ptr<void>();
    drag.targetPoint = at;
    drag.accepted = target && ask(target, old == target ? dsDragMove : dsDragEnter);
    QApplication::changeOverrideCursor(
        QCursor(ToQtCursor(drag.accepted ? drag.source->DragCursor() : crNoDrop)));
}

// One filter serves all widgets of a control, which is why eventFilter compares the watched widget
// with the control's own. Qt does not take ownership of the filter.
void TControlImpl::Watch(QWidget* widget) {
    if (!widget) return;
    widget->installEventFilter(Filter.get());
}

void TControlImpl::Resized(TControl& control, int width, int height) {
    // A resize event that only repeats the size already stored ends here, so BoundsChanged runs
    // for real changes and setting a size does not report itself again.
    if (width == control.width_ && height == control.height_) return;
    control.width_ = width;
    control.height_ = height;
    control.BoundsChanged();
}

// Only records the position; unlike Resized it does not call BoundsChanged.
void TControlImpl::Moved(TControl& control, int left, int top) {
    control.left_ = left;
    control.top_ = top;
}

void PaintedWidget::paintEvent(QPaintEvent*) {
    if (Control) TControlImpl::Paint(*Control, this);
}

// Picks the canvas and the paint routine by the kind of control, and does nothing for a control
// that fits none of the three. It does not use RunInput, so it needs its own exception handling.
void TControlImpl::Paint(TControl& control, QWidget* widget) {
    TCanvas* canvas = nullptr;
    std::function<void()> paint;
    if (auto* g = dynamic_cast<TGraphicControl*>(&control)) {
        canvas = &g->Canvas();
        paint = [g] { g->Paint(); };
    } else if (TFormSite* form = control.FormSite()) {
        canvas = &form->SiteCanvas();
        paint = [form] { form->SitePaint(); };
    } else if (auto* c = dynamic_cast<TCustomControl*>(&control)) {
        canvas = &c->Canvas();
        paint = [c] { c->Paint(); };
    }
    if (!canvas) return;
    QPainter painter(widget);
    CanvasAccess::BeginPaint(*canvas, painter);
    // Each paint starts from the control's font, whatever an earlier paint handler left in the
    // canvas.
    canvas->Font().Assign(control.Font());
    try {
        paint();
    } catch (...) {
        // The canvas has to let go of the painter before the handler runs and before the painter
        // is destroyed at the end of this function.
        CanvasAccess::EndPaint(*canvas);
        if (!ControlsApplication().HandleException) throw;
        ControlsApplication().HandleException(&control);
        return;
    }
    CanvasAccess::EndPaint(*canvas);
}

// Several cursors share one Qt shape, so the mapping cannot be reversed, and an unlisted value
// becomes the arrow. In Qt's names BDiag is the "/" diagonal, which is NE to SW, and FDiag the "\"
// one.
Qt::CursorShape ToQtCursor(TCursor cursor) {
    switch (cursor) {
        case crNone:
            return Qt::BlankCursor;
        case crCross:
            return Qt::CrossCursor;
        case crIBeam:
            return Qt::IBeamCursor;
        case crSizeNESW:
            return Qt::SizeBDiagCursor;
        case crSizeNS:
            return Qt::SizeVerCursor;
        case crSizeNWSE:
            return Qt::SizeFDiagCursor;
        case crSizeWE:
            return Qt::SizeHorCursor;
        case crUpArrow:
            return Qt::UpArrowCursor;
        case crHourGlass:
        case crSQLWait:
            return Qt::WaitCursor;
        case crDrag:
        case crMultiDrag:
            return Qt::DragCopyCursor;
        case crNoDrop:
        case crNo:
            return Qt::ForbiddenCursor;
        case crHSplit:
            return Qt::SplitHCursor;
        case crVSplit:
            return Qt::SplitVCursor;
        case crAppStart:
            return Qt::BusyCursor;
        case crHelp:
            return Qt::WhatsThisCursor;
        case crHandPoint:
            return Qt::PointingHandCursor;
        case crSizeAll:
            return Qt::SizeAllCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace vcl
