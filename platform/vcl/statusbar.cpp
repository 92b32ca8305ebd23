/*
 * Paints a bar of text panels, or one simple text, along the bottom of its parent. The panel list
 * owns the panels, and each panel points back to the bar so that its setters can ask for a
 * repaint. Nothing is laid out in advance: Paint asks PanelRect for each place from the current
 * widths, so a change needs no more than Invalidate.
 */
#include "platform/vcl/statusbar.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

#include "platform/vcl/canvas.h"
#include "platform/vcl/comctrls_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/extctrls.h"

namespace vcl {

void TStatusPanel::SetText(const std::string& text) {
    // The same text again causes no repaint, which spares flicker when a program sets its status
    // often.
    if (text == text_) return;
    text_ = text;
    bar_->Invalidate();
}

void TStatusPanel::SetWidth(int width) {
    width_ = width;
    bar_->Invalidate();
}

void TStatusPanel::SetStyle(TStatusPanelStyle style) {
    style_ = style;
    bar_->Invalidate();
}

void TStatusPanel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    bar_->Invalidate();
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel) {
    bevel_ = bevel;
    bar_->Invalidate();
}

// The index is searched for and not stored, so it stays right when panels before this one are
// deleted.
int TStatusPanel::Index() const {
    auto& panels = bar_->Panels().panels_;
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (panels[i].get() == this) return static_cast<int>(i);
    return -1;
}

TStatusPanel* TStatusPanels::Add() {
    // The list owns the panel; the pointer returned is good until Delete, Clear or the end of the
    // list.
    panels_.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(bar_)));
    bar_->Invalidate();
    return panels_.back().get();
}

TStatusPanel* TStatusPanels::Items(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return panels_[static_cast<std::size_t>(index)].get();
}

void TStatusPanels::Delete(int index) {
    if (index < 0 || index >= Count()) IndexError(index);
    panels_.erase(panels_.begin() + index);
    bar_->Invalidate();
}

void TStatusPanels::Clear() {
    panels_.clear();
    bar_->Invalidate();
}

TStatusBar::TStatusBar(TComponent* owner)
    : TCustomControl(owner), panels_(new TStatusPanels(this)) {
    // The class library's 19 pixels, or what a line of the font needs inside the panels'
    // bevels (a Chinese font is taller).
    SetBounds(0, 0, 200, std::max(19, QFontMetrics(Widget()->font()).height() + 6));
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool on) {
    simplePanel_ = on;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& text) {
    simpleText_ = text;
    Invalidate();
}

// The last panel takes the rest of the bar, whatever its own width. In a client width of 200,
// panels of 50 and 80 span 1 to 49 and 51 to 199. When earlier panels already fill the bar, the
// rest counts as 0, not as a negative width. An index that is not found gives an empty rectangle.
TRect TStatusBar::PanelRect(int index) const {
    int left = 0;
    for (int i = 0; i < panels_->Count(); ++i) {
        int width = i == panels_->Count() - 1 ? std::max(ClientWidth() - left, 0)
                                              : panels_->Items(i)->Width();
        if (i == index) return Rect(left + 1, 2, left + width - 1, ClientHeight() - 1);
        left += width;
    }
    return Rect(0, 0, 0, 0);
}

void TStatusBar::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetColor(Color());
    c.Brush().SetStyle(bsSolid);
    c.FillRect(ClientRect());
    c.Font().Assign(Font());
    // A bar without panels shows the simple text even when SimplePanel is off.
    if (simplePanel_ || panels_->Count() == 0) {
        c.Brush().SetStyle(bsClear);
        TRect r = Rect(3, 0, ClientWidth(), ClientHeight());
        std::string text = simpleText_;
        DrawText(c, text, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        return;
    }
    for (int i = 0; i < panels_->Count(); ++i) {
        TStatusPanel* panel = panels_->Items(i);
        TRect r = PanelRect(i);
        if (panel->Bevel() != pbNone) {
            // Frame3D shrinks the rectangle it is given, so it gets a copy; r is still needed for
            // the inner area.
            TRect frame = r;
            bool raised = panel->Bevel() == pbRaised;
            // The panel before may have left the brush clear for its text.
            c.Brush().SetStyle(bsSolid);
            // Light on the top and left edges makes a panel look raised; swapping the two colours
            // makes it look sunken.
            Frame3D(c, frame, raised ? clBtnHighlight : clBtnShadow,
                    raised ? clBtnShadow : clBtnHighlight, 1);
        }
        TRect inner = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        // The handler draws within the bevel, and the panel's own text is skipped; without a
        // handler the inside stays plain.
        if (panel->Style() == psOwnerDraw) {
            if (OnDrawPanel) OnDrawPanel(this, panel, inner);
            continue;
        }
        // A clear brush lets the text be drawn without a filled box behind it.
        c.Brush().SetStyle(bsClear);
        TRect textRect = Rect(inner.Left + 2, inner.Top, inner.Right - 2, inner.Bottom);
        unsigned align = panel->Alignment() == taCenter         ? DT_CENTER
                         : panel->Alignment() == taRightJustify ? DT_RIGHT
                                                                : DT_LEFT;
        std::string text = panel->Text();
        DrawText(c, text, textRect, DT_SINGLELINE | DT_VCENTER | align);
    }
}

}  // namespace vcl
