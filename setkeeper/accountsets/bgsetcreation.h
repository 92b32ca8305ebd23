#pragma once

#include <string>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// The budget-management and financial-analysis module (预算管理与分析) of an account set: the
// tables and procedures of the script files "BGTABLE_sql.SQL" and "BGSP_sql.sql" that stand
// beside the program, the presets (number formats, six standard reports with their items and
// formulas, indicators, factors, fixed indicator items, structure analyses, the functions 3001
// to 3109, the budget-addition editors), the basic plan, the parameter row, the home currency
// as the only amount unit, and the rights of the administrator group and the administrator.
// The application server's analysis engine works on these tables and procedures.
namespace setkeeper {

struct NewBudgetSet {
    std::string startDate;   // 系统启用日期, yyyymmdd
    int amountDecimals = 2;  // 金额小数位数, 0 to 6
};

// Creates the module in the session's database in one transaction; `scriptFolder` holds the
// two script files (a missing one runs nothing, and the presets then fail on the missing
// tables). "预算账套建立完成。" or "建立预算账套时出现错误,服务器返回的错误信息如下:\r\n" with the
// failing step and the server's words.
ModuleCreationResult CreateBudgetSet(sqlserver::Session& session, const NewBudgetSet& set,
                                     const std::string& scriptFolder,
                                     const ModuleCreationOptions& options = {});

}  // namespace setkeeper
