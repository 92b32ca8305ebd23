#pragma once

#include <string>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// The funds module of an account set (资金管理: internal bank accounts of a group's units,
// deposits, withdrawals, loans, lending between units, settlements, interest, the housing fund,
// bank reconciliation): its user types, tables, procedures, the delete guard of repayments,
// the presets and the rights of its functions (500 to 899) for the administrator group and the
// administrator, the preset data file "prezjgl1.qvf", the parameter row, and the internal
// bank's two tables in TavoSys. The funds client is no program of the suite.
namespace setkeeper {

struct NewFundsSet {
    std::string startDate;  // 系统启用日期, yyyymmdd
};

// Drops and creates the module in the session's database (one transaction), then adds the
// bank tables to TavoSys when it has none. `presetFolder` holds "prezjgl1.qvf". The message
// is "资金账套建立完成。" or "建立资金账套时出现错误,服务器返回的错误信息如下:\r\n" with the
// failing step and the server's words.
ModuleCreationResult CreateFundsSet(sqlserver::Session& session, const NewFundsSet& set,
                                    const std::string& presetFolder,
                                    const ModuleCreationOptions& options = {});

}  // namespace setkeeper
