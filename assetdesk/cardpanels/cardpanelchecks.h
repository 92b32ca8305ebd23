#pragma once

#include <string>
#include <utility>

#include "assetdesk/cards/cardcontext.h"
#include "platform/vcl/controls.h"

namespace assetdesk {

// What the checks of a card on its panels stand on: the trimmed content of an item, a refusal
// shown as a warning with the focus on the panel concerned, and the month counters of a card in
// use before the business month.
class TCardPanelChecks {
public:
    TCardPanelChecks(TCardContext context, vcl::TWinControl& box)
        : c_(std::move(context)), box_(box) {}

protected:
    // Shows the warning, focuses the panel of `focus` when one is named, and answers false.
    bool Fail(const std::string& text, const std::string& focus = {}) const;
    std::string Content(const std::string& caption) const;
    // The amount of the item's content; 0 for text that is no amount.
    double Number(const std::string& caption) const;
    // 已用月份 given, and where the style holds 已计提月份: given, within the life in months and
    // not beyond the months used.
    bool CheckOriginalMonthCounters() const;

    TCardContext c_;
    vcl::TWinControl& box_;
};

}  // namespace assetdesk
