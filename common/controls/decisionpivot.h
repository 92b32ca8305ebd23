#pragma once

#include <functional>
#include <vector>

#include "common/controls/decisioncube.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// The buttons of a pivot across the top of its window, laid out horizontally: "行:" with a
// button per dimension along the rows, "列:" with those along the columns, "汇总:" with one
// per summary (the active one held down). Pressing a dimension's button moves it to the
// other axis, pressing a summary's shows it; "⇄" swaps the axes. OnChange follows every
// change of the cube's arrangement. The buttons are 64 × 24 at least, wide enough for their
// text, 10 apart between the groups.
class TDecisionPivot : public vcl::TPanel {
public:
    explicit TDecisionPivot(vcl::TComponent* owner);

    TDecisionCube* Cube() const { return cube_; }
    void SetCube(TDecisionCube* cube);
    // Lays the buttons out again for the cube's arrangement (made once for a cube).
    void Rebuild();

    // The buttons, for the window's users: a dimension's ("Dim<n>"), a summary's ("Sum<n>").
    vcl::TSpeedButton* DimensionButton(int dimension) const;
    vcl::TSpeedButton* SummaryButton(int summary) const;
    vcl::TSpeedButton* SwapButton() const { return swap_; }

    vcl::TNotifyEvent OnChange;

private:
    vcl::TSpeedButton* AddButton(const std::string& name, const std::string& caption,
                                 std::function<void()> click);
    void Changed();

    TDecisionCube* cube_ = nullptr;
    std::vector<vcl::TControl*> made_;
    std::vector<vcl::TLabel*> labels_;
    std::vector<vcl::TSpeedButton*> dims_, sums_;
    vcl::TSpeedButton* swap_ = nullptr;
};

}  // namespace common
