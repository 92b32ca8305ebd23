/*
 * Puts a box's controls on an inner widget that a Qt scroll area moves behind its viewport. The
 * inner widget is handed out as the client widget, while the client size is read from the
 * viewport, so it tells what is visible and not how far the box scrolls. A change of the controls
 * or of the bounds sizes the inner widget again.
 */
#include "platform/vcl/scrollbox.h"

#include <unistd.h>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/menus.h"

namespace vcl {

// ---- TScrollBox -----------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner, NewWidget<QScrollArea>()) {
    auto* area = static_cast<QScrollArea*>(Widget());
    content_ = new QWidget;
    area->setWidget(content_);
    area->setWidgetResizable(false);
    Impl().Watch(area->viewport());
    Impl().Watch(content_);
    SetBounds(0, 0, 185, 41);
}

QWidget* TScrollBox::ClientWidget() const {
    return content_;
}

int TScrollBox::ClientWidth() const {
    return static_cast<QScrollArea*>(Widget())->viewport()->width();
}

int TScrollBox::ClientHeight() const {
    return static_cast<QScrollArea*>(Widget())->viewport()->height();
}

// Starts from the viewport's size so that the inner widget fills at least what is seen, then grows
// to the far edges of visible unaligned controls. In a viewport 185 wide, a control at Left 150
// with Width 100 makes it 250 wide.
void TScrollBox::ControlsChanged() {
    int w = ClientWidth(), h = ClientHeight();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible() || c->Align() != alNone) continue;
        w = std::max(w, c->Left() + c->Width());
        h = std::max(h, c->Top() + c->Height());
    }
    content_->resize(w, h);
}

void TScrollBox::BoundsChanged() {
    ControlsChanged();
    TWinControl::BoundsChanged();
}

}  // namespace vcl
