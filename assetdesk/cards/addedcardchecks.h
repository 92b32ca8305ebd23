#pragma once

#include <string>
#include <utility>

#include "assetdesk/cards/cardcontext.h"
#include "platform/vcl/controls.h"

// The checks of a card added in the business month (an addition or an asset transferred in)
// before it is saved, on its panels. Each shows its warning and gives the focus to the panel
// concerned.
namespace assetdesk {

class TAddedCardChecks {
public:
    TAddedCardChecks(TCardContext context, vcl::TWinControl& box)
        : c_(std::move(context)), box_(box) {}

    // `newCard` for a card not yet stored: a code already taken is replaced by the next one
    // under the category or the department ("LB", "BM") or refused ("ZD"); its length is
    // checked against the rule and the limit of every code, and the card must start in the
    // business month. `transferIn` adds the month counters an asset brings along.
    bool CheckAddedCard(bool newCard, bool transferIn) const;

private:
    bool CheckNewCode() const;
    bool Fail(const std::string& text, const std::string& focus = {}) const;
    std::string Content(const std::string& caption) const;
    double Number(const std::string& caption) const;

    TCardContext c_;
    vcl::TWinControl& box_;
};

}  // namespace assetdesk
