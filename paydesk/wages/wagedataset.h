#pragma once

#include <string>

#include "paydesk/wages/wagerows.h"
#include "platform/data/clientdataset.h"

// The wage editor's rows (a client data set over the pay rows) as plain rows and back.
namespace paydesk::wages {

// Every record of the data set, in its current order, with every field.
TWageRows ReadWageRows(data::TDataSet& dataSet);

// The values of the changed plain rows into the same records (the data set in the order it was
// read); a record is edited and posted only when one of its values differs.
void WriteWageRows(const TWageRows& rows, data::TDataSet& dataSet);

// Sends the data set's pending changes to the server. Empty when everything was applied;
// otherwise the server's messages, one line per refused row, and the refused rows stay pending.
std::string ApplyWageChanges(data::TClientDataSet& dataSet);

// The employee code of the first pending change that left a numeric value empty; empty when
// none did.
std::string FindEmptyNumberInChanges(data::TClientDataSet& dataSet);

}  // namespace paydesk::wages
