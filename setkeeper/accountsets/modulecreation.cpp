/*
 * Runs a module's procedure script block by block, letting the caller decide whether a failed
 * block ends the creation, and sets a database option that module creation needs.
 */
#include "setkeeper/accountsets/modulecreation.h"

#include "platform/base/exceptions.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/procedureblocks.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

void RunProcedureBlocks(sqlserver::Session& session, const std::vector<ProcedureBlock>& blocks,
                        const ModuleCreationOptions& options, std::string& skipped) {
    for (const ProcedureBlock& block : blocks) {
        sqlserver::BatchResult result = session.Execute(block.text);
        // Execute reports a server error in its result, which leaves room to ask before anything
        // is thrown.
        if (!result.Failed()) continue;
        std::string question = "创建存储过程" + block.name + "时出错(请检查磁盘空间)，继续吗？";
        if (!options.continueAfterFailedBlock || !options.continueAfterFailedBlock(question))
            throw base::EDatabaseError(question + "\r\n" + ServerErrors(result));
        // Written only on this path, so a string that was empty before stays empty when all blocks
        // succeed.
        skipped = block.name;
        return;
    }
}

void AllowSelectInto(sqlserver::Session& session) {
    auto rows = QueryRows(session, "SELECT DB_NAME()");
    RunBatch(session, "EXEC sp_dboption " + bde::QuotedStr(rows.at(0).at(0)) +
                          ", 'select into/bulkcopy', 'true'");
}

}  // namespace setkeeper
