#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"

// The codes the company's cards carry (FA_KP), which keep a row of a code table from deletion.
// The lookups raise base::EDatabaseError.
namespace assetdesk {

// Whether a card carries in the column (one of FA_KP's code columns: lbdm, zkdm) a code that
// begins with the code.
bool CardsCarryCodePrefix(ICardDatabase& db, const std::string& gsdm, const std::string& column,
                          const std::string& code);
// Whether a card carries the way's name (column zjfs).
bool CardsCarryWayName(ICardDatabase& db, const std::string& gsdm, const std::string& name);

}  // namespace assetdesk
