/*
 * Rebuilds the funds module by way of a BuildModule recipe: the old objects are dropped, then
 * tables, procedures, presets, rights and parameters are put in place in that order. Procedure
 * blocks report through one shared text, which BuildModule also receives. A separate step after
 * the commit looks after the bank tables in TavoSys, which are created once and not dropped here.
 */
#include "setkeeper/accountsets/zjsetcreation.h"

#include <filesystem>

#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/grants.h"
#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/accountsets/presetloader.h"
#include "setkeeper/accountsets/procedureblocks.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

ModuleCreationResult CreateFundsSet(sqlserver::Session& session, const NewFundsSet& set,
                                    const std::string& presetFolder,
                                    const ModuleCreationOptions& options) {
    // Shared by the procedure step, which receives it by reference, and by BuildModule, which
    // receives its address. It must therefore outlive the recipe's run.
    std::string skipped;
    const std::string presets = (std::filesystem::path(presetFolder) / "prezjgl1.qvf").string();
    ModuleRecipe recipe;
    recipe.failureWords = "建立资金账套时出现错误,服务器返回的错误信息如下:\r\n";
    recipe.doneMessage = "资金账套建立完成。";
    recipe.steps = {
        {"删除原资金账套", ModuleStage::Tables,
         [](sqlserver::Session& s) { RunBatch(s, ScriptResource("zj_drop.sql")); }},
        {"创建数据表", std::nullopt,
         [](sqlserver::Session& s) { RunBatch(s, ScriptResource("zj_tables.sql")); }},
        {"创建存储过程", ModuleStage::Procedures,
         [&](sqlserver::Session& s) {
             // The script is cut into blocks because SQL Server wants CREATE PROCEDURE to be the
             // first statement of its batch.
             RunProcedureBlocks(s, SplitProcedureBlocks(ScriptResource("zj_procedures.sql")),
                                options, skipped);
         }},
        {"预置数据", ModuleStage::Presets,
         [](sqlserver::Session& s) { RunBatch(s, ScriptResource("zj_presets.sql")); }},
        {"为系统管理员赋功能权限", std::nullopt,
         [](sqlserver::Session& s) { GrantFunctions(s, FundsFunctions); }},
        {"装入预置数据", std::nullopt,
         [&](sqlserver::Session& s) { LoadPresetTables(s, presets, false); }},
        {"初始化账套参数", ModuleStage::Settings,
         [&](sqlserver::Session& s) {
             // The parameter row and the delete guard of repayments: their failures are no
             // reason to give the module up.
             s.Execute(
                 "INSERT INTO ZJ_Xxb (sfbj, bjts, dzdhs, pzsjhz, bz1, bz2, qyrq, bz4, bz5, bz6, "
                 "zfgjjbl, zfdwdmfj, wc, xc, wd, xd, cr, cc, yhsx, yhsxkm, txgz, txgzkm, by1, by2, "
                 "ws, maxjzDate, jzbj) VALUES ('1', 2, 0, '', '', '', " +
                 bde::QuotedStr(set.startDate) +
                 ", '', '', '', '5', '', '', '', '', '', '', '', '', '', '', '', '', '三项基金', "
                 "' ', ' ', '0')");
             // The trigger text is split for the same reason as the procedures. Execute is called
             // directly, its outcome is not looked at, and the loop goes on to the next block.
             for (const ProcedureBlock& block :
                  SplitProcedureBlocks(ScriptResource("zj_trigger.sql")))
                 s.Execute(block.text);
         }},
    };
    recipe.afterCommit = {
        {"建立系统账套表", std::nullopt,
         [](sqlserver::Session& s) {
             // BK_HIST alone stands for the bank tables: if a user table of that name exists, the
             // whole script is skipped and the present bank data stays as it is.
             if (QueryRows(s,
                           "SELECT name FROM TavoSys..sysobjects WHERE name = 'BK_HIST' AND "
                           "type = 'U'")
                     .empty())
                 RunBatch(s, ScriptResource("zj_bank.sql"));
         }},
    };
    // The skipped text is still empty at this point and is filled only while the steps run, which
    // is why its address is passed and not its value.
    return BuildModule(session, recipe, options, &skipped);
}

}  // namespace setkeeper
