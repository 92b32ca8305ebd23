/*
 * Puts a tool button over the right edge of a line edit and keeps both in step with the control's
 * size. A new width or a resize goes through PlaceButton, which moves the button and keeps the
 * same width free of text; a click goes through SimulateButtonClick to the virtual ButtonClick and
 * its event.
 */
#include "platform/vcl/comboedit.h"

#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

#include "platform/vcl/controls_qt.h"

namespace vcl {

TCustomComboEdit::TCustomComboEdit(TComponent* owner)
    : TCustomEdit(owner, NewWidget<QLineEdit>()), glyph_(std::make_unique<TBitmap>()) {
    auto* edit = static_cast<QLineEdit*>(Widget());
    auto* button = new QToolButton(edit);
    button->setText("…");
    // The button takes no focus, so pressing it leaves the focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, button, [this] { SimulateButtonClick(); });
    button_ = button;
    PlaceButton();
}

TCustomComboEdit::~TCustomComboEdit() = default;

TComboEdit::TComboEdit(TComponent* owner) : TCustomComboEdit(owner) {}

void TCustomComboEdit::SetButtonWidth(int width) {
    buttonWidth_ = std::max(width, 0);
    PlaceButton();
}

void TCustomComboEdit::SetGlyph(const TBitmap& glyph) {
    glyph_->Assign(glyph);
    auto* button = static_cast<QToolButton*>(button_);
    if (glyph_->Empty())
        button->setIcon(QIcon());
    else
        button->setIcon(QIcon(QPixmap::fromImage(ImageOf(*glyph_))));
}

void TCustomComboEdit::ButtonClick() {
    Fire(OnButtonClick);
}

void TCustomComboEdit::SimulateButtonClick() {
    // A hidden button (width 0) or a disabled control ignores the press.
    if (buttonWidth_ > 0 && Enabled()) RunInput(this, [this] { ButtonClick(); });
}

void TCustomComboEdit::BoundsChanged() {
    PlaceButton();
    TCustomEdit::BoundsChanged();
}

void TCustomComboEdit::PlaceButton() {
    button_->setVisible(buttonWidth_ > 0);
    // A control 121 wide with a button of 21 has it at x = 100; one narrower than its button has
    // it at 0.
    button_->setGeometry(std::max(Width() - buttonWidth_, 0), 0, buttonWidth_, Height());
    static_cast<QLineEdit*>(Widget())->setTextMargins(0, 0, buttonWidth_, 0);
}

void SetEditRightMargin(TCustomEdit& edit, int right) {
    if (auto* line = qobject_cast<QLineEdit*>(edit.Widget())) line->setTextMargins(0, 0, right, 0);
}

}  // namespace vcl
