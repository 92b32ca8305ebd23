#pragma once

#include <string>

#include "assetdesk/cardpanels/cardpanelchecks.h"

// The checks of a card added in the business month (an addition or an asset transferred in)
// before it is saved, on its panels. Each shows its warning and gives the focus to the panel
// concerned.
namespace assetdesk {

class TAddedCardChecks : private TCardPanelChecks {
public:
    using TCardPanelChecks::TCardPanelChecks;

    // `newCard` for a card not yet stored: a code already taken is replaced by the next one
    // under the category or the department ("LB", "BM") or refused ("ZD"); its length is
    // checked against the rule and the limit of every code, and the card must start in the
    // business month. `transferIn` adds the month counters an asset brings along.
    bool CheckAddedCard(bool newCard, bool transferIn) const;

private:
    bool CheckNewCode() const;
};

}  // namespace assetdesk
