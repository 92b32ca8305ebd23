#pragma once

#include <string>

#include "assetdesk/cardpanels/cardpanelchecks.h"

// The checks of an original card before it is saved, on its panels: the asset code (a new
// card's taken code replaced under the code rules), the dates against the books, the life and
// month counters, the names against the code tables, and the items no card may leave empty.
// Each shows its message and gives the focus to the panel concerned.
namespace assetdesk {

class TCardEntryChecks : private TCardPanelChecks {
public:
    using TCardPanelChecks::TCardPanelChecks;

    // `newCard` for a card not yet stored (its code is checked and may be replaced).
    bool CheckCardEntry(bool newCard) const;
    // The items the card style holds that are empty; with the workload method also the
    // workload items. `added` for a card added in its start month (no month counters, only
    // the total workload).
    bool CheckRequiredCardItems(bool added = false) const;
    // The name checks of the departments, method, project, state and ways, panel by panel;
    // with `pair` also the net value against the salvage.
    bool CheckCardNames(bool pair) const;
};

}  // namespace assetdesk
