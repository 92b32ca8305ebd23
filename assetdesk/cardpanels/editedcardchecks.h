#pragma once

#include <string>

#include "assetdesk/cardpanels/cardpanelchecks.h"

// The checks of a stored, unaudited card that is being corrected, before it is written again:
// a card added in its start month, or an original card that started before the business
// month. Each shows its warning and gives the focus to the panel concerned.
namespace assetdesk {

class TEditedCardChecks : private TCardPanelChecks {
public:
    using TCardPanelChecks::TCardPanelChecks;

    bool CheckAddedCardBeforeSave() const;
    bool CheckOriginalCardBeforeSave() const;

private:
    bool CheckLifeAndStart(bool focusStart) const;
};

}  // namespace assetdesk
