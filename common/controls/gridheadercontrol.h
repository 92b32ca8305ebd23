#pragma once

// A header window whose sections are column definitions. The grids make one only as the
// owner of their definitions and never show it.

#include <functional>

#include "common/controls/gridcol.h"
#include "platform/vcl/controls.h"

namespace common {

enum TSectionTrackState { tsTrackBegin, tsTrackMove, tsTrackEnd };

class TGridHeaderControl;
using TDrawSectionEvent = std::function<void(TGridHeaderControl* header, TGridCol* section,
                                             const vcl::TRect& rect, bool pressed)>;
using TSectionNotifyEvent = std::function<void(TGridHeaderControl* header, TGridCol* section)>;
using TSectionTrackEvent = std::function<void(TGridHeaderControl* header, TGridCol* section,
                                              int width, TSectionTrackState state)>;

class TGridHeaderControl : public vcl::TCustomControl {
public:
    explicit TGridHeaderControl(vcl::TComponent* owner);
    ~TGridHeaderControl() override;

    TGridCols& Sections() { return *sections_; }
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool on);
    // Redraws one section, or all of them for nullptr.
    void UpdateSection(TGridCol* section);
    // The section under a point of the control, or nullptr.
    TGridCol* SectionAt(int x) const;

    TDrawSectionEvent OnDrawSection;
    TSectionNotifyEvent OnSectionClick;
    TSectionNotifyEvent OnSectionResize;
    TSectionTrackEvent OnSectionTrack;

protected:
    void Paint() override;
    // A press on a section's right edge tracks its width; a release elsewhere clicks it.
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    // A destroyed pop-up menu leaves the sections that show it.
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    // The left edge of a section (the sections before it side by side).
    int SectionLeft(const TGridCol* section) const;

    std::unique_ptr<TGridCols> sections_;
    bool hotTrack_ = false;
    TGridCol* tracked_ = nullptr;
    int trackWidth_ = 0;
};

}  // namespace common
