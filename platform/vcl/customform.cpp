/*
 * Forms are built on Qt here as ordinary windows, MDI frames and MDI children. A form's outer
 * widget holds an optional menu bar and a client widget for its controls; a child's outer widget
 * sits in a sub-window of the frame. SetVisible leads through creation, placing, observers and
 * OnShow to the Qt window. Closing asks CloseQuery and OnClose, directly in Close or through
 * CloseModalIfDone for a modal form. The front entry of mdiChildren_ is the active child, an order
 * several methods rely on. The application is reached through the hooks of FormsApplication, which
 * are tested before use because they may be unset.
 */
#include "platform/vcl/customform.h"

#include <unistd.h>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

#include "platform/base/exceptions.h"
#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/firstfield.h"
#include "platform/vcl/graphics_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/menus.h"

namespace vcl {

namespace {

TCustomForm* MainFormOfApplication() {
    const TFormsApplication& a = FormsApplication();
    return a.MainForm ? a.MainForm() : nullptr;
}

TCustomForm* ActiveFormOfScreen() {
    const TFormsApplication& a = FormsApplication();
    return a.ActiveForm ? a.ActiveForm() : nullptr;
}

void MakeActiveForm(TCustomForm* form) {
    if (FormsApplication().SetActiveForm) FormsApplication().SetActiveForm(form);
}

// Called inside a handler: the application shows the exception, or it goes on to the caller.
void HandleFormException(TObject* sender) {
    // The bare throw passes on the exception being handled, so this may be called just from inside
    // a catch block.
    if (!FormsApplication().HandleException) throw;
    FormsApplication().HandleException(sender);
}

// How far each cascaded child lies below and to the right of the one under it.
constexpr int CascadeStep = 24;

// The place of the n-th child of a cascade in an area of that size: n steps down and to the
// right, starting again at the top left corner wherever a window of that size would pass the
// area's right or bottom edge.
QPoint CascadePlace(int n, QSize window, QSize area) {
    // A 400 by 300 window in a 1000 by 600 area has 25 steps across and 12 down, so 13 places:
    // child 12 lies at 288, child 13 is back at 0. A window larger than the area leaves one place,
    // the corner.
    const int across = std::max(0, area.width() - window.width()) / CascadeStep;
    const int down = std::max(0, area.height() - window.height()) / CascadeStep;
    const int steps = std::min(across, down) + 1;
    const int at = n % steps;
    return {at * CascadeStep, at * CascadeStep};
}


// The top-level window of a form: closing it asks the form, moving it moves the form.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TCustomForm* form) : form_(form) {}
    // The widget lives on for a while after the form's destructor has begun; without the pointer
    // its events no longer reach the form.
    void Detach() { form_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // Qt must not close the window by itself: the form decides, and may hide, minimise, free
        // itself or stay. Running it as input sends exceptions of the handlers to the application.
        event->ignore();
        if (form_) RunInput(form_, [this] { form_->Close(); });
    }
    void moveEvent(QMoveEvent*) override {
        // Inside a sub-window the widget's position is relative to its MDI frame window and says
        // nothing about the form's place.
        if (form_ && isWindow()) TControlImpl::Moved(*form_, x(), y());
    }

private:
    TCustomForm* form_;
};

// The frame that holds an MDI child in its frame's client area.
class ChildFrame : public QMdiSubWindow {
public:
    explicit ChildFrame(TCustomForm* form) : form_(form) {}
    void Detach() { form_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // As with a top-level window, the form's Close decides what happens to the child.
        event->ignore();
        if (form_) RunInput(form_, [this] { form_->Close(); });
    }

private:
    TCustomForm* form_;
};

// Runs `work` once the present input has been handled, if `component` still lives.
void Post(TComponent* component, std::function<void()> work) {
    EnsureQtApplication();
    // A weak reference lets the queued call find out that the component was destroyed in the
    // meantime; it is then dropped.
    std::weak_ptr<void> alive = component->Lifetime();
    QMetaObject::invokeMethod(
        qApp,
        [alive, work = std::move(work)] {
            if (!alive.expired()) work();
        },
        Qt::QueuedConnection);
}

}  // namespace

TFormsApplication& FormsApplication() {
    static TFormsApplication application;
    return application;
}

// ---- TCustomForm ----------------------------------------------------------------------------

TCustomForm* GetParentForm(const TControl* control) {
    // The cast relies on a form site being a TCustomForm; a null result stays null.
    return static_cast<TCustomForm*>(ParentFormSite(control));
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner, NewWidget<FormWindow>(this)) {
    // A form starts hidden, and SetVisible does the work of showing it.
    SetVisibleFlag(false);
    auto* client = new PaintedWidget(Widget());
    client->Control = this;
    client->setAutoFillBackground(true);
    client_ = client;
    // Input on the client widget counts as input of the form itself.
    Impl().Watch(client);
    Widget()->setFocusPolicy(Qt::NoFocus);
    SetBounds(0, 0, 400, 300);
    ColorChanged();
    // The sub-window of an MDI child has its own icon, so both windows are updated.
    icon_.OnChange = [this](TObject*) {
        QIcon icon = icon_.Empty() ? QIcon() : QIcon(QPixmap::fromImage(ImageOf(icon_)));
        Widget()->setWindowIcon(icon);
        if (subWindow_) subWindow_->setWindowIcon(icon);
    };
    // The hook runs inside the base constructor, when the constructor of a derived form has not
    // run yet.
    if (FormsApplication().FormMade) FormsApplication().FormMade(this);
}

// May run ahead of the destructor, which calls it again; the flag keeps OnDestroy to one run.
void TCustomForm::BeforeDestruction() {
    if (destroyFired_) return;
    destroyFired_ = true;
    // Set before the handlers, so that code they reach, such as SetVisible, can tell that the form
    // is going away.
    SetDestroying();
    try {
        // The loop walks a copy, because an observer may remove itself from the list while it is
        // being told.
        for (TFormObserver* o : std::vector<TFormObserver*>(observers_)) o->FormDestroying(*this);
        Fire(OnDestroy);
    } catch (...) {
        HandleFormException(this);
    }
}

TCustomForm::~TCustomForm() {
    BeforeDestruction();
    if (modal_) {
        modalDone_ = true;
        modal_ = false;
    }
    // The destructor of a child takes it out of mdiChildren_, so the loop needs its own copy of
    // the list.
    for (TCustomForm* child : std::vector<TCustomForm*>(mdiChildren_)) Free(child);
    if (mdiParent_) mdiParent_->RemoveMDIChild(this);
    if (FormsApplication().FormGone) FormsApplication().FormGone(this);
    if (FormsApplication().ForgetMainForm) FormsApplication().ForgetMainForm(this);
    // The menu's handler holds a pointer to this form, and the menu may outlive it.
    if (menu_) menu_->OnChange = nullptr;
    DestroyComponents();
    static_cast<FormWindow*>(Widget())->Detach();
    if (subWindow_) {
        static_cast<ChildFrame*>(subWindow_)->Detach();
        // The sub-window owns the form's widget; take it back so the control deletes it.
        static_cast<QMdiSubWindow*>(subWindow_)->setWidget(nullptr);
        Widget()->setParent(nullptr);
        delete subWindow_;
    }
}

void TCustomForm::SetName(const std::string& name) {
    std::string unique = name;
    // A name already taken by another component of the owner gets a number: "Form1" becomes
    // "Form1_1", then "Form1_2". Finding the form itself does not count as taken.
    for (int i = 1; !name.empty() && Owner() && Owner()->FindComponent(unique) &&
                    Owner()->FindComponent(unique) != this;
         ++i)
        unique = name + "_" + std::to_string(i);
    TWinControl::SetName(unique);
}

void TCustomForm::DoCreate() {
    if (created_) return;
    // Set before OnCreate, so a handler that shows the form does not start the creation again. An
    // MDI child that is still hidden afterwards is shown at once.
    created_ = true;
    Fire(OnCreate);
    if (formStyle_ == fsMDIChild && !Visible()) Show();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    ApplyWindowFlags();
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    ApplyWindowFlags();
}

void TCustomForm::ApplyWindowFlags() {
    QWidget* w = Widget();
    // An MDI child's frame is drawn by its sub-window, so flags on the form's own widget would not
    // fit there.
    if (subWindow_) return;
    bool wasVisible = w->isVisible();
    Qt::WindowFlags flags = borderStyle_ == bsDialog ? Qt::Dialog : Qt::Window;
    if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin) flags = Qt::Tool;
    if (borderStyle_ == bsNone)
        flags |= Qt::FramelessWindowHint;
    else {
        // CustomizeWindowHint turns off the default title bar buttons; what follows adds those the
        // border icons ask for.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons_.Contains(biSystemMenu))
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (borderIcons_.Contains(biMinimize) && borderStyle_ != bsDialog)
            flags |= Qt::WindowMinimizeButtonHint;
        if (borderIcons_.Contains(biMaximize) && !FixedSize())
            flags |= Qt::WindowMaximizeButtonHint;
        if (borderIcons_.Contains(biHelp)) flags |= Qt::WindowContextHelpButtonHint;
    }
    if (formStyle_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    w->setWindowFlags(flags);
    ApplyFixedSize();
    // Qt hides a window when its flags change, so one that was visible has to be shown again.
    if (wasVisible) w->show();
}

bool TCustomForm::FixedSize() const {
    return borderStyle_ == bsDialog || borderStyle_ == bsSingle || borderStyle_ == bsToolWindow;
}

void TCustomForm::ApplyFixedSize() {
    if (subWindow_) return;
    QWidget* w = Widget();
    if (FixedSize()) {
        w->setFixedSize(Width(), Height());
    } else {
        // A fixed size sets both the minimum and the maximum, so both are lifted when the form
        // becomes resizable.
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TCustomForm::SetBounds(int left, int top, int width, int height) {
    // The fixed size moves with the bounds the program sets.
    if (FixedSize() && !subWindow_) Widget()->setFixedSize(std::max(width, 0), std::max(height, 0));
    TWinControl::SetBounds(left, top, width, height);
}

// A hidden form just remembers the state, and SetVisible applies it when the window opens.
void TCustomForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    if (!Visible()) return;
    QWidget* w = subWindow_ ? subWindow_ : Widget();
    switch (state) {
        case wsMaximized:
            // A form of fixed size is not maximised; it is shown at its normal size.
            if (FixedSize())
                w->showNormal();
            else
                w->showMaximized();
            break;
        case wsMinimized:
            w->showMinimized();
            break;
        default:
            w->showNormal();
            break;
    }
}

// A null or empty graphic takes the picture away. Before the form is an MDI frame the picture is
// merely kept, and SetFormStyle applies it when it creates the area.
void TCustomForm::SetClientBackground(const TGraphic* graphic) {
    if (graphic && !graphic->Empty())
        clientBackground_.Assign(*graphic);
    else
        clientBackground_.SetSize(0, 0);
    ApplyClientBackground();
}

bool TCustomForm::LoadClientBackground(const std::string& fileName) {
    TPicture picture;
    if (!fileName.empty()) {
        try {
            picture.LoadFromFile(fileName);
        } catch (const base::Exception&) {
            // An unreadable file counts as no picture: the former background goes and the result
            // is false, with no exception for the caller.
            picture.SetGraphic(nullptr);
        }
    }
    SetClientBackground(picture.Graphic());
    return !clientBackground_.Empty();
}

void TCustomForm::ApplyClientBackground() {
    auto* area = static_cast<QMdiArea*>(mdiArea_);
    if (!area) return;
    if (clientBackground_.Empty())
        area->setBackground(QBrush(ToQColor(clAppWorkSpace)));
    else
        area->setBackground(QBrush(QPixmap::fromImage(ImageOf(clientBackground_))));
    area->viewport()->update();
}

void TCustomForm::SetFormStyle(TFormStyle style) {
    if (style == formStyle_) return;
    formStyle_ = style;
    // The area is made once and kept even if the style changes later.
    if (style == fsMDIForm && !mdiArea_) {
        auto* area = new QMdiArea(client_);
        mdiArea_ = area;
        ApplyClientBackground();
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* sub) {
            // Qt reports a null sub-window when none is active any more; the form's own idea of
            // the active child then stays.
            if (!sub) return;
            for (TCustomForm* child : mdiChildren_)
                if (child->subWindow_ == sub && child != ActiveMDIChild())
                    RunInput(child, [this, child] { ActivateMDIChild(child); });
        });
        area->show();
        AlignControls();
    }
    ApplyWindowFlags();
}

// The control must lie inside this form. On a visible form it takes the focus with the events that
// go with it; on a hidden one it is just remembered, and Activate gives it the focus later.
void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_) return;
    if (control && !ContainsControl(control))
        throw base::EInvalidOperation("Invalid ActiveControl");
    if (Visible() && control)
        control->SetFocus();
    else
        activeControl_ = control;
}

void TCustomForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    // A result set inside an event handler waits until the outermost input ends, so the handler
    // finishes before OnClose runs. Outside input the form closes right here.
    if (modal_ && !modalDone_ && result != mrNone && !InsideInput()) CloseModalIfDone();
}

// Returns true when the modal loop may end. A refusal by CloseQuery, caNone from OnClose or an
// exception resets the result to mrNone, so the loop goes on and does not ask again by itself.
bool TCustomForm::CloseModalIfDone() {
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            if (OnClose) OnClose(this, action);
        }
        if (action == caNone) {
            modalResult_ = mrNone;
            return false;
        }
        // Release merely queues the deletion; ShowModal watches the form's lifetime in case it
        // happens before the loop ends.
        if (action == caFree) Release();
    } catch (...) {
        modalResult_ = mrNone;
        HandleFormException(this);
        return false;
    }
    modalDone_ = true;
    // Wakes the modal loop, which may be waiting for events.
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
    return true;
}

void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu_ == menu) return;
    if (menu_) {
        // The old menu must lose its handler, which would otherwise go on rebuilding the bar of a
        // form that no longer uses it.
        menu_->OnChange = nullptr;
        menu_->RemoveFreeNotification(this);
    }
    menu_ = menu;
    if (menu_) {
        menu_->FreeNotification(this);
        // A change in a child's menu rebuilds the frame's bar, where that menu is shown. While a
        // rebuild is queued further changes add none, so filling a menu with 50 items costs one
        // rebuild.
        menu_->OnChange = [this] {
            TCustomForm* shown = formStyle_ == fsMDIChild && mdiParent_ ? mdiParent_ : this;
            if (shown->menuPending_) return;
            shown->menuPending_ = true;
            Post(shown, [shown] { shown->BuildMenuBar(); });
        };
    }
    BuildMenuBar();
}

void TCustomForm::BuildMenuBar() {
    // Cleared first, so that a change made from now on can queue another rebuild.
    menuPending_ = false;
    if (formStyle_ == fsMDIChild) return;  // its menu shows merged in the frame's bar
    if (!menu_) {
        // Without a menu the bar goes, and LayoutFrame gives its height back to the client area.
        delete menuBar_;
        menuBar_ = nullptr;
        LayoutFrame();
        return;
    }
    if (!menuBar_) {
        menuBar_ = new QMenuBar(Widget());
        menuBar_->show();
    }
    auto* bar = static_cast<QMenuBar*>(menuBar_);
    bar->clear();
    for (TMenuItem* top : menu_->ShownItems()) {
        if (!top->Visible()) continue;
        // A top item without items of its own acts as a button in the bar and is clicked as user
        // input.
        if (top->Count() == 0) {
            QAction* action = bar->addAction(QString::fromStdString(top->Caption()));
            action->setEnabled(top->Enabled());
            QObject::connect(action, &QAction::triggered, bar,
                             [top] { RunInput(top, [top] { top->Click(); }); });
            continue;
        }
        QMenu* sub = bar->addMenu(QString::fromStdString(top->Caption()));
        sub->setEnabled(top->Enabled());
        // Remembers which TMenuItem the Qt menu stands for; UpdateWindowMenu compares it with
        // windowMenu_.
        sub->setProperty("vclItem", QVariant::fromValue<void*>(top));
        FillQtMenu(sub, [top] {
            std::vector<TMenuItem*> items;
            for (int i = 0; i < top->Count(); ++i) items.push_back(top->Items(i));
            return items;
        }());
    }
    UpdateWindowMenu();
    LayoutFrame();
}

void TCustomForm::UpdateWindowMenu() {
    if (!menuBar_ || !windowMenu_ || formStyle_ != fsMDIForm) return;
    for (QMenu* menu : menuBar_->findChildren<QMenu*>()) {
        if (menu->property("vclItem").value<void*>() != windowMenu_) continue;
        if (mdiChildren_.empty()) break;
        menu->addSeparator();
        // The children in the order they were opened, numbered, the active one checked.
        std::vector<TCustomForm*> children(mdiChildren_);
        // mdiChildren_ stands in order of activation, so numbers taken from it would change
        // whenever the user switches. A copy is sorted by component index, which leaves the
        // activation order alone.
        std::sort(children.begin(), children.end(), [](TCustomForm* a, TCustomForm* b) {
            return a->ComponentIndex() < b->ComponentIndex();
        });
        int n = 0;
        for (TCustomForm* child : children) {
            // The ampersand makes the number the access key, as in "&1 Orders".
            QAction* action = menu->addAction(
                QString("&%1 %2").arg(++n).arg(QString::fromStdString(child->Caption())));
            action->setCheckable(true);
            action->setChecked(child == ActiveMDIChild());
            QObject::connect(action, &QAction::triggered, menu,
                             [child] { RunInput(child, [child] { child->BringToFront(); }); });
        }
        break;
    }
}

// The bar takes its preferred height and the client widget the rest: with a bar of 24 in a window
// of 300 the client starts at 24 and is 276 high. A window lower than its bar gives a client
// height of 0.
void TCustomForm::LayoutFrame() {
    QWidget* w = Widget();
    int top = 0;
    if (menuBar_) {
        top = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, w->width(), top);
    }
    client_->setGeometry(0, top, w->width(), std::max(0, w->height() - top));
    AlignControls();
}

int TCustomForm::ClientWidth() const {
    return client_ ? client_->width() : Width();
}

int TCustomForm::ClientHeight() const {
    return client_ ? client_->height() : Height();
}

QWidget* TCustomForm::ClientWidget() const {
    return client_;
}

TRect TCustomForm::AlignArea() const {
    return Rect(0, 0, ClientWidth(), ClientHeight());
}

void TCustomForm::ControlsChanged() {}

void TCustomForm::ControlsAligned(const TRect& rest) {
    // The MDI area fills what the aligned controls, such as toolbars, leave free.
    if (mdiArea_) mdiArea_->setGeometry(rest.Left, rest.Top, rest.Width(), rest.Height());
}

void TCustomForm::BoundsChanged() {
    // The same division as in LayoutFrame, but from the form's own Width and Height, and done
    // before the base class reacts to the new bounds.
    if (client_) {
        int top = menuBar_ ? menuBar_->sizeHint().height() : 0;
        if (menuBar_) menuBar_->setGeometry(0, 0, Width(), top);
        client_->setGeometry(0, top, Width(), std::max(0, Height() - top));
    }
    TWinControl::BoundsChanged();
}

TCanvas& TCustomForm::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TCanvas>();
    return *canvas_;
}

void TCustomForm::Paint() {
    Fire(OnPaint);
}

void TCustomForm::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    Widget()->setWindowTitle(QString::fromStdString(text));
    if (subWindow_) subWindow_->setWindowTitle(QString::fromStdString(text));
    if (mdiParent_) mdiParent_->UpdateWindowMenu();
}

bool TCustomForm::Active() const {
    // For an MDI child this means being in front within its frame, whether or not the frame is the
    // active form.
    if (formStyle_ == fsMDIChild) return mdiParent_ && mdiParent_->ActiveMDIChild() == this;
    return ActiveFormOfScreen() == this;
}

// Runs at the first showing, so a form that was moved and hidden comes back where it was. MDI
// children are left out because AttachToFrame places them.
void TCustomForm::PlaceOnFirstShow() {
    shownOnce_ = true;
    if (subWindow_) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    int l = Left(), t = Top();
    auto centreOver = [&](QRect r) {
        // A 400 by 300 form on a 1024 by 768 area lands at 312, 234.
        l = r.x() + (r.width() - Width()) / 2;
        t = r.y() + (r.height() - Height()) / 2;
    };
    switch (position_) {
        case poScreenCenter:
        case poDesktopCenter:
            centreOver(area);
            break;
        case poMainFormCenter:
        case poOwnerFormCenter: {
            // An owner that is no form, a missing main form or the form itself gives nothing to
            // centre over; the screen serves instead.
            TCustomForm* over = position_ == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Owner())
                                                               : MainFormOfApplication();
            if (over && over != this)
                centreOver(over->Widget()->frameGeometry());
            else
                centreOver(area);
            break;
        }
        default:
            break;
    }
    // A form larger than the area would get a negative place; it starts at 0 so that its title bar
    // and left edge stay in reach.
    SetBounds(std::max(l, 0), std::max(t, 0), Width(), Height());
}

void TCustomForm::AttachToFrame() {
    if (subWindow_) return;
    TCustomForm* frame = MainFormOfApplication();
    // The application's main form has to be the MDI frame; without one a child cannot be shown.
    if (!frame || frame->formStyle_ != fsMDIForm || frame == this)
        throw base::EInvalidOperation("Cannot create form. No MDI forms are currently active");
    mdiParent_ = frame;
    auto* sub = new ChildFrame(this);
    // The destructor of the form deletes the sub-window, so Qt must not do it on closing.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    QWidget* w = Widget();
    // The form's widget was a window until now and becomes an ordinary child before the sub-window
    // takes it.
    w->setWindowFlags(Qt::Widget);
    sub->setWidget(w);
    auto* area = static_cast<QMdiArea*>(frame->mdiArea_);
    area->addSubWindow(sub);
    sub->resize(Width(), Height());
    // A new child opens inside the visible area, one cascade step on from those open.
    int open = 0;
    // Counts the other open children that are not minimised: with two of them the new one goes to
    // step 2, at 48, 48.
    for (QMdiSubWindow* other : area->subWindowList())
        if (other != sub && other->isVisible() && !other->isMinimized()) ++open;
    sub->move(CascadePlace(open, sub->size(), area->viewport()->size()));
    sub->setWindowTitle(QString::fromStdString(Caption()));
    // A child without an icon of its own shows none.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    sub->setWindowIcon(icon_.Empty() ? QIcon(blank) : QIcon(QPixmap::fromImage(ImageOf(icon_))));
    subWindow_ = sub;
    // Joins at the end of the list; SetVisible then calls ActivateMDIChild to bring it to the
    // front.
    frame->mdiChildren_.push_back(this);
}

void TCustomForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (!visible) {
        // A child can be closed, minimised or freed but not hidden, except while it is being
        // destroyed.
        if (formStyle_ == fsMDIChild && !ComponentState().Contains(csDestroying))
            throw base::EInvalidOperation("Cannot hide an MDI Child Form");
        SetVisibleFlag(false);
        Fire(OnHide);
        Widget()->hide();
        if (FormsApplication().FormHidden) FormsApplication().FormHidden(this);
        return;
    }
    if (!created_) DoCreate();
    // Creation may already have shown the form: DoCreate shows an MDI child itself, and an
    // OnCreate handler may do so too.
    if (Visible()) return;
    // Attaching may throw, so it comes before the visible flag and leaves the form hidden in that
    // case.
    if (formStyle_ == fsMDIChild) AttachToFrame();
    SetVisibleFlag(true);
    if (!shownOnce_) PlaceOnFirstShow();
    // Observers hear of the showing before OnShow, from a copy of the list that they may change.
    for (TFormObserver* o : std::vector<TFormObserver*>(observers_)) o->FormShowing(*this);
    Fire(OnShow);
    // OnShow may have hidden the form again; then no window must open.
    if (!Visible()) return;
    if (subWindow_) {
        subWindow_->show();
        mdiParent_->ActivateMDIChild(this);
    } else {
        QWidget* w = Widget();
        switch (windowState_) {
            case wsMaximized:
                if (FixedSize())
                    w->show();
                else
                    w->showMaximized();
                break;
            case wsMinimized:
                w->showMinimized();
                break;
            default:
                w->show();
                break;
        }
        // The window now has its real size, which may differ from the set bounds when it is
        // maximised, so bar and client are laid out again.
        LayoutFrame();
        MakeActiveForm(this);
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    // Also runs for a form that was visible already, so Show raises one hidden behind others.
    BringToFront();
}

void TCustomForm::BringToFront() {
    if (!Visible()) return;
    if (subWindow_ && mdiParent_) {
        mdiParent_->ActivateMDIChild(this);
        return;
    }
    // The offscreen platform used by tests has no window stack to raise.
    if (!OffscreenDisplay()) {
        Widget()->raise();
        Widget()->activateWindow();
    }
    // Recorded even where no window is raised, so the active form is known offscreen as well.
    MakeActiveForm(this);
}

void TCustomForm::SetFocus() {
    if (!CanFocus()) throw base::EInvalidOperation("Cannot focus a disabled or invisible window");
    BringToFront();
}

void TCustomForm::Activate() {
    // Runs before the focus is chosen, so a control picked by the handler is kept.
    Fire(OnActivate);
    if (!activeControl_) {
        // A window opens with the focus in its first field; one without fields on its first
        // button.
        TWinControl* first = FirstField(*this);
        if (!first) first = FindNextControl(nullptr, true, true, false);
        if (first) FocusControl(first);
    } else if (QWidget* w = activeControl_->Widget()) {
        // The form keeps its active control while another form is in use, and gets the focus back
        // there.
        w->setFocus();
    }
}

void TCustomForm::Deactivate() {
    Fire(OnDeactivate);
}

// Moves the focus with exit events from the old control outwards and enter events inwards to the
// new one, up to the container both share. From an edit in panel P to one in panel Q the order is:
// edit exits, P exits, Q enters, new edit enters. Handlers may move the focus themselves; the
// generation number then stops the older move.
void TCustomForm::FocusControl(TWinControl* control) {
    if (control == this) return;
    if (control == activeControl_) {
        // An OnExit that puts the focus back on the control being left (a refused entry)
        // keeps it there: the move in progress stops.
        if (exiting_) {
            // Makes the number held by the running move stale, so it returns after the current
            // DoExit. activeControl_ still names the control being left at this point.
            ++focusGeneration_;
            if (QWidget* w = control->Widget(); w && Visible() && !w->hasFocus()) w->setFocus();
        }
        return;
    }
    int generation = ++focusGeneration_;
    TWinControl* old = activeControl_;
    TWinControl* common = old;
    // The window system's focus waits on the form while the controls being left run their
    // exit handlers: one that hides itself would otherwise pass it to the next widget, whose
    // focus-in would take the focus from where the program is sending it.
    if (old && Visible())
        if (QWidget* w = old->Widget(); w && w->hasFocus()) {
            bool was = Impl().Delivering;
            // Lets the focus event pass the form's filter as the library's own doing.
            Impl().Delivering = true;
            Widget()->setFocus();
            Impl().Delivering = was;
        }
    try {
        // Climbs until a container holds the new control too; that one is neither left nor
        // entered.
        while (common && common != this && !common->ContainsControl(control)) {
            const bool wasExiting = exiting_;
            TWinControl* const wasTarget = focusTarget_;
            exiting_ = true;
            focusTarget_ = control;
            try {
                common->DoExit();
            } catch (...) {
                // Moves can be nested, one started by an exit handler of another, so the former
                // values come back rather than plain false and null.
                exiting_ = wasExiting;
                focusTarget_ = wasTarget;
                throw;
            }
            exiting_ = wasExiting;
            focusTarget_ = wasTarget;
            if (generation != focusGeneration_) return;  // a handler moved the focus itself
            common = common->Parent();
        }
    } catch (...) {
        // An exit handler that throws, for instance to refuse an entry, keeps the user in the old
        // control: activeControl_ was not changed yet, and the window's focus follows it back.
        if (old && old->Widget()) old->Widget()->setFocus();
        throw;
    }
    // Changes once the exit handlers are through, and before the enter handlers, which thus see
    // the new control as the active one.
    activeControl_ = control;
    std::vector<TWinControl*> path;
    for (TWinControl* c = control; c && c != common && c != this; c = c->Parent())
        path.push_back(c);
    // The path was collected from the inside out, so it is walked backwards to enter the outer
    // containers first.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        (*it)->DoEnter();
        if (generation != focusGeneration_) return;
    }
    // The window system's focus comes last, after the handlers, and is marked as the library's own
    // so that the filter does not take it for a new move.
    if (control && Visible()) {
        if (QWidget* w = control->Widget(); w && !w->hasFocus()) {
            bool was = control->Impl().Delivering;
            control->Impl().Delivering = true;
            w->setFocus();
            control->Impl().Delivering = was;
        }
    }
    // Reported once the move is complete; a move stopped by a newer one leaves without reporting.
    if (FormsApplication().ActiveControlChanged) FormsApplication().ActiveControlChanged();
}

TModalResult TCustomForm::ShowModal() {
    // Visible, disabled and already modal forms are refused before anything is changed.
    if (Visible() || !Enabled() || modal_)
        throw base::EInvalidOperation("Cannot make a visible window modal");
    if (formStyle_ == fsMDIChild) throw base::EInvalidOperation("Cannot make an MDI child modal");
    TCustomForm* previous = ActiveFormOfScreen();
    // The form that was active may be freed while this one is up: it is not made active then.
    std::weak_ptr<void> previousAlive = previous ? previous->Lifetime() : std::weak_ptr<void>();
    modal_ = true;
    modalDone_ = false;
    modalResult_ = mrNone;
    // A handler or a queued Release may destroy the form while the loop runs; after that no member
    // may be touched.
    std::weak_ptr<void> alive = Lifetime();
    // The other windows take no input while the form is modal.
    Widget()->setWindowModality(Qt::ApplicationModal);
    // Undoes the modal state after a normal end as well as after an exception: hides the form,
    // drops the modality and hands activity back to the former form if it still lives and shows.
    auto finish = [&] {
        if (alive.expired()) return;
        modal_ = false;
        if (Visible()) SetVisible(false);
        // Qt takes a change of modality only while the window is hidden.
        Widget()->setWindowModality(Qt::NonModal);
        if (previous && !previousAlive.expired() && previous != this && previous->Visible() &&
            ActiveFormOfScreen() != previous)
            MakeActiveForm(previous);
    };
    // Input inside the modal loop is the loop's own: it ends the form when it sets the result.
    int outerInput = SuspendInput();
    try {
        Show();
        // OnShow may have set the result already; the form then closes without waiting for input.
        if (!modalDone_ && modalResult_ != mrNone) CloseModalIfDone();
        bool scripted = false;
        // The responder answers in place of a user; true means it has dealt with the form.
        if (!modalDone_ && FormsApplication().ModalResponder)
            scripted = FormsApplication().ModalResponder(*this);
        if (alive.expired()) return mrNone;
        if (scripted) {
            // The script ended without closing the form: as if the user closed its window.
            if (!modalDone_) SetModalResult(mrCancel);
            // CloseQuery or OnClose may have refused the cancel. With no user to continue, the
            // form is ended all the same.
            if (!modalDone_) {
                modalDone_ = true;
                modalResult_ = mrCancel;
            }
        } else {
            // Throws when there is no one to answer the form, and the catch below then restores
            // the state.
            RequireUser("the form \"" + Caption() + "\"");
            while (!modalDone_ && !(FormsApplication().Terminated && FormsApplication().Terminated()) && !alive.expired()) {
                // Sleeps until an event arrives, which is why CloseModalIfDone posts one. The
                // result is tested after each round for values set without closing the form at
                // once.
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                if (!modalDone_ && modalResult_ != mrNone) CloseModalIfDone();
            }
            if (alive.expired()) return mrNone;
            // The loop ended because the application is terminating, which counts as a cancel.
            if (!modalDone_) modalResult_ = mrCancel;
        }
    } catch (...) {
        ResumeInput(outerInput);
        finish();
        throw;
    }
    ResumeInput(outerInput);
    finish();
    return modalResult_;
}

bool TCustomForm::CloseQuery() {
    // An MDI frame asks its children first, and the first refusal keeps everything open. The copy
    // allows a handler to change the list.
    if (formStyle_ == fsMDIForm)
        for (TCustomForm* child : std::vector<TCustomForm*>(mdiChildren_))
            if (!child->CloseQuery()) return false;
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (modal_) {
        // A modal form closes by its result, so CloseQuery and OnClose run in CloseModalIfDone and
        // not twice.
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    // The default for an MDI child is to be minimised, or to stay if it has no minimise button; an
    // OnClose handler has to choose caFree to get rid of it.
    if (formStyle_ == fsMDIChild) action = borderIcons_.Contains(biMinimize) ? caMinimize : caNone;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    // For the main form whatever action is left ends the application, even caHide.
    if (MainFormOfApplication() == this) {
        if (FormsApplication().Terminate) FormsApplication().Terminate();
        return;
    }
    switch (action) {
        case caHide:
            Hide();
            break;
        case caMinimize:
            SetWindowState(wsMinimized);
            break;
        case caFree:
            Release();
            break;
        default:
            break;
    }
}

void TCustomForm::Release() {
    // A second call must not queue a second deletion.
    if (releasing_) return;
    releasing_ = true;
    // Deleting waits until the present input is done, so a form can release itself from its own
    // handlers.
    Post(this, [this] { Free(this); });
}

int TCustomForm::MDIChildCount() const {
    return static_cast<int>(mdiChildren_.size());
}

TCustomForm* TCustomForm::MDIChildren(int index) const {
    if (index < 0 || index >= MDIChildCount())
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return mdiChildren_[static_cast<std::size_t>(index)];
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
    return mdiChildren_.empty() ? nullptr : mdiChildren_.front();
}

TCustomForm* TCustomForm::MDIParent() const {
    return mdiParent_;
}

// An observer added twice is told once. The list holds bare pointers, so an observer must be
// removed before it is destroyed.
void TCustomForm::AddObserver(TFormObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void TCustomForm::RemoveObserver(TFormObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Brings a child to the front of the list, then its sub-window, then swaps menus and fires the
// events. A form that is not in the list is ignored.
void TCustomForm::ActivateMDIChild(TCustomForm* child) {
    TCustomForm* old = ActiveMDIChild();
    auto it = std::find(mdiChildren_.begin(), mdiChildren_.end(), child);
    if (it == mdiChildren_.end()) return;
    mdiChildren_.erase(it);
    // Has to happen before the sub-window is activated, because the handler of that signal
    // compares with the front entry.
    mdiChildren_.insert(mdiChildren_.begin(), child);
    if (child->subWindow_) {
        auto* area = static_cast<QMdiArea*>(mdiArea_);
        if (area->activeSubWindow() != child->subWindow_)
            area->setActiveSubWindow(static_cast<QMdiSubWindow*>(child->subWindow_));
    }
    // The child was in front already, so there is no change to announce.
    if (old == child) return;
    if (menu_)
        menu_->Merge(child->menu_);
    else
        BuildMenuBar();
    if (old) old->Deactivate();
    child->Activate();
    if (ActiveFormOfScreen() != this && Visible()) MakeActiveForm(this);
}

void TCustomForm::RemoveMDIChild(TCustomForm* child) {
    // Must be found out before the child leaves the list, since the active one is known by its
    // place.
    bool wasActive = ActiveMDIChild() == child;
    mdiChildren_.erase(std::remove(mdiChildren_.begin(), mdiChildren_.end(), child),
                       mdiChildren_.end());
    // The merged menu may be destroyed along with the child, so the frame lets go of it.
    if (menu_ && menu_->Merged() == child->menu_) menu_->Merge(nullptr);
    if (wasActive && !mdiChildren_.empty() && !ComponentState().Contains(csDestroying)) {
        TCustomForm* next = mdiChildren_.front();
        mdiChildren_.erase(mdiChildren_.begin());
        mdiChildren_.insert(mdiChildren_.begin(), next);
        if (menu_) menu_->Merge(next->menu_);
        next->Activate();
    }
    if (!ComponentState().Contains(csDestroying)) {
        menuPending_ = true;
        // Queued, so the bar is rebuilt after the child being removed is gone; a frame that is
        // itself being destroyed skips it.
        Post(this, [this] { BuildMenuBar(); });
    }
}


void TCustomForm::Cascade() {
    if (!mdiArea_) return;
    // Each window keeps its size: the frame's own cascade would shrink them to fit.
    auto* area = static_cast<QMdiArea*>(mdiArea_);
    int n = 0;
    // Stacking order runs from the bottom to the top, so the topmost window ends at the last step
    // and covers none of the title bars before it.
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder)) {
        if (!sub->isVisible() || sub->isMinimized()) continue;
        // Restored first, so that the size used for its place is the normal one.
        if (sub->isMaximized()) sub->showNormal();
        sub->move(CascadePlace(n++, sub->size(), area->viewport()->size()));
    }
}

void TCustomForm::Tile() {
    if (mdiArea_) static_cast<QMdiArea*>(mdiArea_)->tileSubWindows();
}

void TCustomForm::ArrangeIcons() {
    if (!mdiArea_) return;
    // Minimised children line up along the bottom of the client area.
    int x = 0;
    int bottom = mdiArea_->height();
    for (TCustomForm* child : mdiChildren_) {
        if (!child->subWindow_ || !child->subWindow_->isMinimized()) continue;
        QSize size = child->subWindow_->size();
        // Placed side by side from the left, with their lower edges on the bottom of the area.
        child->subWindow_->move(x, bottom - size.height());
        x += size.width();
    }
}

// With A, B, C in the list, B comes to the front and A goes to the end, giving B, C, A. Repeated
// calls thus visit the children in turn instead of swapping two of them.
void TCustomForm::Next() {
    if (mdiChildren_.size() < 2) return;
    TCustomForm* current = mdiChildren_.front();
    ActivateMDIChild(mdiChildren_[1]);
    // The child left goes to the bottom of the pile.
    auto it = std::find(mdiChildren_.begin(), mdiChildren_.end(), current);
    if (it != mdiChildren_.end()) {
        mdiChildren_.erase(it);
        mdiChildren_.push_back(current);
    }
}

void TCustomForm::Previous() {
    if (mdiChildren_.size() < 2) return;
    // Undoes a Next: B, C, A becomes A, B, C again.
    ActivateMDIChild(mdiChildren_.back());
}

void TCustomForm::SetWindowMenu(TMenuItem* item) {
    windowMenu_ = item;
    BuildMenuBar();
}

// Names are tried on the whole list before captions, so a later child's name wins over an earlier
// child's caption. An empty text skips the names, where it would match an unnamed child.
TCustomForm* TCustomForm::FindMDIChild(const std::string& nameOrCaption) const {
    for (TCustomForm* child : mdiChildren_)
        if (!nameOrCaption.empty() && child->Name() == nameOrCaption) return child;
    for (TCustomForm* child : mdiChildren_)
        if (child->Caption() == nameOrCaption) return child;
    return nullptr;
}

bool TCustomForm::IsShortCut(WORD key, TShiftState shift) {
    if (key == 0) return false;
    if (menu_ && menu_->IsShortCut(key, shift)) return true;
    // A child's own menu has the first chance, then the frame's, so shortcuts of the frame work
    // while a child is active.
    if (formStyle_ == fsMDIChild && mdiParent_) return mdiParent_->IsShortCut(key, shift);
    return false;
}

// Returns true when the key was used up as a dialog key; false leaves it to the caller.
bool TCustomForm::HandleDialogKey(WORD key, TShiftState shift) {
    switch (key) {
        case VK_TAB:
            if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return false;
            // Tab moves among tab stops, backwards with Shift. The arrow keys below pass false as
            // the last argument and so do not ask for tab stops.
            SelectNext(activeControl_, !shift.Contains(ssShift), true);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (!activeControl_ || shift.Contains(ssAlt)) return false;
            SelectNext(activeControl_, key == VK_RIGHT || key == VK_DOWN, false);
            return true;
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_CANCEL:
        case VK_EXECUTE: {
            bool onButton = activeControl_ && activeControl_->ActsAsButton();
            // Buttons marked Default or Cancel come first; the search by modal result is the
            // fallback.
            if (DialogKey(key, onButton)) return true;
            return DialogResultKey(key, onButton);
        }
        default:
            return false;
    }
}

bool TCustomForm::DialogResultKey(WORD key, bool focusOnButton) {
    // A dialog answers Escape with its button that cancels and Return with its button that
    // confirms, even where none is marked Cancel or Default. A form that previews keys
    // and a field with its own key handlers handle them themselves; the button's ModalResult
    // still closes the form through OnCloseQuery.
    if (!modal_ || keyPreview_) return false;
    // Return moves on to the next field in such a form, so it must not confirm the dialog.
    if (key == VK_RETURN && enterMovesFocus_) return false;
    if (activeControl_ && (activeControl_->OnKeyDown || activeControl_->OnKeyPress)) return false;
    if (key == VK_ESCAPE) return ClickResultButton(mrCancel);
    // On a button Return belongs to that button. Elsewhere the OK button is tried first, and Yes
    // if none with mrOk took the key.
    if (key == VK_RETURN && !focusOnButton)
        return ClickResultButton(mrOk) || ClickResultButton(mrYes);
    return false;
}

}  // namespace vcl
