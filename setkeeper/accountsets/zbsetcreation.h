#pragma once

#include <string>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// The fiscal-indicator and appropriation module (财政指标与拨款) of an account set whose general
// ledger is of the fiscal-budget kind: the tables, procedures and data of the script and data
// files that stand beside the program ("SetupZYS.SQL", "ZBTABLE.SQL", "ZBSP.SQL",
// "ZBInitData.SQL" and the ".QVD" table files), the module's parameters as columns of GL_Ztcs,
// and last the mark "ZB" of the set in TavoSys..TavoGL. It grants no function rights.
namespace setkeeper {

struct NewFiscalIndicatorSet {
    std::string setNumber;         // the set's number in TavoGL (a leading "*" is dropped)
    std::string startDate;         // 系统启用日期, yyyymmdd
    bool centralTreasury = false;  // 国库集中支付 (else 非国库集中支付)
    bool demo = true;              // 演示账套(演示数据)
    bool monthlyOrders = true;     // 拨款单编号 按月统一编号 (else 按年)
    bool monthlyVouchers = true;   // 支付凭证编号 按月统一编号 (else 按年)
};

// Creates the module in one transaction from the files of `scriptFolder`: a missing script runs
// nothing, a missing data file fails the creation. "财政指标与拨款账套建立完成。" or
// "建立财政指标与拨款账套时出现错误,服务器返回的错误信息如下:\r\n" with the failing step and the
// server's or the file's words.
ModuleCreationResult CreateFiscalIndicatorSet(sqlserver::Session& session,
                                              const NewFiscalIndicatorSet& set,
                                              const std::string& scriptFolder,
                                              const ModuleCreationOptions& options = {});

}  // namespace setkeeper
