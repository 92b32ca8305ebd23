/*
 * Builds the payroll module in the session's database from script resources, then fills its
 * parameter rows, grants its functions and marks the set. The steps run in a fixed order, each
 * relying on the tables or procedures before it, and the first base::Exception ends the run and
 * becomes the result's message. No transaction is opened here.
 */
#include "setkeeper/accountsets/paysetcreation.h"

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/grants.h"
#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

namespace {

using bde::QuotedStr;

void Stage(const ModuleCreationOptions& options, ModuleStage stage) {
    if (options.onStage) options.onStage(stage);
}

}  // namespace

ModuleCreationResult CreatePayrollSet(sqlserver::Session& session, const NewPayrollSet& set,
                                      const ModuleCreationOptions& options) {
    ModuleCreationResult result;
    try {
        Stage(options, ModuleStage::Tables);
        // Dropping first lets the creation run again over a module that exists already.
        RunBatch(session, ScriptResource("gz_drop.sql"));
        RunBatch(session, ScriptResource("gz_tables.sql"));
        Stage(options, ModuleStage::Procedures);
        // The script holds several batches, and SQL Server wants CREATE PROCEDURE to open its own
        // batch, so each is sent alone; blank pieces are passed over.
        for (const std::string& batch : sqlserver::SplitBatches(ScriptResource("gzsp.sql")))
            if (!base::Trim(batch).empty()) RunBatch(session, batch);
        Stage(options, ModuleStage::Presets);
        RunBatch(session, ScriptResource("gz_presets.sql"));
        Stage(options, ModuleStage::Settings);
        // Category '01' ties the rows together: GZ_Gzlb defines it and GZ_Month opens its first
        // payment on the start date. The edition's enum value is itself the character stored in
        // BBLX.
        RunBatch(session,
                 "INSERT INTO GZ_Ztcs (qyrq, zglxfj, BBLX) VALUES (" + QuotedStr(set.startDate) +
                     ", " + QuotedStr(set.employeeTypeScheme) + ", '" +
                     static_cast<char>(set.edition) +
                     "')\n"
                     "INSERT INTO GZ_Gzlb (gsdm, lbdm, lbmc, state, jlrq, jlr) VALUES ('', '01', "
                     "'普通工资类别', '0', " +
                     QuotedStr(set.today) +
                     ", 'sa')\n"
                     "INSERT INTO GZ_Month (lbdm, jzdate, jzcs) VALUES ('01', " +
                     QuotedStr(set.startDate) + ", 1)");
        AllowSelectInto(session);
        GrantFunctions(session, PayrollFunctions);
        // The mark comes last, so a set whose creation failed earlier does not get it from this
        // run.
        MarkModuleOfNumber(session, set.setNumber, "GZ");
    } catch (const base::Exception& e) {
        result.message = "建立工资账套时出现错误,服务器返回的错误信息如下:\r\n" + e.Message();
        return result;
    }
    result.ok = true;
    result.message = "工资账套建立完成。";
    return result;
}

void UpgradePayrollSet(sqlserver::Session& session) {
    RunBatch(session, ScriptResource("gz_upgrade.sql"));
}

}  // namespace setkeeper
