#pragma once

#include <string>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// The external-voucher interface (外部凭证接口) of an account set: the tables, procedures and
// initial data of the script files "PR_drop.sql", "PR_Table.sql", "PR_StoreP.sql" and
// "PR_InitData.sql" that stand beside the program, and last the mark "PR" of the set in
// TavoSys..TavoGL.
namespace setkeeper {

// Creates the module in one transaction from the files of `scriptFolder` (a missing file runs
// nothing). "外部凭证接口账套建立完成。" or
// "建立外部凭证接口账套时出现错误,服务器返回的错误信息如下: \r\n" with the failing step and the
// server's words.
ModuleCreationResult CreateExternalVoucherSet(sqlserver::Session& session,
                                              const std::string& setNumber,
                                              const std::string& scriptFolder,
                                              const ModuleCreationOptions& options = {});

}  // namespace setkeeper
