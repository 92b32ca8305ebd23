#pragma once

#include <string>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// The cashier module (出纳: cash and bank journals, cheques, bills of exchange, reconciliation)
// and the bills module (票据: receipt and bill books, kept on top of the cashier tables) of an
// account set. Both keep their own operators, functions and rights in their own tables; each
// marks the set in TavoSys..TavoGL ("CM", "PJ") last. Their clients are no programs of the
// suite.
namespace setkeeper {

struct NewCashierSet {
    std::string database;  // the set's database, whose TavoGL row gets the mark
    int firstYear = 2000;  // 启用年度
    int firstPeriod = 1;   // 启用期间, 1 to 13
    std::string today;     // yyyymmdd
};

// The first period as the parameter rows keep it: the year and the period in two digits.
std::string FirstPeriodText(int year, int period);

// Drops the cashier tables (the bills module's shared ones among them) and creates them, with
// the parameter row. "出纳账套建立完成。" or "建立出纳账套时出现错误,服务器返回的错误信息如下:\r\n"
// with the failing step and the server's words.
ModuleCreationResult CreateCashierSet(sqlserver::Session& session, const NewCashierSet& set,
                                      const ModuleCreationOptions& options = {});

// Creates the cashier tables with their parameter row only when the set has none (its cashier
// data stays otherwise), then the bills tables and their parameter row. "票据账套建立完成。" or
// "建立票据账套时出现错误,..." as above.
ModuleCreationResult CreateBillsSet(sqlserver::Session& session, const NewCashierSet& set,
                                    const ModuleCreationOptions& options = {});

}  // namespace setkeeper
