/*
 * Creates the fixed-asset module directly on the session, without a BuildModule recipe, and
 * upgrades the procedures of an existing set. Creation goes through drop, tables, procedures,
 * presets, settings and grants, reporting each main stage to the caller. The foreign-investment
 * edition reuses the standard scripts with differences applied and a filtered list of procedures.
 * Server errors end the creation at once, while skipped procedure blocks are gathered in a text
 * and turn into a failure at the end.
 */
#include "setkeeper/accountsets/fasetcreation.h"

#include <set>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/grants.h"
#include "setkeeper/accountsets/procedureblocks.h"
#include "setkeeper/accountsets/scriptdifference.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

namespace {

using bde::QuotedStr;

const char* const FailureWords = "建立固定资产账套时出现错误,服务器返回的错误信息如下:\r\n";

// The callback is optional; without one, stages pass unreported.
void Stage(const ModuleCreationOptions& options, ModuleStage stage) {
    if (options.onStage) options.onStage(stage);
}

// The foreign-investment edition keeps those procedures of the standard set that its reports
// call, with the same bodies, and the procedure that takes their cards back.
const std::set<std::string> ForeignEditionProcedures = {
    "fa_KPRollBack", "FA_GDSumData", "FAGDDATA",   "FASP_BMGDQZ",   "FASP_BMLBMXQZ", "FASP_SYZKMXQZ",
    "FASP_SYZKQZ",  "FA_SP_GDQZ", "FASP_BMLBMXSJ", "FASP_LBHZMXSJ", "FASP_SYZKHZMXSJ",
    "FASP_BMZC",    "FASP_GDZC",  "FA_BMHZTJB",    "FA_LBHZTJB", "FA_GDSumMonthByCode"};

// A table or preset script of the edition: the standard one, or for the foreign-investment
// edition the standard one with the edition's differences applied.
std::string EditionScript(bool standard, const std::string& name) {
    // For "tables" this reads fa_tables.sql and, for the foreign-investment edition, applies
    // fa3_tables.diff to it. A change to the standard script therefore reaches both editions, and
    // the difference must still fit it.
    const std::string script(ScriptResource("fa_" + name + ".sql"));
    return standard ? script
                    : ApplyScriptDifference(
                          script, std::string(ScriptResource("fa3_" + name + ".diff")));
}

// The procedures an older set gets anew from its upgrade.
const std::set<std::string> UpgradedProcedures = {
    "FA_UNCLOSE",    "fa_KPRollBack", "fa_KPAlldata",     "FASP_KPINPUT",
    "FA_JTKPLBData", "FA_JTKPZKData", "FASP_JSRESTKPDATA"};

// Keeps the blocks in script order. The names are compared to the letter, case included, so an
// entry of ForeignEditionProcedures spelled differently from its block would drop that procedure
// from the edition.
std::vector<ProcedureBlock> Procedures(bool standard) {
    std::vector<ProcedureBlock> blocks = SplitProcedureBlocks(ScriptResource("fa_procedures.sql"));
    if (!standard)
        std::erase_if(blocks, [](const ProcedureBlock& b) {
            return !ForeignEditionProcedures.contains(b.name);
        });
    return blocks;
}

}  // namespace

ModuleCreationResult CreateFixedAssetSet(sqlserver::Session& session, const NewFixedAssetSet& set,
                                         const ModuleCreationOptions& options) {
    const bool standard = set.edition == FixedAssetEdition::Standard;
    ModuleCreationResult result;
    // Filled by RunProcedureBlocks and read twice: to decide whether the procedures follow the
    // trigger, and to build the final message.
    std::string skipped;
    try {
        Stage(options, ModuleStage::Tables);
        // No transaction is opened around these batches, so a later failure does not bring the
        // dropped tables back.
        RunBatch(session, ScriptResource(standard ? "fa_drop.sql" : "fa3_drop.sql"));
        RunBatch(session, EditionScript(standard, "tables"));
        Stage(options, ModuleStage::Procedures);
        // Only the standard edition has the card trigger.
        if (standard)
            RunProcedureBlocks(session, SplitProcedureBlocks(ScriptResource("fa_trigger.sql")),
                               options, skipped);
        // A block skipped in the trigger script leaves out all the procedures, yet the presets,
        // settings and grants below still run.
        if (skipped.empty()) RunProcedureBlocks(session, Procedures(standard), options, skipped);
        Stage(options, ModuleStage::Presets);
        RunBatch(session, EditionScript(standard, "presets"));
        Stage(options, ModuleStage::Settings);
        // An administrative body gets lxbh '0', any other '1'. The foreign-investment row does not
        // name that column, which is why the two statements differ.
        std::string parameters =
            standard ? "INSERT INTO FA_Ztcs (qyrq, gdfj, lxbh) VALUES (" +
                           QuotedStr(set.startDate) + ", " + QuotedStr(set.categoryScheme) + ", " +
                           (set.administrative ? "'0'" : "'1'") + ")\n"
                     : "INSERT INTO FA_Ztcs (qyrq, gdfj) VALUES (" + QuotedStr(set.startDate) +
                           ", " + QuotedStr(set.categoryScheme) + ")\n";
        // The parameter row and the first business date go in as one batch and share the start
        // date; gsdm is a single blank.
        RunBatch(session, parameters + "INSERT INTO FA_rq (gsdm, rq) VALUES (' ', " +
                              QuotedStr(set.startDate) + ")");
        AllowSelectInto(session);
        if (standard && set.administrative) RunBatch(session, ScriptResource("fa_admin.sql"));
        if (standard && set.fundAssets) RunBatch(session, ScriptResource("fa_fund.sql"));
        GrantFunctions(session, FixedAssetFunctions);
    } catch (const base::Exception& e) {
        // Only base::Exception becomes a result message; an exception of another kind reaches the
        // caller.
        result.message = FailureWords + e.Message();
        return result;
    }
    // Tested after the whole creation, so a set reported as failed here has its presets, parameter
    // row and rights in place and lacks just the procedures.
    if (!skipped.empty()) {
        result.message = std::string(FailureWords) + "创建存储过程" + skipped + "时出错";
        return result;
    }
    result.ok = true;
    result.message = "固定资产账套建立完成。";
    return result;
}

// The upgrade script has to come first, as it drops the objects that the blocks then create. Each
// block is a batch of its own because SQL Server wants CREATE PROCEDURE and CREATE TRIGGER at the
// start of one. Errors are not caught, so the first one ends the upgrade.
void UpgradeFixedAssetSet(sqlserver::Session& session) {
    RunBatch(session, ScriptResource("fa_upgrade.sql"));
    for (const ProcedureBlock& block : SplitProcedureBlocks(ScriptResource("fa_trigger.sql")))
        RunBatch(session, block.text);
    // Procedures(true) returns the full standard list, and the set of names then picks those to
    // renew. A procedure newly dropped by fa_upgrade.sql must be added to UpgradedProcedures, or
    // the set loses it.
    for (const ProcedureBlock& block : Procedures(true))
        if (UpgradedProcedures.contains(block.name)) RunBatch(session, block.text);
}

}  // namespace setkeeper
