/*
 * Shows a program icon in the desktop's tray through QSystemTrayIcon. The setters store their
 * value, and those for visibility and hint pass through Update(), which creates, refreshes or
 * hides the Qt icon. Clicks on the icon go back through RunInput to the event handlers or the
 * pop-up menu.
 */
#include "platform/vcl/trayicon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "platform/vcl/controls_qt.h"
#include "platform/vcl/menus.h"

namespace vcl {

namespace {

// The program's window icon, or a plain sign of the suite when it has none.
QIcon TrayPicture() {
    QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull()) return icon;
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so the corners outside the rounded square must be
    // cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 84, 166));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(1, 1, 30, 30, 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(22);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, "T");
    return QIcon(pixmap);
}

}  // namespace

// Keeps the Qt type out of the header. The icon stays null until Update() first has to show it.
struct TTrayIconImpl {
    std::unique_ptr<QSystemTrayIcon> icon;
};

TTrayIcon::TTrayIcon(TComponent* owner)
    : TComponent(owner), impl_(std::make_unique<TTrayIconImpl>()) {}

// Defined here because unique_ptr needs the complete TTrayIconImpl to delete it.
TTrayIcon::~TTrayIcon() = default;

bool TTrayIcon::Available() {
    // Qt has to have its application object before it can be asked about the tray.
    EnsureQtApplication();
    return !OffscreenDisplay() && QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::SetVisible(bool visible) {
    visible_ = visible;
    Update();
}

void TTrayIcon::SetHint(const std::string& hint) {
    hint_ = hint;
    Update();
}

void TTrayIcon::SetPopupMenu(TPopupMenu* menu) {
    // The notification moves from the old menu to the new one. Without it, popupMenu_ would dangle
    // once the menu is freed. Null just removes the menu.
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    if (menu) menu->FreeNotification(this);
}

void TTrayIcon::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TTrayIcon::Update() {
    if (!visible_ || !Available()) {
        // The Qt icon is hidden but kept, so a later show reuses it and the signal is connected
        // just once.
        if (impl_->icon) impl_->icon->hide();
        return;
    }
    if (!impl_->icon) {
        impl_->icon = std::make_unique<QSystemTrayIcon>(TrayPicture());
        QObject::connect(impl_->icon.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             switch (reason) {
                                 case QSystemTrayIcon::Trigger:
                                     SimulateClick();
                                     break;
                                 case QSystemTrayIcon::DoubleClick:
                                     SimulateDblClick();
                                     break;
                                 case QSystemTrayIcon::Context:
                                     RunInput(this, [this] { ShowPopupMenu(); });
                                     break;
                                 default:
                                     break;
                             }
                         });
    }
    impl_->icon->setToolTip(QString::fromStdString(hint_));
    impl_->icon->show();
}

void TTrayIcon::ShowPopupMenu() {
    if (!popupMenu_) return;
    const QPoint at = QCursor::pos();
    // Set before the menu opens, so that its handlers can tell which component it was opened for.
    popupMenu_->SetPopupComponent(this);
    popupMenu_->Popup(at.x(), at.y());
}

void TTrayIcon::SimulateClick() {
    RunInput(this, [this] {
        if (OnClick) OnClick(this);
    });
}

void TTrayIcon::SimulateDblClick() {
    RunInput(this, [this] {
        if (OnDblClick) OnDblClick(this);
    });
}

}  // namespace vcl
