#pragma once

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/cards/providercarddatabase.h"

namespace assetdesk {

// The card services as the windows of the client use them: over the session's connection
// (selects on ProviderTempBrel, statements on ProviderSave_Brel), with the session's values,
// their messages shown as message boxes.
class TSessionCards {
public:
    TSessionCards();
    TCardContext Context();
    ICardDatabase& Database() { return db_; }

private:
    TProviderCardDatabase db_;
};

// The card session of the run's session values.
TCardSession CardSessionOfSession();
// A card service's message as its box: a warning with "是(&Y)", an error or information with OK.
void ShowCardMessage(const TCardMessage& message);

}  // namespace assetdesk
