/*
 * Keeps the children of a windowed control in step with their Qt widgets, and handles tab order,
 * focus, keys and layout for them. Insertion order in controls_ decides hit testing and layout
 * ties, while tabList_ holds the windowed children in tab order. Focus requests go up to the
 * enclosing form site; dialog keys go down through visible, enabled children until one accepts. A
 * size change first moves anchored children, then runs the alignment pass, and a counter keeps
 * that pass from re-entering itself.
 */
#include "platform/vcl/controls.h"

#include <algorithm>

#include "platform/vcl/controls_qt.h"

namespace vcl {

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner, widget) {
    // A widget that refuses focus altogether is raised to click focus; a policy already chosen is
    // left alone.
    if (widget && widget->focusPolicy() == Qt::NoFocus) widget->setFocusPolicy(Qt::ClickFocus);
}

TWinControl::~TWinControl() {
    // The destroying state comes first because RemoveControl tests it to skip realigning and
    // widget detaching. Each child is unlinked before its deletion, so controls_ never holds a
    // deleted pointer and the loop is sure to shrink it.
    SetDestroying();
    while (!controls_.empty()) {
        TControl* last = controls_.back();
        RemoveControl(last);
        delete last;
    }
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return controls_[static_cast<std::size_t>(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

QWidget* TWinControl::ClientWidget() const {
    return Widget();
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    control->parent_ = this;
    if (auto* win = dynamic_cast<TWinControl*>(control)) tabList_.push_back(win);
    if (QWidget* w = control->Widget()) {
        if (QWidget* client = ClientWidget()) {
            // QWidget::setParent hides the widget and moves it to the new parent's origin, so
            // geometry and visibility must be applied again afterwards.
            w->setParent(client);
            w->setGeometry(control->left_, control->top_, control->width_, control->height_);
            w->setVisible(control->visible_);
        }
    }
    control->ParentFontChanged();
    control->ParentColorChanged();
    ControlsChanged();
    if (control->align_ != alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it == controls_.end()) return;
    controls_.erase(it);
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
    control->parent_ = nullptr;
    // The search for the form starts at this control because the child's parent_ is already null.
    // The form must forget its active control when that is the removed child or lies anywhere
    // inside it.
    if (TFormSite* form = ParentFormSite(this)) {
        auto* win = dynamic_cast<TWinControl*>(control);
        TWinControl* active = form->SiteActiveControl();
        if (active == control || (win && win->ContainsControl(active)))
            form->SiteForgetActiveControl();
    }
    if (QWidget* w = control->Widget(); w && !ComponentState().Contains(csDestroying)) {
        w->hide();
        w->setParent(nullptr);
    }
    if (!ComponentState().Contains(csDestroying)) {
        ControlsChanged();
        if (control->align_ != alNone) AlignControls();
    }
}

TControl* TWinControl::ControlAtPos(TPoint p) const {
    // Walks backwards so that, where children overlap, the one inserted last wins.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->visible_ && (*it)->BoundsRect().Contains(p)) return *it;
    return nullptr;
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The control has already been taken out, so the list size is the last valid insert position:
    // among three siblings, an order of 9 becomes 2.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent()) {
        // The walk ends at the form, whose own visibility and enabled state are not tested. A
        // chain without a form passes when each control in it is visible and enabled.
        if (c->FormSite()) return true;
        if (!c->Visible() || !c->Enabled()) return false;
    }
    return true;
}

void TWinControl::SetFocus() {
    if (!CanFocus()) throw base::EInvalidOperation("Cannot focus a disabled or invisible window");
    TFormSite* form = ParentFormSite(this);
    if (form) form->SiteFocusControl(this);
}

bool TWinControl::Focused() const {
    TFormSite* form = ParentFormSite(this);
    return form && form->SiteActiveControl() == this;
}

void TWinControl::FocusedByWindowSystem() {
    TFormSite* form = ParentFormSite(this);
    // Nothing is reported to the form when this control is already active or is the form itself.
    if (!form || form->SiteActiveControl() == this || form == FormSite()) return;
    if (!CanFocus()) return;
    form->SiteFocusControl(this);
}

// Builds the order depth first: each control is followed at once by its own descendants, then by
// its next sibling.
std::vector<TWinControl*> TWinControl::GetTabOrderList() const {
    std::vector<TWinControl*> list;
    for (TWinControl* c : tabList_) {
        list.push_back(c);
        auto inner = c->GetTabOrderList();
        list.insert(list.end(), inner.begin(), inner.end());
    }
    return list;
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    auto list = GetTabOrderList();
    if (list.empty()) return nullptr;
    int count = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), current);
    // When current is not in the list, the start is chosen so that the first step lands on an end:
    // forward from count - 1 wraps to 0, backward from 0 wraps to count - 1.
    int start =
        it == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    do {
        if (goForward) {
            if (++i == count) i = 0;
        } else {
            if (i == 0) i = count;
            --i;
        }
        TWinControl* c = list[static_cast<std::size_t>(i)];
        // With checkParent set, current must not be null, since its parent is read here;
        // SelectNext passes the flag only for a non-null current. The loop tests the start
        // position last, so one full round ends the search.
        if (c != current && c->CanFocus() && (!checkTabStop || c->TabStop()) &&
            (!checkParent || c->Parent() == current->Parent()) && !c->FormSite())
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    // Without the tab stop test the search stays among the siblings of current, as arrow key
    // movement within a group needs.
    TWinControl* next =
        FindNextControl(current, goForward, checkTabStop, !checkTabStop && current != nullptr);
    if (next) next->SetFocus();
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

bool TWinControl::WantsKey(WORD key, TShiftState) const {
    (void)key;
    return false;
}

bool TControl::IsAccel(char ch, const std::string& caption) {
    // The first single ampersand decides, and a doubled one is skipped as literal text: in
    // "A&&B&C" only C matches. The bound leaves out a trailing ampersand, which has no character
    // after it.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(caption[i + 1])) ==
               std::toupper(static_cast<unsigned char>(ch));
    }
    return false;
}

bool TControl::DialogChar(char) {
    return false;
}

bool TWinControl::DialogChar(char ch) {
    // Loops over a copy, because a handler may insert or remove children and that would invalidate
    // iterators into controls_. The first child to accept the character ends the search.
    for (TControl* c : std::vector<TControl*>(controls_))
        if (c->Visible() && c->Enabled() && c->DialogChar(ch)) return true;
    return false;
}

bool TWinControl::DialogKey(WORD key, bool focusOnButton) {
    // Only windowed children take part, and a hidden or disabled one closes off its whole subtree.
    for (TControl* c : std::vector<TControl*>(controls_))
        if (auto* win = dynamic_cast<TWinControl*>(c);
            win && win->Visible() && win->Enabled() && win->DialogKey(key, focusOnButton))
            return true;
    return false;
}

bool TWinControl::ClickResultButton(TModalResult result) {
    for (TControl* c : std::vector<TControl*>(controls_))
        if (auto* win = dynamic_cast<TWinControl*>(c);
            win && win->Visible() && win->Enabled() && win->ClickResultButton(result))
            return true;
    return false;
}

TRect TWinControl::AlignArea() const {
    return ClientRect();
}

void TWinControl::EnableAlign() {
    // Disabling is counted, so only the call that brings the counter back to zero aligns; surplus
    // calls do nothing.
    if (alignDisabled_ > 0 && --alignDisabled_ == 0) AlignControls();
}

void TWinControl::AlignControls() {
    if (alignDisabled_ > 0) return;
    // Raised during the pass so that a nested call on this control, set off by a child's
    // SetBounds, returns at once.
    ++alignDisabled_;
    TRect area = AlignArea();
    auto placeAll = [&](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : controls_)
            if (c->align_ == align && c->visible_) list.push_back(c);
        // Sorts children by nearness to their edge. Far edges are negated so that the outermost
        // comes first: bottoms at 100 and 80 give keys -100 and -80. The stable sort keeps
        // insertion order for ties.
        auto key = [align](TControl* c) {
            switch (align) {
                case alTop:
                    return c->top_;
                case alBottom:
                    return -(c->top_ + c->height_);
                case alLeft:
                    return c->left_;
                case alRight:
                    return -(c->left_ + c->width_);
                default:
                    return 0;
            }
        };
        std::stable_sort(list.begin(), list.end(),
                         [&](TControl* a, TControl* b) { return key(a) < key(b); });
        for (TControl* c : list) {
            switch (align) {
                case alTop:
                    c->SetBounds(area.Left, area.Top, area.Width(), c->height_);
                    // Each placed child takes its strip out of the area left for later ones. In a
                    // 200 by 100 area at the origin, a top child 20 high and a left child 50 wide
                    // leave the client child 150 by 80 at (50, 20).
                    area.Top += c->height_;
                    break;
                case alBottom:
                    c->SetBounds(area.Left, area.Bottom - c->height_, area.Width(), c->height_);
                    area.Bottom -= c->height_;
                    break;
                case alLeft:
                    c->SetBounds(area.Left, area.Top, c->width_, area.Height());
                    area.Left += c->width_;
                    break;
                case alRight:
                    c->SetBounds(area.Right - c->width_, area.Top, c->width_, area.Height());
                    area.Right -= c->width_;
                    break;
                case alClient:
                    // The area is not reduced here, so several client children cover the same
                    // rectangle. Sizes stop at zero when the edge children have used up more than
                    // the room available.
                    c->SetBounds(area.Left, area.Top, std::max(area.Width(), 0),
                                 std::max(area.Height(), 0));
                    break;
                default:
                    break;
            }
        }
    };
    // The order sets who gets the corners: top and bottom span the full width, left and right fit
    // between them, and the client children take the remainder.
    placeAll(alTop);
    placeAll(alBottom);
    placeAll(alLeft);
    placeAll(alRight);
    placeAll(alClient);
    // Lowered directly, since EnableAlign would start another pass on reaching zero, and that pass
    // would end the same way.
    --alignDisabled_;
    ControlsAligned(area);
}

void TWinControl::BoundsChanged() {
    int cw = ClientWidth(), ch = ClientHeight();
    // A negative stored width means there is no earlier size to compare with, so the children stay
    // where they are and the size is just recorded.
    if (lastClientWidth_ >= 0) {
        int dw = cw - lastClientWidth_, dh = ch - lastClientHeight_;
        if (dw != 0 || dh != 0) {
            for (TControl* c : controls_) {
                if (c->align_ != alNone) continue;
                TAnchors a = c->anchors_;
                int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
                // If the client area widens from 200 to 230, a child anchored left and right grows
                // by 30, one anchored only right moves by 30, and one without akRight stays put.
                // Height works the same way.
                if (a.Contains(akRight)) {
                    if (a.Contains(akLeft))
                        w += dw;
                    else
                        l += dw;
                }
                if (a.Contains(akBottom)) {
                    if (a.Contains(akTop))
                        h += dh;
                    else
                        t += dh;
                }
                c->SetBounds(l, t, w, h);
            }
        }
    }
    lastClientWidth_ = cw;
    lastClientHeight_ = ch;
    AlignControls();
    TControl::BoundsChanged();
}

void TWinControl::VisibleChanged() {
    TControl::VisibleChanged();
}

void TWinControl::EnabledChanged() {}

}  // namespace vcl
