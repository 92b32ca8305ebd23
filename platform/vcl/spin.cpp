/*
 * Turns a line edit into a whole-number field with two arrow buttons laid over its right edge. The
 * text is the sole store of the value: Value parses and limits it, SetValue limits and writes it,
 * and the arrows and keys step through both. Typing is filtered by character alone, so a malformed
 * or out-of-range text can stand until DoExit rewrites it.
 */
#include "platform/vcl/spin.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "platform/vcl/controls_qt.h"
#include "platform/vcl/dialogs.h"

namespace vcl {

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner, NewWidget<QLineEdit>()) {
    auto* edit = static_cast<QLineEdit*>(Widget());
    auto* buttons = new QWidget(edit);
    auto* layout = new QVBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(buttons);
    auto* down = new QToolButton(buttons);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        // Clicking an arrow must not take the focus from the edit, as that would end the editing.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    QObject::connect(up, &QToolButton::clicked, up,
                     [this] { RunInput(this, [this] { UpClick(); }); });
    QObject::connect(down, &QToolButton::clicked, down,
                     [this] { RunInput(this, [this] { DownClick(); }); });
    // Keeps the text clear of the arrows, and must match the 16 pixels used in BoundsChanged.
    edit->setTextMargins(0, 0, 16, 0);
    buttons_ = buttons;
    // buttons_ has to be set by now, since BoundsChanged places it.
    BoundsChanged();
    SetText("0");
}

void TSpinEdit::BoundsChanged() {
    buttons_->setGeometry(std::max(Width() - 16, 0), 0, 16, Height());
    TCustomEdit::BoundsChanged();
}

void TSpinEdit::KeyDown(WORD& key, TShiftState shift) {
    if (key == VK_UP)
        UpClick();
    else if (key == VK_DOWN)
        DownClick();
    TCustomEdit::KeyDown(key, shift);
}

// The typing rule comes first; the form's handler sees only what passed it.
void TSpinEdit::KeyPress(char& key) {
    if (!IsValidChar(key)) {
        key = 0;
        MessageBeep(0);
        return;
    }
    TCustomEdit::KeyPress(key);
}

bool TSpinEdit::IsValidChar(char key) const {
    unsigned char c = static_cast<unsigned char>(key);
    bool valid = (key >= '0' && key <= '9') || key == '+' || key == '-' || key == '.' ||
                 (c < 32 && key != '\r');
    // With the editor off, printable characters and backspace (8) are refused, while other control
    // keys still pass.
    if (!editorEnabled_ && valid && (c >= 32 || key == 8)) return false;
    return valid;
}

int TSpinEdit::CheckValue(int v) const {
    // Equal limits mean no limit, whatever their value.
    if (maxValue_ != minValue_) {
        if (v < minValue_) return minValue_;
        if (v > maxValue_) return maxValue_;
    }
    return v;
}

void TSpinEdit::SetMinValue(int v) {
    minValue_ = v;
}

void TSpinEdit::SetMaxValue(int v) {
    maxValue_ = v;
}

int TSpinEdit::Value() const {
    std::string text = Text();
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "1.5" stops at the point and gives minValue_, though the
    // point may be typed.
    if (text.empty() || end == text.c_str() || *end != '\0') return minValue_;
    return CheckValue(static_cast<int>(v));
}

void TSpinEdit::SetValue(int v) {
    SetText(std::to_string(CheckValue(v)));
}

void TSpinEdit::UpClick() {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    // SetValue limits the step: from 9 by 5 with a maximum of 10 gives 10.
    SetValue(Value() + increment_);
}

void TSpinEdit::DownClick() {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    SetValue(Value() - increment_);
}

void TSpinEdit::DoExit() {
    // Brings the text to its plain form before the base class handles the exit: "007" becomes "7",
    // and 150 with limits of 0 and 100 becomes "100".
    if (CheckValue(Value()) != Value() || Text() != std::to_string(Value())) SetValue(Value());
    TCustomEdit::DoExit();
}

}  // namespace vcl
