#pragma once

#include <string>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// The inventory module of an account set: the rules, tables, views, procedures and initial data
// of the script files "iac_drop.sql", "iac_udf.sql", "iac_Table.sql", "iac_view.sql",
// "iac_StoreP.sql" and "iac_InitData.sql" that stand beside the program, the module's
// parameter row sys_Ztcs, and the set's server in TavoSys..TavoGL. No login or password is
// written there: the inventory client connects with its operator's own.
namespace setkeeper {

// The total length and the decimals of a kind of figure.
struct FigurePrecision {
    int length = 12;   // 10 to 18
    int decimals = 2;  // 0 to 6
};

struct NewInventorySet {
    std::string setNumber;  // the set's number in TavoGL (a leading "*" is dropped)
    std::string setName;
    std::string currencyCode = "RMB", currencyName = "人民币", currencySymbol = "RMB",
                currencyUnit = "元";
    FigurePrecision price, money, quantity, exchangeRate;
    std::string hostName;  // the computer that runs setkeeper, which holds the server
};

// Creates the module in one transaction from the files of `scriptFolder` (a missing file runs
// nothing; the parameter row then fails on the missing table with "向账套参数表中插入数据出错!"),
// then records the server in TavoGL. "Quillet账套建立完成。" or
// "建立Quillet账套时出现错误,服务器返回的错误信息如下:\r\n" with the failing step and the
// server's words.
ModuleCreationResult CreateInventorySet(sqlserver::Session& session, const NewInventorySet& set,
                                        const std::string& scriptFolder,
                                        const ModuleCreationOptions& options = {});

}  // namespace setkeeper
