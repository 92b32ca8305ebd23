#pragma once

#include <string>

#include "assetdesk/cardpanels/cardpanelchecks.h"

// The checks of an unaudited card edited after it was stored, on its panels: by its start
// month either as an original card (in use before the business month) or as a card added in
// the month, then the items each kind may not leave empty. Its asset code is fixed, so no
// code check runs. Each check shows its message and gives the focus to the panel concerned.
namespace assetdesk {

class TCardEditChecks : private TCardPanelChecks {
public:
    using TCardPanelChecks::TCardPanelChecks;

    // Both checks of the card's kind.
    bool Check() const;
    // An original card: value, life, start date, month counters, names, net value and salvage.
    bool CheckOriginalCard() const;
    // A card added in its month: value, life, start date, the month counters against the
    // accumulated depreciation, names.
    bool CheckAddedCard() const;
};

}  // namespace assetdesk
