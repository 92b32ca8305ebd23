/*
 * Number edits keep a double as their value and derive the text from it, and a small desk
 * calculator runs in a modal form. Typed text passes through KeyPress, which refuses wrong
 * characters, and Change, which parses it into value_; DoEnter shows the plain number, and DoExit
 * clamps, rounds and shows the display format. The flag showing_ tells text written by the edit
 * itself from text entered by the user. In the calculator, buttons and typed characters both end
 * in PressKey, which feeds the engine and refreshes the display; the caller takes the result once
 * the form has closed with mrOk.
 */
#include "platform/vcl/curredit.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/dialogmessage.h"
#include "platform/vcl/dialogs.h"

namespace vcl {

// ---- TCustomNumEdit -------------------------------------------------------------------------

TCustomNumEdit::TCustomNumEdit(TComponent* owner, QWidget* widget) : TCustomEdit(owner, widget) {
    SetAlignment(taRightJustify);
    ShowValue(false);
}

TCurrencyEdit::TCurrencyEdit(TComponent* owner) : TCustomNumEdit(owner, NewWidget<QLineEdit>()) {}

// Equal bounds mean no limit, so the initial 0 and 0 let every number through. When they differ,
// MinValue must be the smaller one, as std::clamp requires.
double TCustomNumEdit::Clamp(double v) const {
    if (maxValue_ != minValue_) v = std::clamp(v, minValue_, maxValue_);
    return v;
}

// A value set by the program is brought into the range at once, while a typed one may lie outside
// it until DoExit. Rounding to the decimal places waits for DoExit in both cases.
void TCustomNumEdit::SetValue(double value) {
    value_ = Clamp(value);
    ShowValue(Focused());
}

void TCustomNumEdit::SetDecimalPlaces(int places) {
    // The value itself keeps its digits here; DoExit rounds it to the new number of places.
    decimalPlaces_ = std::clamp(places, 0, 15);
    ShowValue(Focused());
}

void TCustomNumEdit::SetDisplayFormat(const std::string& format) {
    displayFormat_ = format;
    ShowValue(Focused());
}

void TCustomNumEdit::SetZeroEmpty(bool on) {
    zeroEmpty_ = on;
    ShowValue(Focused());
}

void TCustomNumEdit::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    // The cast holds because both edits here hand a QLineEdit to the constructor; a new kind of
    // number edit must do the same.
    static_cast<QLineEdit*>(Widget())->setAlignment((alignment == taRightJustify ? Qt::AlignRight
                                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                                 : Qt::AlignLeft) |
                                                    Qt::AlignVCenter);
}

std::string TCustomNumEdit::DisplayText() const {
    if (zeroEmpty_ && value_ == 0) return {};
    return base::FormatFloat(displayFormat_, value_);
}

// The text for editing has no thousands separators: two decimal places give the format "0.##",
// none gives "0". A zero becomes an empty text in both modes when ZeroEmpty is on, so the user
// need not delete it first.
void TCustomNumEdit::ShowValue(bool editing) {
    std::string text;
    if (editing) {
        std::string format = "0";
        if (decimalPlaces_ > 0)
            format += "." + std::string(static_cast<std::size_t>(decimalPlaces_), '#');
        text = zeroEmpty_ && value_ == 0 ? std::string() : base::FormatFloat(format, value_);
    } else {
        text = DisplayText();
    }
    // While the flag is set, Change does not parse the text. Otherwise 1.239 shown as 1.24 would
    // be read back and the value would lose its last digit just by being displayed.
    showing_ = true;
    SetText(text);
    showing_ = false;
    // Change puts this text back when it refuses a pasted one.
    typed_ = text;
}

// Takes the first label of the same owner that points at this edit and still has a caption after
// the trimming. An edit without an owner or such a label gets the general word at the end.
std::string TCustomNumEdit::FieldName() const {
    TComponent* owner = Owner();
    for (int i = 0; owner && i < owner->ComponentCount(); ++i) {
        auto* label = dynamic_cast<TLabel*>(owner->Components(i));
        if (!label || label->FocusControl() != this) continue;
        // The caption without its access key, "(&Y)" or "&", and its closing colon.
        std::string name = label->Caption();
        std::size_t key = name.find("(&");
        // For "Price(&P):" the erased length is 4, from the opening bracket to the closing one,
        // which leaves "Price:" for the colon step.
        if (key != std::string::npos) name.erase(key, name.find(')', key) - key + 1);
        std::erase(name, '&');
        // The full-width colon takes several bytes in UTF-8, so the length to cut comes from the
        // colon string itself.
        for (std::string colon : {":", "："})
            if (name.ends_with(colon)) name.erase(name.size() - colon.size());
        if (!name.empty()) return name;
    }
    return "金额";
}

void TCustomNumEdit::RefuseText() {
    MessageDlg(FieldName() + "只能输入数字", mtWarning, {mbOK});
    // What follows the refused key replaces the entry rather than joining its digits.
    SelectAll();
}

// Commas are dropped before parsing, so "1,234.5" gives 1234.5. Text that does not parse while the
// edit has no focus leaves value_ and typed_ as they were, and the change is still passed on.
void TCustomNumEdit::Change() {
    if (!showing_) {
        std::string text;
        for (char c : Text())
            if (c != ',') text += c;
        double value = 0;
        // An empty text or a lone minus is an entry just begun: it counts as 0, which value still
        // holds because the parser is not called for it.
        if (text.empty() || text == "-" || base::TryStrToFloat(text, value)) {
            value_ = value;
            typed_ = Text();
        } else if (Focused()) {
            // Pasted text that is no number: refused, and the edit goes back to what it held.
            showing_ = true;
            // The old text is back before the message opens, so the edit already agrees with
            // value_ while the dialog waits. The refused change is not passed on to the base
            // class.
            SetText(typed_);
            showing_ = false;
            RefuseText();
            return;
        }
    }
    TCustomEdit::Change();
}

// Setting key to 0 swallows the character. Control characters below 32, such as Backspace, pass
// through to the base class.
void TCustomNumEdit::KeyPress(char& key) {
    // As a signed char, a byte of a multi-byte character could be negative and would pass the test
    // for control characters.
    unsigned char c = static_cast<unsigned char>(key);
    bool valid = c < 32 || (key >= '0' && key <= '9');
    std::string text = Text();
    std::string selected = SelText();
    // A point inside the selection does not count, because the new character replaces it: with
    // ".5" selected in "12.5" another point may be typed.
    bool hasPoint = text.find('.') != std::string::npos && selected.find('.') == std::string::npos;
    if (key == '.') valid = decimalPlaces_ > 0 && !hasPoint;
    // A minus is accepted at the very start, and before an existing minus only when something is
    // selected there to be replaced.
    if (key == '-')
        valid = SelStart() == 0 && (text.empty() || text[0] != '-' || !selected.empty());
    if (c >= 32 && key != '.' && key != '-' && !valid) {
        // A letter is refused aloud: dropped quietly it would turn "12a000" into 12000.
        key = 0;
        RefuseText();
        return;
    }
    // What is left here is a point or a minus in the wrong place; a beep is enough, since the
    // digits around it stay right.
    if (!valid) {
        key = 0;
        MessageBeep(0);
        return;
    }
    TCustomEdit::KeyPress(key);
}

// The plain text is put in before it is selected, so the first key typed replaces the whole
// number.
void TCustomNumEdit::DoEnter() {
    ShowValue(true);
    SelectAll();
    TCustomEdit::DoEnter();
}

void TCustomNumEdit::DoExit() {
    value_ = Clamp(value_);
    // The value is rounded to its places as it is shown.
    double scale = std::pow(10.0, decimalPlaces_);
    // With two places 1.239 becomes 123.9, then 124, then 1.24. Halves go away from zero, as
    // std::round does it.
    value_ = std::round(value_ * scale) / scale;
    ShowValue(false);
    TCustomEdit::DoExit();
}

// ---- The calculator ------------------------------------------------------------------------

class TCalculatorEngine {
public:
    // The starting value is marked fresh: a digit replaces it, while an operator takes it as the
    // left operand.
    void Start(double value) {
        Clear();
        entry_ = base::FloatToStr(value);
        fresh_ = true;
    }
    void Clear() {
        acc_ = 0;
        op_ = 0;
        entry_ = "0";
        fresh_ = true;
        error_ = false;
    }
    // Operators are carried out in the order they are pressed, without precedence: 2 + 3 * 4 =
    // computes 5 at the "*" and 20 at the "=". After an error just 'C' is accepted.
    void Press(char key) {
        if (error_ && key != 'C') return;
        if ((key >= '0' && key <= '9') || key == '.') {
            // A point pressed first starts from "0" and gives "0.", while a digit starts from
            // nothing.
            if (fresh_) entry_ = key == '.' ? "0" : "";
            fresh_ = false;
            if (key == '.' && entry_.find('.') != std::string::npos) return;
            // A lone zero is replaced by the next digit, so 0 and 5 give "5" and not "05".
            if (entry_ == "0" && key != '.') entry_.clear();
            entry_ += key;
            return;
        }
        switch (key) {
            case '+':
            case '-':
            case '*':
            case '/':
                // The pending operation runs only if a right operand has been entered. In 5 + *
                // the second operator merely replaces the first, and 5 stays the left operand.
                if (op_ && !fresh_)
                    Compute();
                else
                    acc_ = Entry();
                op_ = key;
                fresh_ = true;
                entry_ = base::FloatToStr(acc_);
                break;
            // With no right operand entered the displayed number serves as one, so 5 + = gives 10.
            // Clearing op_ makes a second "=" do nothing.
            case '=':
                if (op_) {
                    Compute();
                    op_ = 0;
                }
                fresh_ = true;
                break;
            case '%':
                // The percentage is taken of the left operand: 200 + 10 % turns the entry into 20,
                // and "=" then gives 220. It is not fresh, so the next operator counts it as
                // entered.
                entry_ = base::FloatToStr(acc_ * Entry() / 100);
                fresh_ = false;
                break;
            case 'C':
                Clear();
                break;
            case 8:
                // A result or starting value is fresh and cannot be shortened, just digits being
                // entered can.
                if (!fresh_ && !entry_.empty()) entry_.pop_back();
                if (entry_.empty() || entry_ == "-") entry_ = "0";
                break;
            default:
                break;
        }
    }
    double Entry() const { return base::StrToFloatDef(entry_, 0); }
    std::string Display() const { return error_ ? "Error" : entry_; }
    bool Error() const { return error_; }

private:
    void Compute() {
        double b = Entry();
        switch (op_) {
            case '+':
                acc_ += b;
                break;
            case '-':
                acc_ -= b;
                break;
            case '*':
                acc_ *= b;
                break;
            case '/':
                // The operands stay untouched; error_ makes Display show "Error" until Clear
                // resets it.
                if (b == 0) {
                    error_ = true;
                    return;
                }
                acc_ /= b;
                break;
            default:
                break;
        }
        entry_ = base::FloatToStr(acc_);
    }
    double acc_ = 0;
    char op_ = 0;
    std::string entry_ = "0";
    bool fresh_ = true;
    bool error_ = false;
};

TCalculatorForm::TCalculatorForm(TComponent* owner)
    : TForm(owner), engine_(std::make_unique<TCalculatorEngine>()) {
    SetName("RxCalculatorForm");
    SetCaption("计算器");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 226, 250);
    SetKeyPreview(true);
    LabelDisplay = new TLabel(this);
    LabelDisplay->SetName("LabelDisplay");
    LabelDisplay->SetParent(this);
    LabelDisplay->SetAutoSize(false);
    LabelDisplay->SetAlignment(taRightJustify);
    LabelDisplay->SetLayout(tlCenter);
    LabelDisplay->SetColor(clWindow);
    LabelDisplay->SetBounds(8, 8, 202, 24);
    struct Key {
        char key;
        const char* caption;
        const char* name;
    };
    static const Key keys[5][5] = {
        {{'7', "7", "Key7"},
         {'8', "8", "Key8"},
         {'9', "9", "Key9"},
         {'/', "/", "KeyDivide"},
         {'C', "C", "KeyClear"}},
        {{'4', "4", "Key4"},
         {'5', "5", "Key5"},
         {'6', "6", "Key6"},
         {'*', "*", "KeyMultiply"},
         {'%', "%", "KeyPercent"}},
        {{'1', "1", "Key1"},
         {'2', "2", "Key2"},
         {'3', "3", "Key3"},
         {'-', "-", "KeyMinus"},
         {8, "←", "KeyBack"}},
        {{'0', "0", "Key0"},
         {'.', ".", "KeyPoint"},
         {'=', "=", "KeyEquals"},
         {'+', "+", "KeyPlus"},
         {0, "", ""}},
        {{0, "", ""}, {0, "", ""}, {0, "", ""}, {0, "", ""}, {0, "", ""}},
    };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            const Key& k = keys[row][col];
            // A zero key marks a place without a button, here the one to the right of "+".
            if (!k.key) continue;
            auto* b = new TButton(this);
            b->SetName(k.name);
            b->SetParent(this);
            b->SetCaption(k.caption);
            b->SetTabStop(false);
            // The last column starts at 8 + 4 * 41 = 172 and ends at 210, in line with the right
            // edge of the display.
            b->SetBounds(8 + col * 41, 40 + row * 32, 38, 28);
            char key = k.key;
            b->OnClick = [this, key](TObject*) { PressKey(key); };
        }
    ButtonOk = new TButton(this);
    ButtonOk->SetName("ButtonOk");
    ButtonOk->SetParent(this);
    ButtonOk->SetCaption("确定");
    ButtonOk->SetDefault(true);
    ButtonOk->SetBounds(48, 176, 75, 25);
    ButtonOk->OnClick = [this](TObject*) {
        // Finishes a pending operation first, so OK after 12 * 3 returns 36. A division by zero
        // keeps the form open with its error showing.
        PressKey('=');
        if (!engine_->Error()) SetModalResult(mrOk);
    };
    ButtonCancel = new TButton(this);
    ButtonCancel->SetName("ButtonCancel");
    ButtonCancel->SetParent(this);
    ButtonCancel->SetCaption("取消");
    ButtonCancel->SetCancel(true);
    ButtonCancel->SetModalResult(mrCancel);
    ButtonCancel->SetBounds(132, 176, 75, 25);
    OnKeyPress = [this](TObject*, char& key) {
        char k = key == 'c' ? 'C' : key;
        // "\b" is the backspace key 8. Return is not in the list, so it goes on to the default
        // button.
        if ((k >= '0' && k <= '9') || std::string("+-*/.=%C\b").find(k) != std::string::npos) {
            PressKey(k);
            key = 0;
        }
    };
    // Comes last, when the controls exist; showing the form later will not run DoCreate again.
    DoCreate();
}

TCalculatorForm::~TCalculatorForm() = default;

void TCalculatorForm::Start(double value, char pressedKey) {
    engine_->Start(value);
    if (pressedKey) engine_->Press(pressedKey);
    LabelDisplay->SetCaption(engine_->Display());
}

double TCalculatorForm::Value() const {
    return engine_->Entry();
}

void TCalculatorForm::PressKey(char key) {
    engine_->Press(key);
    LabelDisplay->SetCaption(engine_->Display());
}

std::string TCalculatorForm::DisplayText() const {
    return engine_->Display();
}

TRxCalculator::TRxCalculator(TComponent* owner) : TComponent(owner) {}

// Tag is input and output at once: a caller that wants an operator pressed must set it again
// before each call, because 300 or 0 replaces it. OnChange runs before that, so its handler still
// sees the old Tag.
bool TRxCalculator::Execute() {
    TCalculatorForm form(nullptr);
    form.SetCaption(title_);
    char key = 0;
    if (Tag() == '+' || Tag() == '-' || Tag() == '*' || Tag() == '/')
        key = static_cast<char>(Tag());
    form.Start(value_, key);
    bool confirmed = form.ShowModal() == mrOk;
    if (confirmed) {
        value_ = form.Value();
        if (OnChange) OnChange(this);
    }
    SetTag(confirmed ? 300 : 0);
    return confirmed;
}

// ---- TRxCalcEdit ----------------------------------------------------------------------------

TRxCalcEdit::TRxCalcEdit(TComponent* owner) : TCustomNumEdit(owner, NewWidget<QLineEdit>()) {
    auto* edit = static_cast<QLineEdit*>(Widget());
    // As a child of the line edit the button is deleted together with it by Qt.
    auto* button = new QToolButton(edit);
    button->setText("…");
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, button,
                     [this] { RunInput(this, [this] { ButtonClick(); }); });
    // The margin equals the button's width, so the digits do not run under it.
    edit->setTextMargins(0, 0, 18, 0);
    button_ = button;
    // While the base constructor ran, the override below was not yet in effect, so the button gets
    // its first place here.
    BoundsChanged();
}

void TRxCalcEdit::BoundsChanged() {
    button_->setGeometry(std::max(Width() - 18, 0), 0, 18, Height());
    TCustomNumEdit::BoundsChanged();
}

// A handler of OnButtonClick replaces the calculator altogether. A confirmed result passes through
// SetValue and so is kept within the range; a cancelled one changes nothing.
void TRxCalcEdit::ButtonClick() {
    if (OnButtonClick) {
        OnButtonClick(this);
        return;
    }
    TRxCalculator calculator(nullptr);
    calculator.SetValue(Value());
    if (calculator.Execute()) SetValue(calculator.Value());
}

}  // namespace vcl
