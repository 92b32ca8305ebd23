#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/strutils.h"
#include "platform/sqlserver/server.h"

// The few ways the account-set creation talks to the server: a batch that must succeed, the
// rows of a query, and the server's error texts of a failed batch.
namespace setkeeper {

// The error messages of a batch, one per line; empty when it succeeded.
std::string ServerErrors(const sqlserver::BatchResult& result);

// Runs a batch; base::EDatabaseError with the server's errors when it fails.
void RunBatch(sqlserver::Session& session, std::string_view batch);

// The rows of the first result set of a query (which must not fail), values as texts: NULL is
// empty, numbers in their shortest form.
std::vector<std::vector<std::string>> QueryRows(sqlserver::Session& session,
                                                std::string_view query);

using base::QuotedName;

}  // namespace setkeeper
