/*
 * Lays the column definitions side by side from x = 0, paints them and turns mouse input into
 * width tracking or clicks. Positions come from summing the widths of the sections before, with a
 * negative width counted as 0, so painting, hit testing and dragging agree. A press near a right
 * edge sets tracked_, moves change only trackWidth_, and the release writes the width to the
 * section before it reports the resize.
 */
#include "common/controls/gridheadercontrol.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/menus.h"

namespace common {

TGridHeaderControl::TGridHeaderControl(vcl::TComponent* owner)
    : vcl::TCustomControl(owner), sections_(std::make_unique<TGridCols>(this)) {
    SetAlign(vcl::alTop);
    SetHeight(17);
}

TGridHeaderControl::~TGridHeaderControl() {
    // reset() nulls the pointer before it deletes, so a notification that arrives while the
    // definitions are being destroyed finds sections_ empty and returns.
    sections_.reset();
}

void TGridHeaderControl::SetHotTrack(bool on) {
    if (on == hotTrack_) return;
    hotTrack_ = on;
    Invalidate();
}

void TGridHeaderControl::UpdateSection(TGridCol*) {
    Invalidate();
}

TGridCol* TGridHeaderControl::SectionAt(int x) const {
    int left = 0;
    for (int i = 0; i < sections_->Count(); ++i) {
        TGridCol* section = sections_->Items(i);
        // The range is half open: with widths 50 and 30, x = 50 belongs to the second section. A
        // section of width 0 is never hit.
        if (x >= left && x < left + section->Width()) return section;
        left += std::max(section->Width(), 0);
    }
    return nullptr;
}

void TGridHeaderControl::Paint() {
    vcl::TCanvas& canvas = Canvas();
    int left = 0;
    for (int i = 0; i < sections_->Count(); ++i) {
        TGridCol* section = sections_->Items(i);
        vcl::TRect r = vcl::Rect(left, 0, left + std::max(section->Width(), 0), Height());
        if (OnDrawSection) {
            OnDrawSection(this, section, r, false);
        } else {
            canvas.Brush().SetColor(vcl::clBtnFace);
            canvas.FillRect(r);
        }
        left = r.Right;
    }
}

void TGridHeaderControl::Notification(vcl::TComponent* component, vcl::TOperation operation) {
    vcl::TCustomControl::Notification(component, operation);
    if (operation != vcl::opRemove || !sections_) return;
    for (int i = 0; i < sections_->Count(); ++i) {
        TGridCol* section = sections_->Items(i);
        if (static_cast<vcl::TComponent*>(section->PopupMenu()) == component)
            section->SetPopupMenu(nullptr);
    }
}

int TGridHeaderControl::SectionLeft(const TGridCol* section) const {
    int left = 0;
    for (int i = 0; i < sections_->Count() && sections_->Items(i) != section; ++i)
        left += std::max(sections_->Items(i)->Width(), 0);
    return left;
}

void TGridHeaderControl::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseDown(button, shift, x, y);
    if (button != vcl::mbLeft) return;
    for (int i = 0; i < sections_->Count(); ++i) {
        TGridCol* section = sections_->Items(i);
        int right = SectionLeft(section) + std::max(section->Width(), 0);
        // With widths 50 and 30, x from 47 to 53 grabs the first section, so the zone reaches into
        // its neighbour. Where zones overlap the earlier section wins, and a section without width
        // can't be grabbed.
        if (section->Width() > 0 && x >= right - 3 && x <= right + 3) {
            tracked_ = section;
            trackWidth_ = section->Width();
            if (OnSectionTrack) OnSectionTrack(this, section, trackWidth_, tsTrackBegin);
            return;
        }
    }
}

void TGridHeaderControl::MouseMove(vcl::TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseMove(shift, x, y);
    if (!tracked_) return;
    trackWidth_ = std::max(x - SectionLeft(tracked_), 0);
    if (OnSectionTrack) OnSectionTrack(this, tracked_, trackWidth_, tsTrackMove);
}

void TGridHeaderControl::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseUp(button, shift, x, y);
    if (button != vcl::mbLeft) return;
    if (TGridCol* section = tracked_) {
        // Tracking ends before the handlers run, so a mouse move they cause no longer changes the
        // width.
        tracked_ = nullptr;
        if (OnSectionTrack) OnSectionTrack(this, section, trackWidth_, tsTrackEnd);
        // A press without a move leaves trackWidth_ at the starting width, and no resize is
        // reported.
        if (trackWidth_ != section->Width()) {
            section->SetWidth(trackWidth_);
            if (OnSectionResize) OnSectionResize(this, section);
            Invalidate();
        }
        return;
    }
    if (TGridCol* section = SectionAt(x); section && OnSectionClick) OnSectionClick(this, section);
}

}  // namespace common
