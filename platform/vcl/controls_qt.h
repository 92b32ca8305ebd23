#pragma once

// The Qt side of the controls, for the implementation of this library. Public headers never
// include it.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/vcl/controls.h"
#include "platform/vcl/graphics_qt.h"

class QKeyEvent;

namespace vcl {

template <typename W, typename... Args>
W* NewWidget(Args&&... args) {
    EnsureQtApplication();
    return new W(std::forward<Args>(args)...);
}

// Raises base::EInvalidOperation when a window would wait for a user on a display that has
// none (the offscreen platform of the tests), so that a missing responder fails at once
// instead of hanging. `what` names the window.
void RequireUser(const std::string& what);
bool OffscreenDisplay();

// Runs one piece of user input (a real one from the window system, or a simulated one).
// Input that starts while no other input runs is the outermost: exceptions of its handlers
// go to Application->HandleException, and when it ends a modal form whose ModalResult was
// set is closed. Nested input lets exceptions pass to the caller.
void RunInput(TObject* sender, const std::function<void()>& input);
bool InsideInput();
// A modal loop starts afresh: input inside it is outermost again until it ends.
int SuspendInput();
void ResumeInput(int depth);

// The controls by the widgets that draw them, to find the control under the mouse.
std::unordered_map<const QWidget*, TControl*>& WidgetControls();
TControl* ControlAt(QPoint global);

// The one drag in progress.
struct DragInProgress {
    TControl* source = nullptr;
    std::weak_ptr<void> sourceAlive;
    TControl* target = nullptr;
    std::weak_ptr<void> targetAlive;
    bool started = false;
    bool accepted = false;
    QPoint start;
    TPoint targetPoint;
};

DragInProgress& Drag();
// The drag begins in earnest: the cursor shows it and the source hears of it.
void StartDrag(TControl& source);

// Watches a control's widgets and turns their input into the control's events.
class ControlEventFilter : public QObject {
public:
    explicit ControlEventFilter(TControl* control) : control_(control) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TControl* control_;
};

struct TControlImpl {
    QPointer<QWidget> Widget;
    std::unique_ptr<ControlEventFilter> Filter;
    // Set while the library itself hands an event to the widget, so that the filter lets
    // it through.
    bool Delivering = false;
    bool Pressed = false;

    // Hooks a widget (the control's own or one inside it) to the control's input.
    void Watch(QWidget* widget);

    // The library's calls that the Qt side makes back into the control.
    static void Resized(TControl& control, int width, int height);
    static void Moved(TControl& control, int left, int top);
    static void Paint(TControl& control, QWidget* widget);
    static bool MouseInput(TControl& control, QEvent* event);
    static bool KeyInput(TWinControl& control, QKeyEvent* event);
    static bool TextInput(TWinControl& control, const QString& text);
    // Hands a key to the widget's own handling, past the filter.
    static void Deliver(TControl& control, QEvent* event);
    static QWidget* KeyTarget(TControl& control);
    // The drag in progress is over `target` (nullptr: over nothing) at a point of its client
    // area: OnDragOver is asked, and the cursor tells whether it takes the drop.
    static void DragTo(TControl* target, TPoint at);
};

// A plain widget that draws through its control's Paint (or OnPaint) on a canvas.
class PaintedWidget : public QWidget {
public:
    explicit PaintedWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    TControl* Control = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

Qt::CursorShape ToQtCursor(TCursor cursor);

}  // namespace vcl
