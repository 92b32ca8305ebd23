#pragma once

#include <string>

#include "paydesk/wages/payrolldatabase.h"
#include "paydesk/wages/wagerows.h"
#include "platform/data/clientdataset.h"

// The wage editor's rows (a client data set over the pay rows) as plain rows and back.
namespace paydesk::wages {

// Every record of the data set, in its current order, with every field.
TWageRows ReadWageRows(data::TDataSet& dataSet);

// The values of the changed plain rows into the same records (the data set in the order it was
// read); a record is edited and posted only when one of its values differs. Each plain row goes
// once it is written, so that the rows and the change log they make are not held whole at once.
void WriteWageRows(TWageRows&& rows, data::TDataSet& dataSet);

// Sends the data set's pending changes to the server. Empty when everything was applied;
// otherwise the server's messages, one line per refused row, and the refused rows stay pending.
// With the account set's channel a large change (a calculation changes every row) goes in
// requests of rowsPerRequest rows inside one transaction of the channel's session, so that no
// request grows with the run and the rows go in together or not at all.
constexpr int ApplyRowsPerRequest = 2000;
std::string ApplyWageChanges(data::TClientDataSet& dataSet, IPayrollDatabase* db = nullptr,
                             int rowsPerRequest = ApplyRowsPerRequest);

// The employee code of the first pending change that left a numeric value empty; empty when
// none did.
std::string FindEmptyNumberInChanges(data::TClientDataSet& dataSet);

}  // namespace paydesk::wages
