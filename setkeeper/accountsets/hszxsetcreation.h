#pragma once

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// The central-finance tables (集中式财务管理) of an account set: reimbursement forms with their
// amounts per expense kind, scanned documents and the rights of operators by rule, inside the
// general ledger for remote accounting, with the preset expense kinds.
namespace setkeeper {

// Drops and creates the tables and their presets in one transaction.
// "集中式财务管理专用账套建立完毕！" or the failing step and the server's words.
ModuleCreationResult CreateCentralFinanceSet(sqlserver::Session& session,
                                             const ModuleCreationOptions& options = {});

}  // namespace setkeeper
