/*
 * Puts labels, edits, memos, buttons, check and radio buttons, combo and list boxes and scroll
 * bars on top of Qt widgets. Constructors make or receive the Qt widget, connect its signals and
 * set default bounds; later calls cast Widget() back, so the widget's type has to fit the class.
 * User input enters through a Qt signal, a dialog key or a Simulate call, and ends in events such
 * as OnClick or OnChange. Many setters block Qt's signals so that a change made by the program is
 * not taken for the user's. Check boxes, radio buttons and scroll bars keep their own state, which
 * decides what the widget shows.
 */
#include "platform/vcl/stdctrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/strings_qt.h"
#include "platform/vcl/uiscript.h"

namespace vcl {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Refuses typed text longer than a number of GBK bytes.
class GbkLengthValidator : public QValidator {
public:
    explicit GbkLengthValidator(QObject* parent) : QValidator(parent) {}
    // The limit in bytes; zero or less means no limit.
    int Max = 0;
    // Invalid makes the line edit drop the keystroke or paste as a whole. With Max 4, two Chinese
    // characters of two bytes each pass (4 <= 4) and a third is refused (6 > 4). Qt does not apply
    // the validator to text put in by setText, so program text may be longer.
    State validate(QString& input, int&) const override {
        if (Max <= 0) return Acceptable;
        return base::GbkLength(input.toStdString()) <= static_cast<std::size_t>(Max) ? Acceptable
                                                                                     : Invalid;
    }
};

}  // namespace

// ---- TLabel ---------------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner, NewWidget<QLabel>()) {
    auto* label = static_cast<QLabel*>(Widget());
    // Without this Qt would guess the format and could render a caption holding tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetBounds(0, 0, 32, 13);
    SetColor(clBtnFace);
}

// Pushes the caption to the widget, then fits the bounds in one of two ways. Without word wrap
// both sides follow the size hint; with it the width is kept and only the height follows the
// wrapped text. The text must be set first, since both measurements depend on it.
void TLabel::Adjust() {
    auto* label = static_cast<QLabel*>(Widget());
    label->setText(Q(StripHotkey(text_)));
    if (autoSize_ && !wordWrap_) {
        QSize hint = label->sizeHint();
        SetBounds(Left(), Top(), hint.width(), hint.height());
    } else if (autoSize_) {
        SetBounds(Left(), Top(), Width(), label->heightForWidth(Width()));
    }
}

void TLabel::TextChanged() {
    Adjust();
}

void TLabel::FontChanged() {
    Adjust();
}

void TLabel::ColorChanged() {
    auto* label = static_cast<QLabel*>(Widget());
    label->setAutoFillBackground(!transparent_);
    TControl::ColorChanged();
}

// Qt takes horizontal and vertical alignment as one value, so this stores its half and lets
// SetLayout combine the two.
void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    SetLayout(layout_);
}

void TLabel::SetLayout(TTextLayout layout) {
    layout_ = layout;
    Qt::Alignment h = alignment_ == taCenter         ? Qt::AlignHCenter
                      : alignment_ == taRightJustify ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    Qt::Alignment v = layout == tlCenter   ? Qt::AlignVCenter
                      : layout == tlBottom ? Qt::AlignBottom
                                           : Qt::AlignTop;
    static_cast<QLabel*>(Widget())->setAlignment(h | v);
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    Adjust();
}

void TLabel::SetWordWrap(bool on) {
    wordWrap_ = on;
    static_cast<QLabel*>(Widget())->setWordWrap(on);
    // Wrapping changes which measurement applies, so the bounds are worked out again.
    Adjust();
}

void TLabel::SetTransparent(bool on) {
    transparent_ = on;
    // Transparency is only a matter of whether the background is filled, which ColorChanged
    // decides.
    ColorChanged();
}

// ---- TCustomEdit ----------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner, QWidget* widget) : TWinControl(owner, widget) {
    SetTabStop(true);
    SetColor(clWindow);
    // The widget is handed in by the derived class, so the line edit wiring is made conditional on
    // its real type.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setValidator(new GbkLengthValidator(line));
        // textChanged comes for typed text and for setText alike, so OnChange also reports changes
        // made by the program. textEdited comes for the user's edits but not for setText, which is
        // why modified_ hangs on that signal instead.
        QObject::connect(line, &QLineEdit::textChanged, line, [this] { Change(); });
        QObject::connect(line, &QLineEdit::textEdited, line, [this] { modified_ = true; });
    }
    SetBounds(0, 0, 121, 21);
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner, NewWidget<QLineEdit>()) {}

// The handler runs inside RunInput, as do the events of the other controls when they start from a
// Qt signal.
void TCustomEdit::Change() {
    if (OnChange) RunInput(this, [this] { OnChange(this); });
}

std::string TCustomEdit::GetText() const {
    return static_cast<QLineEdit*>(Widget())->text().toStdString();
}

void TCustomEdit::SetTextValue(const std::string& text) {
    static_cast<QLineEdit*>(Widget())->setText(Q(text));
}

// Passes the limit to the validator made in the constructor, where it counts GBK bytes, not
// characters. Text already in the edit is not cut.
void TCustomEdit::SetMaxLength(int length) {
    maxLength_ = length;
    auto* line = static_cast<QLineEdit*>(Widget());
    // validator() returns a const pointer, but the object was created non-const by the
    // constructor, so casting the const away to change Max is allowed.
    if (auto* v = dynamic_cast<GbkLengthValidator*>(const_cast<QValidator*>(line->validator())))
        v->Max = length;
}

bool TCustomEdit::ReadOnly() const {
    return static_cast<QLineEdit*>(Widget())->isReadOnly();
}

void TCustomEdit::SetReadOnly(bool on) {
    static_cast<QLineEdit*>(Widget())->setReadOnly(on);
}

void TCustomEdit::SetPasswordChar(char ch) {
    passwordChar_ = ch;
    // The character only switches masking on or off: zero shows the text, and with anything else
    // Qt draws its own mask symbol.
    static_cast<QLineEdit*>(Widget())->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

// Converts the text present at the time of the call. If that alters it, textChanged follows and
// OnChange fires.
void TCustomEdit::SetCharCase(TEditCharCase charCase) {
    charCase_ = charCase;
    auto* line = static_cast<QLineEdit*>(Widget());
    if (charCase == ecUpperCase) line->setText(line->text().toUpper());
    if (charCase == ecLowerCase) line->setText(line->text().toLower());
}

int TCustomEdit::SelStart() const {
    auto* line = static_cast<QLineEdit*>(Widget());
    // With a selection the cursor may stand at either end of it, so the start is asked for
    // separately; without one the cursor is the position.
    return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
}

void TCustomEdit::SetSelStart(int start) {
    static_cast<QLineEdit*>(Widget())->setCursorPosition(start);
}

int TCustomEdit::SelLength() const {
    return static_cast<int>(static_cast<QLineEdit*>(Widget())->selectedText().size());
}

// Selects from the cursor onwards, so SetSelStart has to come first. SetSelStart(2) followed by
// SetSelLength(3) selects positions 2 to 4.
void TCustomEdit::SetSelLength(int length) {
    auto* line = static_cast<QLineEdit*>(Widget());
    int start = line->cursorPosition();
    line->setSelection(start, length);
}

std::string TCustomEdit::SelText() const {
    return static_cast<QLineEdit*>(Widget())->selectedText().toStdString();
}

void TCustomEdit::SetSelText(const std::string& text) {
    // insert replaces the selection, or inserts at the cursor if there is none. Unlike setText it
    // goes through the validator, so the GBK limit holds here.
    static_cast<QLineEdit*>(Widget())->insert(Q(text));
}

void TCustomEdit::SelectAll() {
    static_cast<QLineEdit*>(Widget())->selectAll();
}

void TCustomEdit::DoEnter() {
    // Selecting comes before the base class's handling, so whatever that runs already finds the
    // text selected.
    if (autoSelect_) SelectAll();
    TWinControl::DoEnter();
}

// Claims the arrow keys whatever the shift state, since the edit uses them itself.
bool TCustomEdit::WantsKey(WORD key, TShiftState) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// ---- TMemo ----------------------------------------------------------------------------------

TMemo::TMemo(TComponent* owner) : TWinControl(owner, NewWidget<QPlainTextEdit>()) {
    auto* edit = static_cast<QPlainTextEdit*>(Widget());
    // lines_ is built on the widget's own document, so line access and whole-text access work on
    // the same content.
    lines_ = NewDocumentLines(edit->document());
    // A scroll area receives mouse events on its viewport, a child widget, so the viewport needs
    // watching in its own right.
    Impl().Watch(edit->viewport());
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
        if (OnChange) RunInput(this, [this] { OnChange(this); });
    });
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

// The document separates lines with a single line feed. CrLfText and, on the way in, DocumentText
// convert between that and the form callers use, and SelStart counts by the callers' form.
std::string TMemo::GetText() const {
    return CrLfText(static_cast<QPlainTextEdit*>(Widget())->toPlainText().toStdString());
}

void TMemo::SetTextValue(const std::string& text) {
    static_cast<QPlainTextEdit*>(Widget())->setPlainText(Q(DocumentText(text)));
}

bool TMemo::ReadOnly() const {
    return static_cast<QPlainTextEdit*>(Widget())->isReadOnly();
}

void TMemo::SetReadOnly(bool on) {
    static_cast<QPlainTextEdit*>(Widget())->setReadOnly(on);
}

void TMemo::SetWordWrap(bool on) {
    wordWrap_ = on;
    static_cast<QPlainTextEdit*>(Widget())->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth
                                                               : QPlainTextEdit::NoWrap);
}

// The style picks the bars that are always shown. A bar it does not name is not switched off: it
// still appears when the content needs it.
void TMemo::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    auto* edit = static_cast<QPlainTextEdit*>(Widget());
    edit->setHorizontalScrollBarPolicy(
        style == ssHorizontal || style == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    edit->setVerticalScrollBarPolicy(
        style == ssVertical || style == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void TMemo::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
}

void TMemo::SelectAll() {
    static_cast<QPlainTextEdit*>(Widget())->selectAll();
}

// Counts whole code points up to the selection, plus one more for each line feed because callers
// see a line end as two characters. In "ab", line end, "cd", a caret before "c" is at document
// position 3 and is reported as 3 + 1 = 4.
int TMemo::SelStart() const {
    auto* edit = static_cast<QPlainTextEdit*>(Widget());
    const QString before = edit->toPlainText().left(edit->textCursor().selectionStart());
    return static_cast<int>(before.toUcs4().size() + before.count(QLatin1Char('\n')));
}

// The reverse of SelStart: walks the text, counting in callers' characters and advancing in UTF-16
// units. For "ab", line end, "cd" and start 4, the letters bring the count to 2, the line end adds
// 2, and the walk stops at document position 3. A start past the end stops at the end, and one of
// zero or less gives 0.
void TMemo::SetSelStart(int start) {
    auto* edit = static_cast<QPlainTextEdit*>(Widget());
    const QString text = edit->toPlainText();
    int position = 0;
    for (int chars = 0; position < text.size() && chars < start; ++chars) {
        // This extra step is the second character of a line end; the loop's own increment counts
        // the first.
        if (text[position] == QLatin1Char('\n')) ++chars;
        // A character outside the basic plane takes two units. Stepping over both keeps the caret
        // from landing inside the pair.
        position += text[position].isHighSurrogate() && position + 1 < text.size() ? 2 : 1;
    }
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
}

bool TMemo::WantsKey(WORD key, TShiftState shift) const {
    // Ctrl+Return is claimed even with wantReturns_ off, which leaves the user a way to break a
    // line when plain Return is not kept by the memo.
    if (key == VK_RETURN) return wantReturns_ || shift.Contains(ssCtrl);
    if (key == VK_TAB) return wantTabs_;
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// ---- TButton --------------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TButton(owner, NewWidget<QPushButton>()) {}

// For derived buttons that bring their own widget. It has to be a QAbstractButton, because Init
// and SetTextValue cast to that without a check.
TButton::TButton(TComponent* owner, QWidget* widget) : TWinControl(owner, widget) {
    Init();
}

void TButton::Init() {
    auto* button = static_cast<QAbstractButton*>(Widget());
    // Inside a dialog Qt makes push buttons react to Return by themselves. That is turned off so
    // that DialogKey alone decides which button Return presses.
    if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { Click(); });
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

void TButton::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    static_cast<QAbstractButton*>(Widget())->setText(Q(text));
}

// The single path for a press, whether it comes from the mouse, DialogKey, DialogChar or
// ClickResultButton.
void TButton::Click() {
    RunInput(this, [this] {
        // The modal result is set before OnClick runs, so a handler can still put another value in
        // its place.
        if (TCustomForm* form = GetParentForm(this); form && modalResult_ != mrNone)
            form->SetModalResult(modalResult_);
        Fire(OnClick);
    });
}

// Return presses the focused button, or the default one if no button has the focus. With the focus
// in an edit the default button reacts; with it on another button, that one does. Escape goes to
// the cancel button wherever the focus is. False means the key was not used here.
bool TButton::DialogKey(WORD key, bool focusOnButton) {
    bool active = key == VK_RETURN && (Focused() || (default_ && !focusOnButton));
    bool cancels = key == VK_ESCAPE && cancel_;
    if (!(active || cancels) || !CanFocus()) return false;
    Click();
    return true;
}

// Presses the button that stands for a given result, so its OnClick runs as for a real click.
// False tells the caller that this button has another result or cannot take the focus.
bool TButton::ClickResultButton(TModalResult result) {
    if (modalResult_ != result || !CanFocus()) return false;
    Click();
    return true;
}

// ---- TCheckBox and TRadioButton -------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner, NewWidget<QCheckBox>()) {
    auto* box = static_cast<QCheckBox*>(Widget());
    // The user's click arrives as Qt's toggle; the state is then ours to set.
    QObject::connect(box, &QAbstractButton::clicked, box, [this] { Click(); });
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    static_cast<QCheckBox*>(Widget())->setText(Q(text));
}

// Sets the state for program and user alike, and fires OnClick in both cases, but only if the
// state really changes.
void TCheckBox::SetState(TCheckBoxState state) {
    auto* box = static_cast<QCheckBox*>(Widget());
    {
        // The widget is written before the comparison below because after a click Qt has already
        // moved the box on. A tristate box goes from unchecked to partially checked in Qt, while
        // Click wants cbChecked; this line corrects what is shown.
        QSignalBlocker block(box);
        box->setCheckState(state == cbChecked  ? Qt::Checked
                           : state == cbGrayed ? Qt::PartiallyChecked
                                               : Qt::Unchecked);
    }
    if (state == state_) return;
    state_ = state;
    Fire(OnClick);
}

// Decides whether Click passes through the grayed state. SetState accepts cbGrayed either way.
void TCheckBox::SetAllowGrayed(bool on) {
    allowGrayed_ = on;
    static_cast<QCheckBox*>(Widget())->setTristate(on);
}

void TCheckBox::SetAlignment(TLeftRight alignment) {
    alignment_ = alignment;
    // Mirroring the layout direction puts the caption to the left of the box.
    Widget()->setLayoutDirection(alignment == taLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

// Steps from state_ and not from the widget, which Qt has toggled by now. The cycle is unchecked,
// checked, grayed if allowed, then unchecked again.
void TCheckBox::Click() {
    RunInput(this, [this] {
        switch (state_) {
            case cbUnchecked:
                SetState(cbChecked);
                break;
            case cbChecked:
                SetState(allowGrayed_ ? cbGrayed : cbUnchecked);
                break;
            default:
                SetState(cbUnchecked);
                break;
        }
    });
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner, NewWidget<QRadioButton>()) {
    auto* button = static_cast<QRadioButton*>(Widget());
    // Qt's own exclusion would uncheck siblings without touching their checked_. SetChecked does
    // that work instead, so the fields and the widgets stay in step.
    button->setAutoExclusive(false);
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { Click(); });
    SetTabStop(true);
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    static_cast<QRadioButton*>(Widget())->setText(Q(text));
}

// Checks or unchecks the button and keeps at most one checked among the radio buttons directly
// under the same parent. OnClick fires only on the button that becomes checked, after the others
// are cleared, so its handler sees the final state.
void TRadioButton::SetChecked(bool checked) {
    auto* button = static_cast<QRadioButton*>(Widget());
    {
        QSignalBlocker block(button);
        button->setChecked(checked);
    }
    if (checked == checked_) return;
    checked_ = checked;
    // Ends the recursion: the siblings called below with false stop here and never reach the loop
    // themselves.
    if (!checked) return;
    if (Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
                other && other != this)
                other->SetChecked(false);
    Fire(OnClick);
}

void TRadioButton::Click() {
    RunInput(this, [this] {
        if (checked_) {
            // Without auto-exclusion a click on a checked button makes Qt uncheck it, so it is
            // checked again here. setChecked does not emit clicked, so this does not call Click
            // anew. OnClick still fires for the repeated click.
            static_cast<QRadioButton*>(Widget())->setChecked(true);
            Fire(OnClick);
        } else {
            SetChecked(true);
        }
    });
}

// ---- TGroupBox ------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, NewWidget<QGroupBox>()) {
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    static_cast<QGroupBox*>(Widget())->setTitle(Q(text));
}

// ---- TComboBox ------------------------------------------------------------------------------

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner, NewWidget<QComboBox>()) {
    auto* combo = static_cast<QComboBox*>(Widget());
    items_ = NewComboItems(combo);
    // The line edit exists only once the box is editable, so this has to come before the calls
    // below that use lineEdit().
    combo->setEditable(true);
    // Otherwise Qt would add typed text to the list when Return is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(dropDownCount_);
    Impl().Watch(combo->lineEdit());
    // activated is emitted for the user's choice and not for setCurrentIndex, so program changes
    // do not reach UserSelected.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo,
                     [this](int) { RunInput(this, [this] { UserSelected(); }); });
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this] {
        if (OnChange) RunInput(this, [this] { OnChange(this); });
    });
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox() = default;

// Does not enter RunInput itself, because both callers already run it inside one.
void TComboBox::UserSelected() {
    Click();
    if (OnChange) OnChange(this);
}

// SetItemIndex is silent, so UserSelected is what raises the events, once, as after a real choice.
void TComboBox::SimulateSelect(int index) {
    RunInput(this, [&] {
        SetItemIndex(index);
        UserSelected();
    });
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    auto* combo = static_cast<QComboBox*>(Widget());
    bool editable = style == csDropDown || style == csSimple;
    // Nothing to rebuild if the box stays as it is. Going on would connect textEdited a second
    // time and fire OnChange twice for one keystroke.
    if (editable == combo->isEditable()) return;
    QSignalBlocker block(combo);
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Qt deletes the line edit when a box stops being editable and makes a new one when it
        // becomes so again. The watch and the connection belonged to the old one and have to be
        // set up afresh.
        Impl().Watch(combo->lineEdit());
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this] {
            if (OnChange) RunInput(this, [this] { OnChange(this); });
        });
    }
}

// Typing leaves Qt's current index where it was, so in an editable box the index counts only while
// the text still equals that entry. With "Red" current at 0 and "Redd" typed, the answer is -1.
int TComboBox::ItemIndex() const {
    auto* combo = static_cast<QComboBox*>(Widget());
    if (combo->isEditable() && combo->currentIndex() >= 0 &&
        combo->lineEdit()->text() != combo->itemText(combo->currentIndex()))
        return -1;
    return combo->currentIndex();
}

// Selects without events. An index at or past the count selects nothing, and a negative one also
// empties the text of an editable box.
void TComboBox::SetItemIndex(int index) {
    auto* combo = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(combo);
    combo->setCurrentIndex(index < combo->count() ? index : -1);
    if (index < 0 && combo->isEditable()) combo->lineEdit()->clear();
}

std::string TComboBox::GetText() const {
    auto* combo = static_cast<QComboBox*>(Widget());
    return combo->currentText().toStdString();
}

// Sets the text without events. An editable box takes any text; a fixed list can only move to a
// matching entry and has no selection if there is none.
void TComboBox::SetTextValue(const std::string& text) {
    auto* combo = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(combo);
    if (combo->isEditable()) {
        int index = combo->findText(Q(text), Qt::MatchFixedString);
        // MatchFixedString ignores case, hence the exact comparison. With the entry "Red", the
        // text "red" is found but does not move the index, and the text is then shown as given.
        if (index >= 0 && combo->itemText(index) == Q(text)) combo->setCurrentIndex(index);
        QSignalBlocker blockEdit(combo->lineEdit());
        combo->lineEdit()->setText(Q(text));
    } else {
        combo->setCurrentIndex(combo->findText(Q(text), Qt::MatchFixedString));
    }
}

void TComboBox::SetSorted(bool on) {
    sorted_ = on;
    if (on) static_cast<QComboBox*>(Widget())->model()->sort(0);
}

void TComboBox::SetDropDownCount(int count) {
    dropDownCount_ = count;
    static_cast<QComboBox*>(Widget())->setMaxVisibleItems(count);
}

void TComboBox::SetMaxLength(int length) {
    maxLength_ = length;
    auto* combo = static_cast<QComboBox*>(Widget());
    // 32767 is QLineEdit's own default, so zero or less restores it. A box that is not editable
    // has no line edit, which the check allows for.
    if (combo->lineEdit()) combo->lineEdit()->setMaxLength(length > 0 ? length : 32767);
}

bool TComboBox::DroppedDown() const {
    auto* combo = static_cast<QComboBox*>(Widget());
    return combo->view() && combo->view()->isVisible();
}

void TComboBox::SetDroppedDown(bool on) {
    auto* combo = static_cast<QComboBox*>(Widget());
    if (on) {
        // Fired before the popup opens, so a handler can still fill the list. OnCloseUp below
        // comes after the popup is hidden.
        Fire(OnDropDown);
        combo->showPopup();
    } else {
        combo->hidePopup();
        Fire(OnCloseUp);
    }
}

void TComboBox::Clear() {
    items_->Clear();
    // The edit's text is separate from the entries, so it is cleared explicitly.
    SetTextValue("");
}

bool TComboBox::WantsKey(WORD key, TShiftState) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// ---- TListBox -------------------------------------------------------------------------------

TListBox::TListBox(TComponent* owner) : TListBox(owner, NewWidget<QListWidget>()) {}

// Shared by derived lists that bring their own widget, which must be a QListWidget for the casts
// in this class.
TListBox::TListBox(TComponent* owner, QWidget* widget) : TWinControl(owner, widget) {
    Init();
}

void TListBox::Init() {
    auto* list = static_cast<QListWidget*>(Widget());
    items_ = NewListItems(list);
    Impl().Watch(list->viewport());
    // This signal also follows selection changes made by code. That is why the selection setters
    // below block signals: otherwise each would raise a Click.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                     [this] { RunInput(this, [this] { Click(); }); });
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() = default;

// Reports the current row, which in a multi-select list need not be a selected one.
int TListBox::ItemIndex() const {
    return static_cast<QListWidget*>(Widget())->currentRow();
}

// In a single-select list this moves the selection; in a multi-select list it moves only the
// current row and leaves the selected rows alone. An index at or past the count leaves no current
// row.
void TListBox::SetItemIndex(int index) {
    auto* list = static_cast<QListWidget*>(Widget());
    QSignalBlocker block(list);
    if (!multiSelect_) list->clearSelection();
    list->setCurrentRow(
        index < list->count() ? index : -1,
        multiSelect_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
}

void TListBox::SetMultiSelect(bool on) {
    multiSelect_ = on;
    auto* list = static_cast<QListWidget*>(Widget());
    list->setSelectionMode(!on               ? QAbstractItemView::SingleSelection
                           : extendedSelect_ ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::MultiSelection);
}

// Matters only with multi-select on, but is kept for later. Calling SetMultiSelect with the
// present value applies the right one of the three Qt modes.
void TListBox::SetExtendedSelect(bool on) {
    extendedSelect_ = on;
    SetMultiSelect(multiSelect_);
}

bool TListBox::Selected(int index) const {
    auto* list = static_cast<QListWidget*>(Widget());
    // item() returns null outside the list, so the range is checked before it is used.
    if (index < 0 || index >= list->count())
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return list->item(index)->isSelected();
}

void TListBox::SetSelected(int index, bool selected) {
    auto* list = static_cast<QListWidget*>(Widget());
    if (index < 0 || index >= list->count())
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    QSignalBlocker block(list);
    // A single-select list may hold one selected row, so the old one goes first.
    if (selected && !multiSelect_) list->clearSelection();
    list->item(index)->setSelected(selected);
}

// -1 means that the list is not multi-select, which callers have to tell apart from 0 for nothing
// selected.
int TListBox::SelCount() const {
    if (!multiSelect_) return -1;
    return static_cast<int>(static_cast<QListWidget*>(Widget())->selectedItems().size());
}

void TListBox::SetSorted(bool on) {
    sorted_ = on;
    static_cast<QListWidget*>(Widget())->setSortingEnabled(on);
    // Reorders the present entries at once, so row numbers taken earlier may now point to others.
    if (on) static_cast<QListWidget*>(Widget())->sortItems();
}

// Finds the entry at the viewport's top left corner; an empty list gives 0.
int TListBox::TopIndex() const {
    auto* list = static_cast<QListWidget*>(Widget());
    QListWidgetItem* item = list->itemAt(0, 0);
    return item ? list->row(item) : 0;
}

void TListBox::SetTopIndex(int index) {
    auto* list = static_cast<QListWidget*>(Widget());
    // item() gives null for a row that does not exist, and the call then does nothing.
    if (QListWidgetItem* item = list->item(index))
        list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void TListBox::Clear() {
    items_->Clear();
}

void TListBox::ClearSelection() {
    auto* list = static_cast<QListWidget*>(Widget());
    QSignalBlocker block(list);
    list->clearSelection();
}

void TListBox::SelectAll() {
    auto* list = static_cast<QListWidget*>(Widget());
    QSignalBlocker block(list);
    list->selectAll();
}

// Off the entries, existing picks the answer: -1 for no hit, or the count, which is the position
// just after the last entry.
int TListBox::ItemAtPos(TPoint p, bool existing) const {
    auto* list = static_cast<QListWidget*>(Widget());
    QListWidgetItem* item = list->itemAt(p.X, p.Y);
    if (item) return list->row(item);
    return existing ? -1 : list->count();
}

// Repeats what a mouse click with the given shift state does to the selection, then raises Click
// once. index must be an existing row, since the multi-select branches use its item directly.
void TListBox::SimulateSelect(int index, TShiftState shift) {
    RunInput(this, [&] {
        auto* list = static_cast<QListWidget*>(Widget());
        {
            QSignalBlocker block(list);
            // Ctrl, or a multi-select list without extended selection, toggles the one row and
            // keeps the rest.
            if (multiSelect_ && (shift.Contains(ssCtrl) || !extendedSelect_)) {
                list->item(index)->setSelected(!list->item(index)->isSelected());
                list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
            } else if (multiSelect_ && shift.Contains(ssShift) && list->currentRow() >= 0) {
                // Shift selects the whole run between the current row and the new one, in either
                // direction. From row 5 to index 2, rows 2 to 5 are selected and the others
                // cleared.
                int from = std::min(list->currentRow(), index),
                    to = std::max(list->currentRow(), index);
                list->clearSelection();
                for (int i = from; i <= to; ++i) list->item(i)->setSelected(true);
                list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
            } else {
                list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            }
        }
        // Called after the blocker is gone; the selection changes above raised nothing themselves.
        Click();
    });
}

bool TListBox::WantsKey(WORD key, TShiftState) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// ---- TCheckListBox --------------------------------------------------------------------------

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner) {
    auto* list = static_cast<QListWidget*>(Widget());
    SetListItemsCheckable(Items(), true);
    QObject::connect(list, &QListWidget::itemChanged, list, [this, list](QListWidgetItem* item) {
        // itemChanged also follows changes made by SetState and SetItemEnabled. They raise this
        // flag meanwhile, so those changes do not reach OnClickCheck.
        if (settingState_) return;
        (void)list->row(item);
        if (OnClickCheck) RunInput(this, [this] { OnClickCheck(this); });
    });
}

bool TCheckListBox::Checked(int index) const {
    return State(index) == cbChecked;
}

void TCheckListBox::SetChecked(int index, bool checked) {
    SetState(index, checked ? cbChecked : cbUnchecked);
}

TCheckBoxState TCheckListBox::State(int index) const {
    auto* list = static_cast<QListWidget*>(Widget());
    if (index < 0 || index >= list->count())
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    Qt::CheckState s = list->item(index)->checkState();
    return s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
}

void TCheckListBox::SetState(int index, TCheckBoxState state) {
    auto* list = static_cast<QListWidget*>(Widget());
    if (index < 0 || index >= list->count())
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    // The signal arrives during setCheckState itself, so raising the flag just around that call is
    // enough.
    settingState_ = true;
    list->item(index)->setCheckState(state == cbChecked  ? Qt::Checked
                                     : state == cbGrayed ? Qt::PartiallyChecked
                                                         : Qt::Unchecked);
    settingState_ = false;
}

bool TCheckListBox::ItemEnabled(int index) const {
    auto* list = static_cast<QListWidget*>(Widget());
    return list->item(index)->flags() & Qt::ItemIsEnabled;
}

void TCheckListBox::SetItemEnabled(int index, bool enabled) {
    auto* list = static_cast<QListWidget*>(Widget());
    QListWidgetItem* item = list->item(index);
    // Changing the flags emits itemChanged too, though no check mark has changed.
    settingState_ = true;
    item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled
                           : item->flags() & ~Qt::ItemIsEnabled);
    settingState_ = false;
}

// Toggles as a user's click would: a disabled entry is left alone, and grayed comes after checked
// only if allowed. SetState is silent, so OnClickCheck is called here, once.
void TCheckListBox::SimulateToggle(int index) {
    RunInput(this, [&] {
        if (!ItemEnabled(index)) return;
        TCheckBoxState next = State(index) == cbUnchecked                 ? cbChecked
                              : State(index) == cbChecked && allowGrayed_ ? cbGrayed
                                                                          : cbUnchecked;
        SetState(index, next);
        if (OnClickCheck) OnClickCheck(this);
    });
}

}  // namespace vcl

namespace vcl {

// ---- Access keys ----------------------------------------------------------------------------

bool TLabel::DialogChar(char ch) {
    // A label cannot take input itself, so its access key moves the focus to the linked control.
    // False leaves the character for others to handle.
    if (!IsAccel(ch, Caption()) || !focusControl_ || !focusControl_->CanFocus()) return false;
    focusControl_->SetFocus();
    return true;
}

// Presses the button without moving the focus to it, unlike the check box and radio button below.
bool TButton::DialogChar(char ch) {
    if (!IsAccel(ch, Caption()) || !CanFocus()) return false;
    Click();
    return true;
}

bool TCheckBox::DialogChar(char ch) {
    if (!IsAccel(ch, Caption()) || !CanFocus()) return false;
    // The focus moves first, so the OnClick handler already finds it on this control.
    SetFocus();
    Click();
    return true;
}

bool TRadioButton::DialogChar(char ch) {
    if (!IsAccel(ch, Caption()) || !CanFocus()) return false;
    SetFocus();
    Click();
    return true;
}

bool TGroupBox::DialogChar(char ch) {
    if (IsAccel(ch, Caption()) && CanFocus()) {
        // A group has nothing to press, so its key goes to the first control found inside. If
        // there is none, or the key is not the group's, the base class gets the character.
        if (TWinControl* first = FindNextControl(nullptr, true, true, false)) {
            first->SetFocus();
            return true;
        }
    }
    return TWinControl::DialogChar(ch);
}

}  // namespace vcl

namespace vcl {

// ---- TScrollBar -----------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* owner)
    : TWinControl(owner, NewWidget<QScrollBar>(Qt::Horizontal)) {
    auto* bar = static_cast<QScrollBar*>(Widget());
    // Qt emits actionTriggered after moving the slider position but before changing the value.
    // That gap lets the handler take the move back and carry it out through SimulateScroll.
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, [this, bar](int action) {
        if (syncing_) return;
        // Stays as it is for an action not listed below, which then counts as a jump to the
        // target.
        TScrollCode code = scPosition;
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                code = scLineDown;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                code = scLineUp;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                code = scPageDown;
                break;
            case QAbstractSlider::SliderPageStepSub:
                code = scPageUp;
                break;
            case QAbstractSlider::SliderToMinimum:
                code = scTop;
                break;
            case QAbstractSlider::SliderToMaximum:
                code = scBottom;
                break;
            case QAbstractSlider::SliderMove:
                code = scTrack;
                break;
            default:
                break;
        }
        // Read before the slider is put back, or the user's target would be lost. SimulateScroll
        // uses it only for scTrack and scPosition; for the other codes it works out the position
        // itself.
        int target = bar->sliderPosition();
        // The library sets the position itself once OnScroll has had its say.
        bar->setSliderPosition(position_);
        SimulateScroll(code, target);
    });
    SetTabStop(true);
    SetBounds(0, 0, 121, 16);
    Apply();
}

// Writes the fields to the widget, with syncing_ raised so that the handler above ignores anything
// this sets off.
void TScrollBar::Apply() {
    auto* bar = static_cast<QScrollBar*>(Widget());
    syncing_ = true;
    // Qt's maximum is the last position of the slider's top, so the page, less one, is taken off.
    // With 0 to 100 and a page of 10 it is 100 - 9 = 91; a page of 0 or 1 leaves 100. The outer
    // max keeps a large page from pushing the end below min_.
    bar->setRange(min_, std::max(min_, max_ - std::max(pageSize_ - 1, 0)));
    bar->setPageStep(std::max(pageSize_, largeChange_));
    bar->setSingleStep(smallChange_);
    bar->setValue(position_);
    syncing_ = false;
}

void TScrollBar::SetKind(TScrollBarKind kind) {
    kind_ = kind;
    static_cast<QScrollBar*>(Widget())->setOrientation(kind == sbVertical ? Qt::Vertical
                                                                          : Qt::Horizontal);
    // Turns a lying bar upright by swapping its sides, so the default 121 by 16 becomes 16 by 121.
    // A bar already taller than wide keeps its size.
    if (kind == sbVertical && Width() > Height()) SetBounds(Left(), Top(), Height(), Width());
}

// Sets range and position together. A reversed range throws before any field is touched, and clamp
// needs min <= max anyway. A position outside is pulled in, so 150 in a range of 0 to 100 becomes
// 100.
void TScrollBar::SetParams(int position, int min, int max) {
    if (max < min) throw base::EInvalidOperation("Scroll bar property out of range");
    min_ = min;
    max_ = max;
    position = std::clamp(position, min, max);
    bool changed = position != position_;
    position_ = position;
    Apply();
    // Fired last, when fields and widget agree, and only if the position has changed.
    if (changed) Fire(OnChange);
}

void TScrollBar::SetPageSize(int v) {
    pageSize_ = v;
    Apply();
}

// Carries out one scroll step for the user's action and for simulated ones alike. position counts
// only for scPosition and scTrack.
void TScrollBar::SimulateScroll(TScrollCode code, int position) {
    RunInput(this, [&] {
        int pos = position_;
        switch (code) {
            case scLineUp:
                pos -= smallChange_;
                break;
            case scLineDown:
                pos += smallChange_;
                break;
            case scPageUp:
                pos -= largeChange_;
                break;
            case scPageDown:
                pos += largeChange_;
                break;
            case scTop:
                pos = min_;
                break;
            case scBottom:
                pos = max_;
                break;
            case scPosition:
            case scTrack:
                pos = position;
                break;
            default:
                break;
        }
        // Keeps steps near an end inside the range: at 95 with a large change of 10 and a maximum
        // of 100, page down gives 105 and becomes 100.
        pos = std::clamp(pos, min_, max_);
        // Runs before SetPosition, so position_ still holds the old value during the handler.
        if (OnScroll) OnScroll(this, code, pos);
        SetPosition(pos);
    });
}

bool TScrollBar::WantsKey(WORD key, TShiftState) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

}  // namespace vcl

namespace vcl {
namespace {

// A script's "select": the entry of that text picked as the user picks it.
const bool selectsEntries = RegisterUiControlStep("select", [](TComponent& target, const std::string& text) {
    auto pick = [&](TStrings& items, auto&& simulate) {
        const int index = items.IndexOf(text);
        // A text that is not in the list raises an error, so a script does not go on as if the
        // choice had been made.
        if (index < 0) throw base::EConvertError("no entry " + text);
        simulate(index);
        return true;
    };
    if (auto* combo = dynamic_cast<TComboBox*>(&target))
        return pick(combo->Items(), [combo](int index) { combo->SimulateSelect(index); });
    // A TCheckListBox also ends up here, as it derives from TListBox; its row is selected and its
    // check mark stays as it was.
    if (auto* list = dynamic_cast<TListBox*>(&target))
        return pick(list->Items(), [list](int index) { list->SimulateSelect(index); });
    return false;
});

}  // namespace
}  // namespace vcl
