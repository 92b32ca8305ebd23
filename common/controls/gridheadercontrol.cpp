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

void TGridHeaderControl::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseUp(button, shift, x, y);
    if (button != vcl::mbLeft) return;
    if (TGridCol* section = SectionAt(x); section && OnSectionClick) OnSectionClick(this, section);
}

}  // namespace common
