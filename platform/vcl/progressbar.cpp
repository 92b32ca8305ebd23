/*
 * Shows a bounded number on a QProgressBar. The setters keep the position in bounds in their own
 * fields, and Apply then copies range and position to the widget, so the fields lead and the
 * widget follows.
 */
#include "platform/vcl/progressbar.h"

#include <QProgressBar>
#include <algorithm>

#include "platform/vcl/comctrls_qt.h"
#include "platform/vcl/controls_qt.h"

namespace vcl {

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner, NewWidget<QProgressBar>()) {
    static_cast<QProgressBar*>(Widget())->setTextVisible(false);
    Apply();
    SetBounds(0, 0, 150, 16);
}

// The range goes first because Qt ignores a value outside the current range. A Max below Min is
// shown as an empty range at Min.
void TProgressBar::Apply() {
    auto* bar = static_cast<QProgressBar*>(Widget());
    bar->setRange(min_, std::max(max_, min_));
    bar->setValue(position_);
}

void TProgressBar::SetMin(int v) {
    min_ = v;
    position_ = std::max(position_, min_);
    Apply();
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    position_ = std::min(position_, max_);
    Apply();
}

void TProgressBar::SetPosition(int v) {
    // std::clamp needs its lower bound not above its upper one, hence the larger of Max and Min.
    position_ = std::clamp(v, min_, std::max(max_, min_));
    Apply();
}

void TProgressBar::StepIt() {
    // Stepping past the end starts again from Min, as the window system's bar does.
    int next = position_ + step_;
    // Max and Min count as neighbouring positions: with 0 to 100, 95 plus a step of 10 gives 105,
    // which becomes 0 + 5 - 1 = 4.
    if (next > max_) next = min_ + (next - max_) - 1;
    SetPosition(next);
}

void TProgressBar::StepBy(int delta) {
    SetPosition(position_ + delta);
}

void TProgressBar::SetOrientation(TProgressBarOrientation o) {
    orientation_ = o;
    static_cast<QProgressBar*>(Widget())->setOrientation(o == pbVertical ? Qt::Vertical
                                                                         : Qt::Horizontal);
}

}  // namespace vcl
