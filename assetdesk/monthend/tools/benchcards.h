#pragma once

#include "assetdesk/cards/cardcontext.h"
#include "platform/multitier/socketconnection.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace assetdesk {

// The cards of the benchmarks of the month: `count` audited cards in use, methods 2 to 6 in
// turn, of two departments and categories, with the workload cards' rows of the year, in an
// account set whose business date is May 2003. Ends the program with the server's message
// when a statement fails.
void FillBenchCards(testsupport::TempAssetPayrollSet& set, int count);

// The server's settings over the set (its data folder, the engine's login, the login guard's
// defaults) and the benchmarks' operator in the set's operator table, with the right to close
// the month.
void PrepareBenchServer(testsupport::TempAssetPayrollSet& set);
// Opens the set on the connection and checks the benchmarks' operator; false when either is
// refused.
bool LogInBenchOperator(multitier::TSocketConnection& connection);
// The session of the benchmarks' month, May 2003, with their operator.
TCardSession BenchSession();

// Runs a batch on the set's session; ends the program with the server's message on a failure.
void RunBenchSql(testsupport::TempAssetPayrollSet& set, const std::string& batch);

}  // namespace assetdesk
