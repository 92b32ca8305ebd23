/*
 * Shows a cube's arrangement as a line of buttons and turns their clicks into changes of it.
 * SetCube creates the labels and buttons; Rebuild then just moves them, asking the cube which
 * dimensions lie on which axis. A click changes the cube first, then Changed lays the buttons out
 * again and fires OnChange, so a listener finds cube and panel already in step.
 */
#include "common/controls/decisionpivot.h"

#include <algorithm>

#include "platform/vcl/graphics.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// Measures on the canvas of a temporary one-pixel bitmap, so the width is known before the button
// exists.
int CaptionWidth(const std::string& caption) {
    vcl::TBitmap sample(1, 1);
    return sample.Canvas().TextWidth(caption);
}

}  // namespace

TDecisionPivot::TDecisionPivot(vcl::TComponent* owner) : vcl::TPanel(owner) {
    SetCaption("");
    SetHeight(32);
}

vcl::TSpeedButton* TDecisionPivot::AddButton(const std::string& name, const std::string& caption,
                                             std::function<void()> click) {
    auto* button = new vcl::TSpeedButton(Owner());
    // The buttons belong to the panel's owner, so the panel's name goes in front to keep two
    // pivots apart: on a panel "P" the first dimension is "PDim0". The panel therefore needs its
    // name before SetCube.
    button->SetName(Name() + name);
    button->SetParent(this);
    button->SetCaption(caption);
    // A caption 40 wide gives 56, raised to 64; one 70 wide gives 86. The left edge is provisional
    // until Rebuild.
    button->SetBounds(0, 4, std::max(64, CaptionWidth(caption) + 16), 24);
    button->OnClick = [click = std::move(click)](vcl::TObject*) { click(); };
    made_.push_back(button);
    return button;
}

void TDecisionPivot::SetCube(TDecisionCube* cube) {
    // made_ holds the labels and buttons of the previous cube. They go first, since their number
    // and their captions came from that cube.
    for (vcl::TControl* control : made_) vcl::Free(control);
    made_.clear();
    labels_.clear();
    cube_ = cube;
    // Both lists are indexed by the cube's own numbers, not by place on the panel, so a button
    // keeps its index when its dimension changes axis.
    dims_.assign(cube_ ? cube_->Dimensions().size() : 0, nullptr);
    sums_.assign(cube_ ? cube_->Summaries().size() : 0, nullptr);
    swap_ = nullptr;
    if (!cube_) return;
    // Rebuild relies on this order: 0 for rows, 1 for columns, 2 for summaries.
    for (const char* title : {"行:", "列:", "汇总:"}) {
        vcl::TLabel* label = vcl::PlaceLabel(Owner(), this, 0, 8, title);
        made_.push_back(label);
        labels_.push_back(label);
    }
    for (int d = 0; d < static_cast<int>(dims_.size()); ++d)
        dims_[static_cast<std::size_t>(d)] = AddButton("Dim" + std::to_string(d),
                                                       cube_->Dimensions()[static_cast<std::size_t>(d)], [this, d] {
                                                           cube_->MoveDimension(d);
                                                           Changed();
                                                       });
    for (int s = 0; s < static_cast<int>(sums_.size()); ++s) {
        vcl::TSpeedButton* button = AddButton("Sum" + std::to_string(s),
                                              cube_->Summaries()[static_cast<std::size_t>(s)].Name, [this, s] {
                                                  cube_->SetActiveSummary(s);
                                                  Changed();
                                              });
        // Speed buttons sharing a group index other than zero release one another, so one summary
        // is down at a time.
        button->SetGroupIndex(1);
        sums_[static_cast<std::size_t>(s)] = button;
    }
    swap_ = AddButton("Swap", "⇄", [this] {
        cube_->SwapAxes();
        Changed();
    });
    Rebuild();
}

// Places the controls from left to right, each starting where the one before ended. The first
// label is at 4 and the first row button at 40; if that is the sole one and 64 wide, the column
// label follows at 104 + 10 = 114.
void TDecisionPivot::Rebuild() {
    if (!cube_ || labels_.size() < 3) return;
    int left = 4;
    const auto place = [&left](vcl::TControl* control, int width) {
        control->SetLeft(left);
        left += width;
    };
    place(labels_[0], 36);
    for (int d : cube_->RowDimensions()) place(dims_[static_cast<std::size_t>(d)], dims_[static_cast<std::size_t>(d)]->Width());
    left += 10;
    place(labels_[1], 36);
    for (int d : cube_->ColumnDimensions())
        place(dims_[static_cast<std::size_t>(d)], dims_[static_cast<std::size_t>(d)]->Width());
    left += 10;
    place(labels_[2], 48);
    for (std::size_t s = 0; s < sums_.size(); ++s) {
        // Taken from the cube on each layout, so the pressed button is also right when the summary
        // was set elsewhere.
        sums_[s]->SetDown(static_cast<int>(s) == cube_->ActiveSummary());
        place(sums_[s], sums_[s]->Width());
    }
    left += 10;
    place(swap_, swap_->Width());
}

void TDecisionPivot::Changed() {
    Rebuild();
    if (OnChange) OnChange(this);
}

// Null for a number out of range, and for any number while there is no cube, as the list is then
// empty.
vcl::TSpeedButton* TDecisionPivot::DimensionButton(int dimension) const {
    return dimension >= 0 && dimension < static_cast<int>(dims_.size()) ? dims_[static_cast<std::size_t>(dimension)]
                                                                          : nullptr;
}

vcl::TSpeedButton* TDecisionPivot::SummaryButton(int summary) const {
    return summary >= 0 && summary < static_cast<int>(sums_.size()) ? sums_[static_cast<std::size_t>(summary)] : nullptr;
}

}  // namespace common
