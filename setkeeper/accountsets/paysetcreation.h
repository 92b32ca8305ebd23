#pragma once

#include <string>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// The payroll module of an account set: its tables, its procedures, the presets, the parameter
// row with the first pay category and payment, the grants of its functions (1500 to 1999) to
// the administrator group and the administrator, and the mark "GZ" in the set's ljxt in
// TavoSys..TavoGL, which makes the payroll client offer the set. The payroll wizard collects a
// NewPayrollSet and calls CreatePayrollSet; the tests' fixture does the same.
namespace setkeeper {

// 版本类型: BBLX of GZ_Ztcs.
enum class PayrollEdition : char {
    UnifiedCentre = 'F',  // 统发版, 核算中心
    UnifiedLocal = 'P',   // 统发版, 地方单位
    Standard = 'B',       // 标准版
};

struct NewPayrollSet {
    std::string setNumber;  // the set's number in TavoGL (a leading "*" is dropped)
    std::string startDate;  // 工资账套启用日期, yyyymmdd
    std::string today;      // the creation day, yyyymmdd
    std::string employeeTypeScheme = "1-1-1";  // 职员类型编码
    PayrollEdition edition = PayrollEdition::UnifiedCentre;
};

// Drops and creates the module in the session's database and marks the set in TavoGL.
// Everything done before a failure stays; the result's message is "工资账套建立完成。" or
// "建立工资账套时出现错误,服务器返回的错误信息如下:\r\n" followed by the server's words, also when
// only the mark in TavoGL failed.
ModuleCreationResult CreatePayrollSet(sqlserver::Session& session, const NewPayrollSet& set,
                                      const ModuleCreationOptions& options = {});

// Brings the payroll module of an older set in the session's database up to what a new set
// holds and the payroll client reads (gz_upgrade.sql): the columns of the categories, the pay
// rows and the employees, the five items of the identity card, post, title and budget subject
// in every category, the voucher source GZ. Only what is missing is added; raises
// EDatabaseError with the server's words when the script fails.
void UpgradePayrollSet(sqlserver::Session& session);

}  // namespace setkeeper
