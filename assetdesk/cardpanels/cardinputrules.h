#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/cards/carditems.h"
#include "common/controls/fxpanel.h"
#include "platform/vcl/controls.h"

// How the panels of a card being entered are typed and kept consistent: the input of each
// panel by its card item, the checks and the figures computed from each other while the
// operator types, and the checks when he leaves a panel. Each rule works on the panel it is
// given and on the other panels of the card found by their captions.
namespace assetdesk {

class TCardInputRules {
public:
    TCardInputRules(TCardContext context, vcl::TWinControl& box)
        : c_(std::move(context)), box_(box) {}

    // After each build of the panels: input type, width and decimals by the items, and the
    // panels no card lets the operator type.
    void ApplyCardItemTypes(const std::vector<TCardItemRow>& items);

    // Binds every panel's content change, exit and button to the rules (the button to
    // OnPanelButton, which the card form answers with its pickers).
    void HookCardPanelEvents();

    // A change of the panel's content; `typed` when the operator types in this panel (the
    // figures that follow from it are computed only then, except for the original value).
    void EditChange(common::TFXPanel& panel, bool typed);
    // Leaving the panel: false when its content was refused (the panel then has the focus
    // back, emptied unless the rule keeps it).
    bool Exit(common::TFXPanel& panel);

    // Called when a new asset code passed its checks (the equipment grid follows it).
    std::function<void(const std::string& gddm)> OnAssetCode;
    std::function<void(common::TFXPanel& panel)> OnPanelButton;

private:
    double Value(const std::string& caption) const;
    void SetNumber(const std::string& caption, double value);
    void SetRate(const std::string& caption, double value);
    void Warn(const std::string& text) const;
    bool Refuse(common::TFXPanel& panel, const std::string& text, bool keep = false);
    void WorkloadPanels(bool workload, bool empty);

    TCardContext c_;
    vcl::TWinControl& box_;
};

}  // namespace assetdesk
