#pragma once

#include <string>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// The fixed-asset module of an account set: its tables, the card trigger, its procedures, the
// presets, the parameter row and the first business date, and the grants of its functions
// (1000 to 1499) to the administrator group and the administrator. The fixed-asset wizards
// collect a NewFixedAssetSet and call CreateFixedAssetSet; the tests' fixture does the same.
namespace setkeeper {

enum class FixedAssetEdition {
    Standard,           // 新建固定资产账套
    ForeignInvestment,  // 新建固定资产账套(三资版): foreign-currency values, 14 procedures
};

struct NewFixedAssetSet {
    FixedAssetEdition edition = FixedAssetEdition::Standard;
    std::string startDate;                   // 账套启用日期, yyyymmdd
    std::string categoryScheme = "2-1-1-2";  // 固定资产类别编码
    bool administrative = false;             // 单位性质 行政事业 (standard edition only)
    bool fundAssets = false;                 // the fund-asset category (standard edition only)
};

// Drops and creates the module in the session's database. Everything done before a failure
// stays; the result's message is "固定资产账套建立完成。" or the wizard's failure words followed by
// the server's. A procedure block skipped on the caller's answer also makes the result a
// failure, after the rest of the creation has run.
ModuleCreationResult CreateFixedAssetSet(sqlserver::Session& session, const NewFixedAssetSet& set,
                                         const ModuleCreationOptions& options = {});

// Brings the fixed-asset module of an older standard set in the session's database up to the
// procedures and the card audit trigger a new set holds (fa_upgrade.sql drops those whose
// bodies changed, and their blocks of fa_procedures.sql and fa_trigger.sql create them again). Raises EDatabaseError with the server's
// words when a step fails; it may run again.
void UpgradeFixedAssetSet(sqlserver::Session& session);

}  // namespace setkeeper
