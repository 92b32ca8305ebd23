/*
 * Steps a bounded integer with two stacked arrow buttons and writes it as text into an associated
 * control. Arrow clicks and direct calls both pass through SetPosition, which clamps the value and
 * then shows it. The associated control is not owned: a free notification clears the pointer when
 * that control goes away.
 */
#include "platform/vcl/updown.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/vcl/comctrls_qt.h"
#include "platform/vcl/controls_qt.h"

namespace vcl {

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(Widget());
    auto* down = new QToolButton(Widget());
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    QObject::connect(up, &QToolButton::clicked, up, [this] { ClickButton(btNext); });
    QObject::connect(down, &QToolButton::clicked, down, [this] { ClickButton(btPrev); });
    SetBounds(0, 0, 15, 25);
}

void TUpDown::SetAssociate(TWinControl* control) {
    if (associate_) associate_->RemoveFreeNotification(this);
    associate_ = control;
    if (!control) return;
    control->FreeNotification(this);
    if (control->Parent()) SetParent(control->Parent());
    int left =
        alignButton_ == udRight ? control->Left() + control->Width() : control->Left() - Width();
    // Computed after SetParent, so both controls share one coordinate system. With udRight, a
    // control at left 10 and 50 wide puts the buttons at 60.
    SetBounds(left, control->Top(), Width(), control->Height());
    ShowPosition();
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == associate_) associate_ = nullptr;
}

void TUpDown::SetPosition(int v) {
    // The setters accept any min_ and max_, and std::clamp needs its low bound not above the high
    // one.
    position_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    ShowPosition();
}

void TUpDown::ShowPosition() {
    if (!associate_) return;
    std::string text = std::to_string(std::abs(position_));
    // Commas go in from the right before the sign is added: 1234567 gets one at index 4, then at
    // 1, giving 1,234,567.
    if (thousands_)
        for (int i = static_cast<int>(text.size()) - 3; i > 0; i -= 3)
            text.insert(static_cast<std::size_t>(i), ",");
    if (position_ < 0) text = "-" + text;
    associate_->SetText(text);
}

void TUpDown::ClickButton(TUDBtnType button) {
    RunInput(this, [&] {
        bool allow = true;
        if (OnChanging) OnChanging(this, allow);
        if (!allow) return;
        int next = position_ + (button == btNext ? increment_ : -increment_);
        // From 100 with a maximum of 100, a step of 1 gives 101, which becomes min_ when wrapping
        // and stays at 100 otherwise.
        if (next > max_) next = wrap_ ? min_ : max_;
        if (next < min_) next = wrap_ ? max_ : min_;
        SetPosition(next);
        if (OnClick) OnClick(this, button);
    });
}

}  // namespace vcl
