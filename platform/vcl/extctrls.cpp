/*
 * Paints the windowless controls through the canvas and backs timers, radio groups and notebooks
 * with Qt objects. Setters store a value and then ask for a repaint, a new layout or a timer
 * restart, and Paint works from the stored fields alone. Radio groups and notebooks keep a string
 * list whose change callback rebuilds their child controls, so the list leads and the current
 * index is brought back into range after it. Timer ticks, radio clicks and simulated splitter
 * drags run inside RunInput, which wraps the event handlers they reach.
 */
#include "platform/vcl/extctrls.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "platform/base/exceptions.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/strings_qt.h"
#include "platform/vcl/uiscript.h"

namespace vcl {

// ---- TPanel ---------------------------------------------------------------------------------

void Frame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
    canvas.Pen().SetWidth(1);
    // Each pass draws one ring a pixel wide and steps r inward, so the thickness comes from the
    // number of passes and not from the pen. With r = (0, 0, 10, 10) and width 2, the rings start
    // at (0, 0) and (1, 1), and the caller gets (2, 2, 8, 8) back.
    for (int i = 0; i < width; ++i) {
        canvas.Pen().SetColor(topColor);
        canvas.MoveTo(r.Left, r.Bottom - 1);
        canvas.LineTo(r.Left, r.Top);
        canvas.LineTo(r.Right - 1, r.Top);
        canvas.Pen().SetColor(bottomColor);
        canvas.LineTo(r.Right - 1, r.Bottom - 1);
        // The target lies one pixel beyond the left edge so that the corner pixel is covered even
        // when a line leaves out its end point.
        canvas.LineTo(r.Left - 1, r.Bottom - 1);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
}

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 41);
}

// Bevels and border take room from AlignArea, so this setter and the three after it lay out the
// aligned children again as well as repainting.
void TPanel::SetBevelOuter(TPanelBevel bevel) {
    bevelOuter_ = bevel;
    Invalidate();
    AlignControls();
}

void TPanel::SetBevelInner(TPanelBevel bevel) {
    bevelInner_ = bevel;
    Invalidate();
    AlignControls();
}

void TPanel::SetBevelWidth(int width) {
    bevelWidth_ = width;
    Invalidate();
    AlignControls();
}

void TPanel::SetBorderWidth(int width) {
    borderWidth_ = width;
    Invalidate();
    AlignControls();
}

// The alignment concerns the caption only, so a repaint is enough.
void TPanel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Invalidate();
}

// The area left for aligned children. A bevel of kind bvSpace takes its width too, though nothing
// is drawn for it. With a border of 3, a bevel width of 2, a raised outer bevel and no inner one,
// the inset is 3 + 2 + 0 = 5, and a client area of 185 by 41 gives (5, 5, 180, 36).
TRect TPanel::AlignArea() const {
    int inset = borderWidth_ + (bevelOuter_ != bvNone ? bevelWidth_ : 0) +
                (bevelInner_ != bvNone ? bevelWidth_ : 0);
    return Rect(inset, inset, ClientWidth() - inset, ClientHeight() - inset);
}

// Works from the outside in: r shrinks by the outer bevel, the border and the inner bevel, and
// what remains holds the caption. The sum of these steps must match the inset in AlignArea, or
// children would cover the bevels.
void TPanel::Paint() {
    TCanvas& c = Canvas();
    TRect r = ClientRect();
    c.Brush().SetColor(Color());
    c.Brush().SetStyle(bsSolid);
    c.FillRect(r);
    auto bevel = [&](TPanelBevel kind) {
        if (kind == bvNone) return;
        if (kind == bvSpace) {
            r = Rect(r.Left + bevelWidth_, r.Top + bevelWidth_, r.Right - bevelWidth_,
                     r.Bottom - bevelWidth_);
            return;
        }
        // A lowered bevel is the raised one with its two colours swapped, as if the light still
        // came from the top left.
        bool raised = kind == bvRaised;
        Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight,
                bevelWidth_);
    };
    bevel(bevelOuter_);
    r = Rect(r.Left + borderWidth_, r.Top + borderWidth_, r.Right - borderWidth_,
             r.Bottom - borderWidth_);
    bevel(bevelInner_);
    if (Caption().empty()) return;
    // The caption is drawn over the finished background, so the brush must not fill behind the
    // letters. The next Paint makes it solid again before filling.
    c.Brush().SetStyle(bsClear);
    c.Font().Assign(Font());
    unsigned format = DT_SINGLELINE | DT_VCENTER |
                      (alignment_ == taCenter         ? DT_CENTER
                       : alignment_ == taRightJustify ? DT_RIGHT
                                                      : DT_LEFT);
    std::string caption = Caption();
    DrawText(c, caption, r, format);
}

// ---- TBevel and TShape ----------------------------------------------------------------------

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape shape) {
    shape_ = shape;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle style) {
    style_ = style;
    Invalidate();
}

// Both colours swap with the style, so each shape below is written once as a first and a second
// line. A lowered bevel has the shadow first and the highlight second.
void TBevel::Paint() {
    TCanvas& c = Canvas();
    TColor first = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
    int w = Width(), h = Height();
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        c.Pen().SetColor(color);
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    };
    switch (shape_) {
        case bsBox: {
            TRect r = ClientRect();
            Frame3D(c, r, first, second, 1);
            break;
        }
        case bsFrame: {
            // Two one-pixel boxes, shifted by one pixel against each other, make a groove or a
            // ridge. At 50 by 50 they are (0, 0, 49, 49) and (1, 1, 50, 50); where they cross, the
            // second one wins.
            TRect outer = Rect(0, 0, w - 1, h - 1), inner = Rect(1, 1, w, h);
            Frame3D(c, outer, first, first, 1);
            Frame3D(c, inner, second, second, 1);
            break;
        }
        case bsTopLine:
            line(first, 0, 0, w, 0);
            line(second, 0, 1, w, 1);
            break;
        case bsBottomLine:
            line(first, 0, h - 2, w, h - 2);
            line(second, 0, h - 1, w, h - 1);
            break;
        case bsLeftLine:
            line(first, 0, 0, 0, h);
            line(second, 1, 0, 1, h);
            break;
        case bsRightLine:
            line(first, w - 2, 0, w - 2, h);
            line(second, w - 1, 0, w - 1, h);
            break;
        // bsSpacer ends here: it takes up room but draws nothing.
        default:
            break;
    }
}

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
    // Pen() and Brush() hand out references, so a caller changes them without passing through the
    // shape; these callbacks are how it learns that it must repaint.
    pen_.OnChange = [this](TObject*) { Invalidate(); };
    brush_.OnChange = [this](TObject*) { Invalidate(); };
    SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType shape) {
    shape_ = shape;
    Invalidate();
}

void TShape::Paint() {
    TCanvas& c = Canvas();
    c.Pen().Assign(pen_);
    c.Brush().Assign(brush_);
    // The pen is centred on the outline, so the figure is pulled in by half the pen to keep the
    // stroke inside the control. With a width of 65 and a pen of 3, x is 1 and w is 63. A pen of 0
    // would give w = 66, which the step below takes back to 65.
    int pw = pen_.Width();
    int x = pw / 2, y = pw / 2;
    int w = Width() - pw + 1, h = Height() - pw + 1;
    if (pw == 0) {
        --w;
        --h;
    }
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        // The square kinds use the shorter side and sit in the middle of the longer one: 65 by 40
        // gives a side of 40 and moves x by 12.
        int side = std::min(w, h);
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = h = side;
    }
    switch (shape_) {
        case stRectangle:
        case stSquare:
            c.Rectangle(x, y, x + w, y + h);
            break;
        case stRoundRect:
        case stRoundSquare:
            c.RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4);
            break;
        // Ellipse and circle share this call, since the circle's box has already been made square.
        default:
            c.Ellipse(x, y, x + w, y + h);
            break;
    }
}

// ---- TImage and TPaintBox -------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
    // Loading or assigning through Picture() reaches the control only by this callback.
    picture_->OnChange = [this](TObject*) { PictureChanged(); };
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

void TImage::PictureChanged() {
    // An empty picture has width 0 and leaves the bounds as they are, so clearing an auto-sized
    // image does not collapse it.
    if (autoSize_ && picture_->Width() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    Invalidate();
}

void TImage::SetStretch(bool on) {
    stretch_ = on;
    Invalidate();
}

void TImage::SetCenter(bool on) {
    center_ = on;
    Invalidate();
}

void TImage::SetProportional(bool on) {
    proportional_ = on;
    Invalidate();
}

void TImage::SetTransparent(bool on) {
    transparent_ = on;
    Invalidate();
}

void TImage::SetAutoSize(bool on) {
    autoSize_ = on;
    // Goes through PictureChanged so that a picture already loaded sizes the control at once.
    // Switching off keeps the current size.
    PictureChanged();
}

TRect TImage::DestRect() const {
    int pw = picture_->Width(), ph = picture_->Height();
    int cw = ClientWidth(), ch = ClientHeight();
    if (pw <= 0 || ph <= 0) return Rect(0, 0, 0, 0);
    int w = pw, h = ph;
    // Proportional without stretch only shrinks a picture that is too large, while together with
    // stretch it also enlarges a small one. A picture of 200 by 100 in a client area of 100 by 100
    // has the scale min(0.5, 1.0) = 0.5 and comes out at 100 by 50.
    if (stretch_ || (proportional_ && (pw > cw || ph > ch))) {
        if (proportional_) {
            double scale = std::min(static_cast<double>(cw) / pw, static_cast<double>(ch) / ph);
            w = static_cast<int>(pw * scale);
            h = static_cast<int>(ph * scale);
        } else {
            w = cw;
            h = ch;
        }
    }
    int x = 0, y = 0;
    // The offset turns negative for a picture larger than the control, which then shows its
    // middle: a width of 200 in 100 gives x = -50.
    if (center_) {
        x = (cw - w) / 2;
        y = (ch - h) / 2;
    }
    return Bounds(x, y, w, h);
}

void TImage::Paint() {
    TGraphic* graphic = picture_->Graphic();
    if (!graphic || graphic->Empty()) return;
    // The image's own setting replaces that of the graphic before each drawing.
    graphic->SetTransparent(transparent_);
    TRect r = DestRect();
    // At its natural size the picture is drawn without scaling.
    if (r.Width() == graphic->Width() && r.Height() == graphic->Height())
        Canvas().Draw(r.Left, r.Top, *graphic);
    else
        Canvas().StretchDraw(r, *graphic);
}

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
    // The handler finds the canvas already set to the control's font and colour. The background is
    // not filled here; that is left to the handler.
    Canvas().Font().Assign(Font());
    Canvas().Brush().SetColor(Color());
    Fire(OnPaint);
}

// ---- TTimer ---------------------------------------------------------------------------------

struct TTimer::Impl {
    QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    // The Qt application has to exist before the timer is created and started. As enabled_ and
    // interval_ have their defaults by then, the Update at the end starts a new timer straight
    // away.
    EnsureQtApplication();
    impl_ = std::make_unique<Impl>();
    QObject::connect(&impl_->timer, &QTimer::timeout, &impl_->timer, [this] { Tick(); });
    Update();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool on) {
    enabled_ = on;
    Update();
}

void TTimer::SetInterval(unsigned ms) {
    interval_ = ms;
    Update();
}

// Stops first, so a change of either property begins a full interval again. An interval of 0
// leaves the timer stopped even while it is enabled.
void TTimer::Update() {
    impl_->timer.stop();
    if (enabled_ && interval_ > 0) impl_->timer.start(static_cast<int>(interval_));
}

void TTimer::Tick() {
    if (!OnTimer) return;
    RunInput(this, [this] { OnTimer(this); });
}

// ---- TRadioGroup ----------------------------------------------------------------------------

TRadioGroup::TRadioGroup(TComponent* owner) : TWinControl(owner, NewWidget<QGroupBox>()) {
    // The callback belongs to TNotifyStrings and is out of reach through items_, so it is set
    // before the list moves there.
    auto items = std::make_unique<TNotifyStrings>();
    items->Changed = [this] { Rebuild(); };
    items_ = std::move(items);
    SetTabStop(true);
    SetBounds(0, 0, 185, 105);
}

TRadioGroup::~TRadioGroup() = default;

void TRadioGroup::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(text));
}

// Throws all buttons away and makes them anew, as the click handlers carry their index. The
// checked index is kept by position and not by caption: with item 1 checked, removing item 0
// checks the item that moves up to place 1.
void TRadioGroup::Rebuild() {
    for (QWidget* b : buttons_) delete b;
    buttons_.clear();
    for (int i = 0; i < items_->Count(); ++i) {
        auto* button = new QRadioButton(QString::fromStdString(items_->Strings(i)), Widget());
        // Qt's own exclusiveness would not allow a group with nothing checked, which index -1
        // needs; SetItemIndex keeps the buttons in step instead. The buttons take no focus because
        // the group itself does.
        button->setAutoExclusive(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setChecked(i == itemIndex_);
        // Qt sends clicked for the user's clicks and not for setChecked, so setting the states in
        // code does not come back here.
        QObject::connect(button, &QRadioButton::clicked, button, [this, i] { SimulateSelect(i); });
        button->show();
        buttons_.push_back(button);
    }
    // An index past the shortened list falls to -1 without firing OnClick.
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    Arrange();
}

void TRadioGroup::Arrange() {
    if (buttons_.empty()) return;
    int columns = std::max(columns_, 1);
    // Rounds up, and the buttons fill column after column: 5 buttons in 2 columns need (5 + 1) / 2
    // = 3 rows, so button 3 stands at column 1, row 0.
    int rows = (static_cast<int>(buttons_.size()) + columns - 1) / columns;
    // The buttons share the inside of the frame, below its title, whose height follows the
    // font (a Chinese title is taller than the class library's 16 pixels).
    const QRect inside = Widget()->contentsRect();
    const int buttonHeight = std::max(20, buttons_[0]->sizeHint().height());
    // The rows share the height evenly and are at least one pixel high. A button gets no taller
    // than buttonHeight, so spare room goes between the buttons.
    int top = std::max(16, inside.top() + 2), width = (Width() - 16) / columns,
        height = std::max((inside.bottom() - top - 2) / rows, 1);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        int col = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
        buttons_[i]->setGeometry(8 + col * width, top + row * height, width,
                                 std::min(height, buttonHeight));
    }
}

void TRadioGroup::BoundsChanged() {
    Arrange();
    TWinControl::BoundsChanged();
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::clamp(columns, 1, 16);
    Arrange();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= items_->Count()) index = -1;
    // Done even when the index stays the same: a click on the checked button has just unchecked it
    // in Qt, and this puts the mark back.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        static_cast<QRadioButton*>(buttons_[i])->setChecked(static_cast<int>(i) == index);
    if (index == itemIndex_) return;
    // Stored before the event, so that the handler already reads the new index.
    itemIndex_ = index;
    Fire(OnClick);
}

void TRadioGroup::SimulateSelect(int index) {
    RunInput(this, [&] {
        // The focus moves first, so OnClick runs with the group focused. A group outside a form,
        // or one that cannot take the focus, is still changed.
        if (ParentFormSite(this) && CanFocus()) SetFocus();
        SetItemIndex(index);
    });
}

// Claims the four arrow keys for the group.
bool TRadioGroup::WantsKey(WORD key, TShiftState) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// ---- TSplitter ------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
}

// Finds the control to resize by exact contact: a bar with alLeft at Left 100 matches a visible
// alLeft control at Left 0 with width 100. A gap of one pixel is no match, and of several matches
// the first in the parent's order is taken.
TControl* TSplitter::FindControl() const {
    if (!Parent()) return nullptr;
    // The neighbour on the far side of the alignment: the aligned control that touches it.
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        switch (Align()) {
            case alLeft:
                if (c->Left() + c->Width() == Left()) return c;
                break;
            case alRight:
                if (c->Left() == Left() + Width()) return c;
                break;
            case alTop:
                if (c->Top() + c->Height() == Top()) return c;
                break;
            case alBottom:
                if (c->Top() == Top() + Height()) return c;
                break;
            default:
                break;
        }
    }
    return nullptr;
}

// With alRight and alBottom the neighbour lies beyond the bar, so a positive delta makes it
// smaller. The size stops at minSize_: a width of 100 with delta -90 ends at 30 by default.
// OnMoved fires even when that limit left the size unchanged.
void TSplitter::MoveBy(int delta) {
    TControl* c = FindControl();
    if (!c || delta == 0) return;
    switch (Align()) {
        case alLeft:
            c->SetWidth(std::max(minSize_, c->Width() + delta));
            break;
        case alRight:
            c->SetWidth(std::max(minSize_, c->Width() - delta));
            break;
        case alTop:
            c->SetHeight(std::max(minSize_, c->Height() + delta));
            break;
        case alBottom:
            c->SetHeight(std::max(minSize_, c->Height() - delta));
            break;
        default:
            return;
    }
    Fire(OnMoved);
}

void TSplitter::SimulateDrag(int delta) {
    RunInput(this, [&] { MoveBy(delta); });
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    dragging_ = true;
    // Only the axis across the bar counts.
    dragStart_ = Align() == alLeft || Align() == alRight ? x : y;
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!dragging_) return;
    int pos = Align() == alLeft || Align() == alRight ? x : y;
    // dragStart_ is not updated on the way. It relies on the bar moving along with its neighbour,
    // which brings the grabbed spot back under the pointer in the bar's own coordinates.
    MoveBy(pos - dragStart_);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    dragging_ = false;
}

void TSplitter::Paint() {
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
}

// ---- TNotebook ------------------------------------------------------------------------------

TPage::TPage(TComponent* owner, TNotebook* notebook)
    : TWinControl(owner, NewWidget<PaintedWidget>()) {
    SetParent(notebook);
    SetAlign(alClient);
}

TNotebook::TNotebook(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    auto pages = std::make_unique<TNotifyStrings>();
    // Must be in place, and pages_ assigned, before "Default" is added below, since that call
    // builds the first page and selects it through Rebuild.
    pages->Changed = [this] { Rebuild(); };
    pages_ = std::move(pages);
    SetBounds(0, 0, 150, 150);
    pages_->Add("Default");
}

TNotebook::~TNotebook() = default;

// Pages follow the names by position: going from three names to two deletes the last page, and the
// others stay with their controls and take the captions now at their places.
void TNotebook::Rebuild() {
    int count = pages_->Count();
    while (static_cast<int>(pageControls_.size()) > count) {
        delete pageControls_.back();
        pageControls_.pop_back();
    }
    while (static_cast<int>(pageControls_.size()) < count)
        pageControls_.push_back(new TPage(Owner(), this));
    for (int i = 0; i < count; ++i)
        pageControls_[static_cast<std::size_t>(i)]->SetCaption(pages_->Strings(i));
    // With no names left this gives -1, and the next line lifts it to 0 once there is a page
    // again. OnPageChanged does not fire for these corrections.
    if (pageIndex_ >= count) pageIndex_ = count - 1;
    if (pageIndex_ < 0 && count > 0) pageIndex_ = 0;
    for (int i = 0; i < count; ++i)
        pageControls_[static_cast<std::size_t>(i)]->SetVisible(i == pageIndex_);
}

TPage* TNotebook::Page(int index) const {
    if (index < 0 || index >= static_cast<int>(pageControls_.size()))
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return pageControls_[static_cast<std::size_t>(index)];
}

void TNotebook::SetPageIndex(int index) {
    // An index out of range is ignored here, whereas Page throws for one.
    if (index < 0 || index >= pages_->Count() || index == pageIndex_) return;
    pageIndex_ = index;
    for (std::size_t i = 0; i < pageControls_.size(); ++i)
        pageControls_[i]->SetVisible(static_cast<int>(i) == index);
    Fire(OnPageChanged);
}

std::string TNotebook::ActivePage() const {
    return pageIndex_ >= 0 ? pages_->Strings(pageIndex_) : std::string();
}

void TNotebook::SetActivePage(const std::string& name) {
    int index = pages_->IndexOf(name);
    if (index >= 0) SetPageIndex(index);
}

}  // namespace vcl

namespace vcl {
namespace {

// A script's "select": the radio group's item of that caption picked as a click on its button.
const bool selectsRadioItems = RegisterUiControlStep("select", [](TComponent& target, const std::string& text) {
    // Registered while the program's static objects are set up. A target of another kind gives
    // false, but a caption missing from a radio group is an error.
    auto* group = dynamic_cast<TRadioGroup*>(&target);
    if (!group) return false;
    const int index = group->Items().IndexOf(text);
    if (index < 0) throw base::EConvertError("no item " + text);
    group->SimulateSelect(index);
    return true;
});

}  // namespace
}  // namespace vcl
