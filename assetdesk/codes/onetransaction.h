#pragma once

#include <string>
#include <vector>

#include "platform/data/clientdataset.h"

namespace assetdesk {

// Sends the statements through a statement provider as one batch in a transaction that, at
// the first failing statement, rolls back and ends the batch: all of them take effect or
// none, and the failure passes on as the server's error. An error that ends the batch before
// its own rollback runs would leave the transaction open in the server's session, so a
// failure is followed by a rollback of whatever is still open.
void RunInOneTransaction(data::TClientDataSet& provider,
                         const std::vector<std::string>& statements);
// The same for a caller that only tells whether it worked: false where the above raises.
bool TryInOneTransaction(data::TClientDataSet& provider,
                         const std::vector<std::string>& statements);

}  // namespace assetdesk
