/*
 * Puts VCL tool buttons on QToolButton widgets and lays them out in rows on their bar. A button
 * keeps its own state, and Refresh copies it to the Qt widget together with the bar's images and
 * caption setting. Changes to the bar, its size or its children run ArrangeButtons, which also
 * refreshes the visible buttons. Clicks from Qt and from access keys meet in Click, which settles
 * the down state before any handler runs.
 */
#include "platform/vcl/toolbar.h"

#include <QToolButton>

#include "platform/vcl/comctrls_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/menus.h"

namespace vcl {

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner, NewWidget<QToolButton>()) {
    auto* button = static_cast<QToolButton*>(Widget());
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    // Qt emits clicked for a user's click but not for setChecked, so Refresh can set the check
    // mark without coming back into Click.
    QObject::connect(button, &QToolButton::clicked, button, [this] { Click(); });
    SetBounds(0, 0, 23, 22);
}

// An item that outlives the button must not notify a deleted object.
TToolButton::~TToolButton() {
    if (menuItem_) menuItem_->RemoveFreeNotification(this);
}

TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::Refresh() {
    auto* button = static_cast<QToolButton*>(Widget());
    TToolBar* bar = ToolBar();
    bool separator = style_ == tbsSeparator || style_ == tbsDivider;
    button->setEnabled(Enabled() && !separator);
    button->setAutoRaise(true);
    button->setCheckable(style_ == tbsCheck);
    // Qt ignores setChecked on a button that is not checkable, so setCheckable has to come first.
    button->setChecked(down_);
    button->setText(separator ? QString() : Q(StripHotkey(Caption())));
    button->setIcon(separator ? QIcon() : IconOf(bar ? bar->images_ : nullptr, imageIndex_));
    button->setToolButtonStyle(bar && bar->showCaptions_ ? Qt::ToolButtonTextUnderIcon
                                                         : Qt::ToolButtonIconOnly);
    if (bar && bar->images_)
        button->setIconSize(QSize(bar->images_->Width(), bar->images_->Height()));
}

void TToolButton::SetStyle(TToolButtonStyle style) {
    style_ = style;
    Refresh();
    if (ToolBar()) ToolBar()->ArrangeButtons();
}

void TToolButton::SetDown(bool down) {
    if (down == down_) return;
    down_ = down;
    // The group is every grouped check button under the same parent, wherever it stands; pressing
    // one releases the others.
    if (down && grouped_ && style_ == tbsCheck && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TToolButton*>(Parent()->Controls(i));
                b && b != this && b->grouped_ && b->style_ == tbsCheck && b->down_) {
                b->down_ = false;
                b->Refresh();
            }
    Refresh();
}

void TToolButton::SetImageIndex(int index) {
    imageIndex_ = index;
    Refresh();
}

void TToolButton::SetMenuItem(TMenuItem* item) {
    if (menuItem_) menuItem_->RemoveFreeNotification(this);
    menuItem_ = item;
    // The item's properties are copied as they are now. A null item leaves the earlier ones in
    // place, and an item without an image keeps the button's own.
    if (item) {
        item->FreeNotification(this);
        SetCaption(item->Caption());
        SetHint(item->Hint());
        SetEnabled(item->Enabled());
        if (item->ImageIndex() >= 0) SetImageIndex(item->ImageIndex());
    }
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Click tests these pointers for null before use, so a freed item or menu has to be cleared
    // here.
    if (operation == opRemove && component == menuItem_) menuItem_ = nullptr;
    if (operation == opRemove && component == dropdownMenu_) dropdownMenu_ = nullptr;
}

void TToolButton::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    Refresh();
    if (ToolBar()) ToolBar()->ArrangeButtons();
}

void TToolButton::EnabledChanged() {
    Refresh();
}

bool TToolButton::DialogChar(char ch) {
    if (style_ == tbsSeparator || style_ == tbsDivider) return false;
    if (!IsAccel(ch, Caption()) || !Enabled() || !Showing()) return false;
    Click();
    return true;
}

void TToolButton::Click() {
    RunInput(this, [this] {
        if (style_ == tbsSeparator || style_ == tbsDivider) return;
        // Qt has already toggled its check mark when this runs. A grouped button that is down and
        // may not be released keeps down_, and Refresh sets the mark back to match.
        if (style_ == tbsCheck) {
            if (!down_)
                SetDown(true);
            else if (!grouped_ || allowAllUp_)
                SetDown(false);
            else
                Refresh();
        }
        // A handler takes the place of the menu item's click; the two do not both run.
        if (OnClick)
            OnClick(this);
        else if (menuItem_)
            menuItem_->Click();
        if (style_ == tbsDropDown && dropdownMenu_) {
            TPoint p = ClientToScreen(Point(0, Height()));
            dropdownMenu_->Popup(p.X, p.Y);
        }
    });
}

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

void TToolBar::SetButtonWidth(int width) {
    buttonWidth_ = width;
    ArrangeButtons();
}

void TToolBar::SetButtonHeight(int height) {
    buttonHeight_ = height;
    ArrangeButtons();
}

void TToolBar::SetShowCaptions(bool on) {
    showCaptions_ = on;
    ArrangeButtons();
}

void TToolBar::SetFlat(bool on) {
    flat_ = on;
    ArrangeButtons();
}

void TToolBar::SetImages(TImageList* images) {
    if (images_) images_->RemoveFreeNotification(this);
    images_ = images;
    if (images) images->FreeNotification(this);
    ArrangeButtons();
}

void TToolBar::SetWrapable(bool on) {
    wrapable_ = on;
    ArrangeButtons();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == images_) images_ = nullptr;
}

int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
    return n;
}

// The index counts tool buttons alone: with a button, an edit and a button on the bar, index 1 is
// the third child.
TToolButton* TToolBar::Buttons(int index) const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && n++ == index) return b;
    IndexError(index);
}

void TToolBar::ArrangeButtons() {
    // Moving children can lead back here through ControlsChanged or BoundsChanged, and such nested
    // calls return at once.
    if (arranging_) return;
    arranging_ = true;
    int x = 0, y = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        auto* button = dynamic_cast<TToolButton*>(c);
        if (button) button->Refresh();
        int w =
            button ? (button->style_ == tbsSeparator || button->style_ == tbsDivider ? 8
                                                                                     : buttonWidth_)
                   : c->Width();
        int h = button ? buttonHeight_ : c->Height();
        // With buttons 23 wide in a client width of 60, the third would end at 69 and starts a new
        // row. The test of x keeps a control wider than the bar from leaving an empty row before
        // it.
        if (wrapable_ && x > 0 && x + w > ClientWidth()) {
            x = 0;
            y += buttonHeight_;
        }
        c->SetBounds(x, y, w, h);
        x += w;
        // A button's own wrap ends the row after it, even when wrapable_ is off.
        if (button && button->wrap_) {
            x = 0;
            y += buttonHeight_;
        }
    }
    arranging_ = false;
}

void TToolBar::ControlsChanged() {
    ArrangeButtons();
}

void TToolBar::BoundsChanged() {
    TWinControl::BoundsChanged();
    ArrangeButtons();
}

}  // namespace vcl
