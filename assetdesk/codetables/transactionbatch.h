#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"

namespace assetdesk {

// The statements as one batch in a transaction that, at the first failing statement, rolls
// back and ends the batch: all of them take effect or none.
std::string OneTransactionBatch(const std::vector<std::string>& statements);

// Sends the batch as one statement; a failure passes on as the server's error, after a
// rollback of whatever the failure left open in the server's session.
void RunInOneTransaction(ICardDatabase& db, const std::vector<std::string>& statements);
// The same for a caller that only tells whether it worked: false where the above raises.
bool TryInOneTransaction(ICardDatabase& db, const std::vector<std::string>& statements);

}  // namespace assetdesk
