/*
 * Shows a list of texts as a Qt tab bar and keeps the selected index itself, with the bar
 * following it. A change to the list runs Rebuild; a click on the bar goes through
 * SimulateSelectTab to SetTabIndex, where OnChange can refuse before OnClick fires. The updating_
 * flag is set while the code changes the bar, so the click handler does nothing meanwhile.
 */
#include "platform/vcl/tabs.h"

#include <QTabBar>

#include "platform/vcl/controls_qt.h"
#include "platform/vcl/strings_qt.h"

namespace vcl {

TTabSet::TTabSet(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    auto* bar = new QTabBar(Widget());
    bar->setShape(QTabBar::RoundedSouth);
    bar->setExpanding(false);
    bar->setFocusPolicy(Qt::NoFocus);
    tabBar_ = bar;
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [this](int index) {
        if (!updating_ && index >= 0) SimulateSelectTab(index);
    });
    bar->show();
    auto tabs = std::make_unique<TNotifyStrings>();
    tabs->Changed = [this] { Rebuild(); };
    tabs_ = std::move(tabs);
    SetBounds(0, 0, 185, 21);
}

TTabSet::~TTabSet() = default;

void TTabSet::Rebuild() {
    auto* bar = static_cast<QTabBar*>(tabBar_);
    updating_ = true;
    while (bar->count() > 0) bar->removeTab(0);
    for (int i = 0; i < tabs_->Count(); ++i) bar->addTab(QString::fromStdString(tabs_->Strings(i)));
    // A shorter list pulls the index back without asking OnChange: index 3 with two tabs left
    // becomes 1, and an empty list gives -1.
    if (tabIndex_ >= tabs_->Count()) tabIndex_ = tabs_->Count() - 1;
    bar->setCurrentIndex(tabIndex_);
    updating_ = false;
}

void TTabSet::SetTabIndex(int index) {
    if (index == tabIndex_ || index < -1 || index >= tabs_->Count()) return;
    bool allow = true;
    if (OnChange) OnChange(this, index, allow);
    if (!allow) return;
    // Stored before OnClick fires, so its handlers already read the new index.
    tabIndex_ = index;
    updating_ = true;
    static_cast<QTabBar*>(tabBar_)->setCurrentIndex(index);
    updating_ = false;
    Fire(OnClick);
}

void TTabSet::SimulateSelectTab(int index) {
    RunInput(this, [&] {
        SetTabIndex(index);
        // A refused change leaves the bar showing the old tab.
        updating_ = true;
        static_cast<QTabBar*>(tabBar_)->setCurrentIndex(tabIndex_);
        updating_ = false;
    });
}

void TTabSet::BoundsChanged() {
    static_cast<QTabBar*>(tabBar_)->setGeometry(0, 0, Width(), Height());
    TWinControl::BoundsChanged();
}

}  // namespace vcl
