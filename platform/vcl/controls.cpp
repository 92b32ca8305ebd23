/*
 * Holds the behaviour that controls share. Position, font, colours and state live in the control's
 * own fields and are pushed to a Qt widget, which may be absent. Simulated input runs through
 * RunInput into virtual methods, which fire the handlers. Fonts and colours pass down to children
 * that follow their parent, and the Delivering flag tells an inherited font from one the control
 * chose. The drag state reached through Drag() is shared between controls. On destruction a
 * control leaves its form, parent, menu and drag before its widget is deleted.
 */
#include "platform/vcl/controls.h"

#include <QApplication>
#include <algorithm>

#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/controls_qt.h"

namespace vcl {

namespace {

// A control's own colours hold while it is enabled; disabled, it looks as the style draws a
// disabled control (greyed), as in the class library.
void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

}  // namespace

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), font_(std::make_unique<TFont>()), impl_(std::make_unique<TControlImpl>()) {
    impl_->Widget = widget;
    impl_->Filter = std::make_unique<ControlEventFilter>(this);
    if (widget) {
        WidgetControls()[widget] = this;
        widget->installEventFilter(impl_->Filter.get());
        QSize size = widget->size();
        width_ = size.width();
        height_ = size.height();
    }
    // A font change that does not come from the parent ends the following of the parent's font.
    // Children are told last, and those that follow this control copy the new font, which carries
    // it down the tree.
    font_->OnChange = [this](TObject*) {
        if (!impl_->Delivering) parentFont_ = false;
        ApplyFont();
        if (auto* win = dynamic_cast<TWinControl*>(this))
            for (TControl* c : win->controls_) c->ParentFontChanged();
    };
    if (widget) widget->setFont(ToQFont(*font_));
}

TControl::~TControl() {
    SetDestroying();
    // The form is found through the parent chain, so this comes before the control leaves its
    // parent.
    if (TFormSite* form = ParentFormSite(this);
        form && form != FormSite() && form->SiteActiveControl() == this)
        form->SiteForgetActiveControl();
    if (parent_) parent_->RemoveControl(this);
    if (popupSite_) popupSite_->MenuComponent().RemoveFreeNotification(this);
    // A drag whose source is destroyed ends without OnEndDrag. The cursor is restored only for a
    // started drag, because Qt stacks override cursors and an extra restore would take off one
    // that belongs to other code.
    if (Drag().source == this) {
        if (Drag().started) QApplication::restoreOverrideCursor();
        Drag() = DragInProgress{};
    }
    if (impl_->Widget) {
        // The map entry and the event filter go first, so events sent while the widget is being
        // deleted find no way back to this half-destroyed control.
        WidgetControls().erase(impl_->Widget.data());
        impl_->Widget->removeEventFilter(impl_->Filter.get());
        delete impl_->Widget.data();
    }
}

QWidget* TControl::Widget() const {
    return impl_->Widget.data();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) throw base::EInvalidOperation("A control cannot have itself as its parent");
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    bool sized = width != width_ || height != height_;
    if (!sized && left == left_ && top == top_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (QWidget* w = Widget()) {
        bool was = impl_->Delivering;
        impl_->Delivering = true;
        if (w->isWindow()) {
            w->move(left, top);
            w->resize(width, height);
        } else {
            w->setGeometry(left, top, width, height);
        }
        impl_->Delivering = was;
    }
    if (sized) BoundsChanged();
    if (parent_ && align_ != alNone) parent_->AlignControls();
    if (parent_) parent_->ControlsChanged();
}

void TControl::BoundsChanged() {
    Resize();
}

void TControl::Resize() {
    Fire(OnResize);
}

void TControl::SetClientWidth(int v) {
    // Adds what the frame takes: at width 300 with a client width of 292, asking for 400 sets 400
    // + 8 = 408.
    SetWidth(v + (Width() - ClientWidth()));
}

void TControl::SetClientHeight(int v) {
    SetHeight(v + (Height() - ClientHeight()));
}

TPoint TControl::ClientToScreen(TPoint p) const {
    QWidget* w = Widget();
    if (!w) return p;
    QPoint q = w->mapToGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    QWidget* w = Widget();
    if (!w) return p;
    QPoint q = w->mapFromGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    if (parent_) parent_->AlignControls();
}

void TControl::SetAnchors(TAnchors anchors) {
    anchors_ = anchors;
}

// Stops at the first form up the chain, so a form inside a frame is judged by its own flag and not
// by what holds it. A visible control without a parent counts as showing.
bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
        if (c->FormSite()) return true;
    }
    return true;
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    VisibleChanged();
}

void TControl::VisibleChanged() {
    if (QWidget* w = Widget()) w->setVisible(visible_ && (parent_ || w->isWindow()));
    if (parent_) parent_->AlignControls();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Qt disables child widgets along with this one, but the child controls' own enabled_ flags
    // stay as they were.
    if (QWidget* w = Widget()) w->setEnabled(enabled);
    EnabledChanged();
}

void TControl::SetText(const std::string& text) {
    if (GetText() == text) return;
    SetTextValue(text);
    TextChanged();
}

void TControl::SetTextValue(const std::string& text) {
    text_ = text;
}

void TControl::SetParentFont(bool on) {
    parentFont_ = on;
    if (on && parent_) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || !parent_) return;
    bool was = impl_->Delivering;
    // Delivering keeps the font's OnChange from clearing parentFont_, since a font copied from the
    // parent is not the control's own choice. The earlier value is put back afterwards, so nested
    // calls leave the flag set.
    impl_->Delivering = true;
    font_->Assign(parent_->Font());
    impl_->Delivering = was;
}

void TControl::FontChanged() {}

void TControl::ApplyFont() {
    if (QWidget* w = Widget()) {
        w->setFont(ToQFont(*font_));
        QPalette pal = w->palette();
        QColor color = ToQColor(font_->Color());
        SetEnabledColor(pal, QPalette::WindowText, color);
        SetEnabledColor(pal, QPalette::Text, color);
        SetEnabledColor(pal, QPalette::ButtonText, color);
        w->setPalette(pal);
    }
    FontChanged();
}

void TControl::SetColor(TColor color) {
    // Cleared before the comparison: setting the colour the control already has still makes it the
    // control's own, and later changes of the parent pass it by.
    parentColor_ = false;
    if (color == color_) return;
    color_ = color;
    ApplyColor();
    if (auto* win = dynamic_cast<TWinControl*>(this))
        for (TControl* c : win->controls_) c->ParentColorChanged();
}

void TControl::SetParentColor(bool on) {
    parentColor_ = on;
    if (on) ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (!parentColor_ || !parent_) return;
    SetColor(parent_->Color());
    // SetColor has just cleared the flag, so it is set again; otherwise the control would follow
    // its parent only once.
    parentColor_ = true;
}

void TControl::ApplyColor() {
    ColorChanged();
}

void TControl::ColorChanged() {
    QWidget* w = Widget();
    if (!w) return;
    QPalette pal = w->palette();
    QColor c = ToQColor(color_);
    SetEnabledColor(pal, QPalette::Window, c);
    SetEnabledColor(pal, QPalette::Base, c);
    SetEnabledColor(pal, QPalette::Button, c);
    w->setPalette(pal);
}

void TControl::SetHint(const std::string& hint) {
    hint_ = hint;
    if (QWidget* w = Widget()) {
        // The text before '|' is the tool tip; the rest is for the status line.
        auto bar = hint.find('|');
        // For "Print|Prints the list" bar is 5 and the tip is "Print"; without a bar, find gives
        // npos and substr takes the whole hint.
        w->setToolTip(showHint_ ? QString::fromStdString(hint.substr(0, bar)) : QString());
    }
}

void TControl::SetShowHint(bool on) {
    showHint_ = on;
    SetHint(hint_);
}

void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    if (QWidget* w = Widget()) {
        if (cursor == crDefault)
            w->unsetCursor();
        else
            w->setCursor(ToQtCursor(cursor));
    }
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Both pointers name the same menu and must go together; the destructor still uses popupSite_
    // and would reach a destroyed menu.
    if (operation == opRemove && popupSite_ && component == &popupSite_->MenuComponent()) {
        popupMenu_ = nullptr;
        popupSite_ = nullptr;
    }
}

void TControl::Click() {
    RunInput(this, [this] { Fire(OnClick); });
}

void TControl::DblClick() {
    Fire(OnDblClick);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::SimulateMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    RunInput(this, [&] {
        if (button == mbLeft) impl_->Pressed = true;
        if (button == mbLeft) shift.Include(ssLeft);
        MouseDown(button, shift, x, y);
    });
}

void TControl::SimulateMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    RunInput(this, [&] {
        // Decided before MouseUp runs, because its handler may resize the control. The right and
        // bottom edges lie outside: at width 75, x 74 can click and x 75 cannot. enabled_ is read
        // after the handler, so disabling the control there stops the click.
        bool click =
            impl_->Pressed && button == mbLeft && x >= 0 && y >= 0 && x < width_ && y < height_;
        impl_->Pressed = false;
        MouseUp(button, shift, x, y);
        if (click && enabled_) Click();
    });
}

void TControl::SimulateMouseMove(TShiftState shift, int x, int y) {
    RunInput(this, [&] { MouseMove(shift, x, y); });
}

void TControl::BeginDrag(bool immediate) {
    // One drag at a time, whichever control started it.
    if (Drag().source) return;
    DragInProgress& drag = Drag();
    drag = DragInProgress{};
    drag.source = this;
    drag.sourceAlive = Lifetime();
    if (immediate) StartDrag(*this);
}

void TControl::EndDrag(bool drop) {
    // Works on a copy and clears the shared state before the handlers run, so Dragging() is false
    // inside them and one of them may begin a new drag.
    DragInProgress drag = Drag();
    if (drag.source != this) return;
    Drag() = DragInProgress{};
    if (drag.started) QApplication::restoreOverrideCursor();
    TControl* target = drag.targetAlive.expired() ? nullptr : drag.target;
    bool dropped = drop && drag.started && target && drag.accepted;
    if (dropped && target->OnDragDrop)
        target->OnDragDrop(target, this, drag.targetPoint.X, drag.targetPoint.Y);
    // OnDragDrop may have destroyed this control, so the copied token is tested before the member
    // OnEndDrag is read. A drag that never started ends without events.
    if (drag.started && !drag.sourceAlive.expired() && OnEndDrag)
        OnEndDrag(this, dropped ? target : nullptr, drag.targetPoint.X, drag.targetPoint.Y);
}

bool TControl::Dragging() const {
    return Drag().source == this;
}

void TControl::SimulateDragDrop(TControl& target, int x, int y) {
    RunInput(this, [&] {
        BeginDrag(true);
        TControlImpl::DragTo(&target, Point(x, y));
        EndDrag(true);
    });
}

bool TControl::MouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    return handled;
}

void TControl::SimulateMouseWheel(int wheelDelta, TShiftState shift) {
    RunInput(this, [&] { MouseWheel(shift, wheelDelta, Point(0, 0)); });
}

void TControl::SimulateDblClick() {
    RunInput(this, [&] {
        // The virtual methods are called directly, so Pressed is not set and the click test of
        // SimulateMouseUp is not run.
        MouseDown(mbLeft, TShiftState{ssLeft, ssDouble}, 0, 0);
        DblClick();
        MouseUp(mbLeft, {}, 0, 0);
    });
}

void TControl::BringToFront() {
    if (QWidget* w = Widget(); w && !w->isWindow()) w->raise();
    if (parent_) {
        // The list runs from back to front, in step with the stacking of the widgets: the last
        // entry is on top.
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        list.push_back(this);
    }
}

void TControl::SendToBack() {
    if (QWidget* w = Widget()) w->lower();
    if (parent_) {
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        list.insert(list.begin(), this);
        parent_->AlignControls();
    }
}

void TControl::Invalidate() {
    // update() queues a paint and Qt merges several into one, while repaint() draws before it
    // returns.
    if (QWidget* w = Widget()) w->update();
}

void TControl::Repaint() {
    if (QWidget* w = Widget()) w->repaint();
}

void TControl::Update() {
    if (QWidget* w = Widget()) w->repaint();
}

// ---- TGraphicControl and TCustomControl -----------------------------------------------------

namespace {
PaintedWidget* NewPaintedWidget() {
    return NewWidget<PaintedWidget>();
}
}  // namespace

TGraphicControl::TGraphicControl(TComponent* owner) : TGraphicControl(owner, NewPaintedWidget()) {}

TGraphicControl::TGraphicControl(TComponent* owner, QWidget* widget)
    : TControl(owner, widget), canvas_(std::make_unique<TCanvas>()) {
    if (auto* p = dynamic_cast<PaintedWidget*>(widget)) p->Control = this;
    widget->setFocusPolicy(Qt::NoFocus);
}

TGraphicControl::~TGraphicControl() {
    // Runs before TControl's destructor deletes the widget, so a paint in between cannot reach a
    // canvas that is already gone.
    if (auto* p = dynamic_cast<PaintedWidget*>(Widget())) p->Control = nullptr;
}

TCanvas& TGraphicControl::Canvas() {
    return *canvas_;
}

TCustomControl::TCustomControl(TComponent* owner) : TCustomControl(owner, NewPaintedWidget()) {}

TCustomControl::TCustomControl(TComponent* owner, QWidget* widget)
    : TWinControl(owner, widget), canvas_(std::make_unique<TCanvas>()) {
    if (auto* p = dynamic_cast<PaintedWidget*>(widget)) p->Control = this;
}

TCustomControl::~TCustomControl() {
    if (auto* p = dynamic_cast<PaintedWidget*>(Widget())) p->Control = nullptr;
}

TCanvas& TCustomControl::Canvas() {
    return *canvas_;
}

// The search starts with the control itself, so a form gives its own site, and a null control
// gives nullptr. Called from ~TControl, the virtual FormSite() has fallen back to the base
// version, which returns nullptr, so the search goes on to the parents.
TFormSite* ParentFormSite(const TControl* control) {
    // An MDI child is a form of its own even while it sits in its frame.
    for (const TControl* c = control; c; c = c->Parent())
        if (TFormSite* form = c->FormSite()) return form;
    return nullptr;
}

TControlsApplication& ControlsApplication() {
    static TControlsApplication application;
    return application;
}

}  // namespace vcl
