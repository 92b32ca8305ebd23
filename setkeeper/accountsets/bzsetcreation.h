#pragma once

#include <string>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// The reimbursement module (报账管理) of an account set for public-finance bodies: its tables,
// its functions (901 to 916) with the rights of the administrator group and the administrator,
// the parameter row, and last the mark "BZ" of the set in TavoSys..TavoGL. Its client is no
// program of the suite.
namespace setkeeper {

struct NewReimbursementSet {
    std::string setNumber;  // the set's number in TavoGL (a leading "*" is dropped)
    std::string startDate;  // 系统启用日期, yyyymmdd
};

// Drops and creates the module in one transaction; its drop takes only the module's own
// functions (900 to 999) and the rights to them. "报账管理系统账套建立完成。" or
// "建立报账管理账套时出现错误,服务器返回的错误信息如下:\r\n" with the failing step and the
// server's words.
ModuleCreationResult CreateReimbursementSet(sqlserver::Session& session,
                                            const NewReimbursementSet& set,
                                            const ModuleCreationOptions& options = {});

}  // namespace setkeeper
