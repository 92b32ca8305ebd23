/*
 * Builds the budget module of an account set by laying out a recipe of named steps and handing it
 * to BuildModule with the session and the caller's options. Tables and procedures come from two
 * script files in the caller's folder, presets from script resources, and the parameter rows from
 * SQL text put together here. The order of the steps matters: rows need their tables, and the
 * grants depend on the functions found in GL_Gn by then.
 */
#include "setkeeper/accountsets/bgsetcreation.h"

#include <filesystem>

#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/grants.h"
#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/accountsets/scriptfiles.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

ModuleCreationResult CreateBudgetSet(sqlserver::Session& session, const NewBudgetSet& set,
                                     const std::string& scriptFolder,
                                     const ModuleCreationOptions& options) {
    // Holds its own copy of the folder, but the steps below capture this lambda and `set` by
    // reference, so the recipe must not outlive this call.
    const auto file = [scriptFolder](const char* name) {
        return (std::filesystem::path(scriptFolder) / name).string();
    };
    ModuleRecipe recipe;
    recipe.failureWords = "建立预算账套时出现错误,服务器返回的错误信息如下:\r\n";
    recipe.doneMessage = "预算账套建立完成。";
    recipe.steps = {
        {"创建数据表", ModuleStage::Tables,
         [&](sqlserver::Session& s) { RunScriptFileBatches(s, file("BGTABLE_sql.SQL")); }},
        {"创建存储过程", ModuleStage::Procedures,
         [&](sqlserver::Session& s) { RunScriptFileBatches(s, file("BGSP_sql.sql")); }},
        {"预置数据", ModuleStage::Presets,
         [](sqlserver::Session& s) {
             RunBatch(s, ScriptResource("bg_presets1.sql"));
             RunBatch(s, ScriptResource("bg_presets2.sql"));
         }},
        {"初始化账套参数", ModuleStage::Settings,
         [&](sqlserver::Session& s) {
             // The date goes in through QuotedStr, the decimals as a bare number: with
             // amountDecimals 2 the values run on as "1, 2, 2, 'N'", where the second 2 is the
             // fixed SLXSWS.
             RunBatch(
                 s,
                 "INSERT INTO BG_YsFa (Gsdm, Fah, Famc, Ysbz, UpDownKM, UpDownBM, UpDownXM, "
                 "UpDownXJLL, BM_FZ, XM_FZ, Bz) VALUES ('_', 1, '基本预算方案', 'M', '=', '=', "
                 "'=', '=', '=', '=', '这是系统设置的预算方案')\n"
                 "INSERT INTO BG_Ztcs (Qyrq, YSKZFA, BWBXSWS, SLXSWS, SJQXKZ, SZQXKZ, QXSZFS) "
                 "VALUES (" +
                     bde::QuotedStr(set.startDate) + ", 1, " + std::to_string(set.amountDecimals) +
                     ", 2, 'N', 'N', '1')");
             // Only the first GL_Ztcs row counts. With no row, code and unit are empty texts and
             // the unit row below is still written.
             auto currency = QueryRows(s, "SELECT bwbdm, bwbdw FROM GL_Ztcs");
             const std::string code = currency.empty() ? "" : currency[0][0];
             const std::string unit = currency.empty() ? "" : currency[0][1];
             // Clearing BG_Jedw first leaves the home currency as its single row. The UPDATE has
             // no WHERE and needs the BG_Ztcs row inserted above.
             RunBatch(s,
                      "DELETE BG_Jedw\n"
                      "INSERT INTO BG_Jedw (Dwdm, Dwmc, jbgx, Jbdw) VALUES (" +
                          bde::QuotedStr(code) + ", " + bde::QuotedStr(unit) +
                          ", 1.00, '1')\n"
                          "UPDATE BG_Ztcs SET MRJEDW = " +
                          bde::QuotedStr(code));
         }},
        {"为系统管理员赋功能权限", std::nullopt,
         [](sqlserver::Session& s) {
             // GrantFunctions deletes the old rights of the range before writing new ones, so
             // without functions in it nothing is touched. The bounds repeat those of
             // BudgetFunctions and must change with them.
             if (!QueryRows(s, "SELECT GnID FROM GL_Gn WHERE GnID BETWEEN 3000 AND 3499").empty())
                 GrantFunctions(s, BudgetFunctions);
         }},
    };
    return BuildModule(session, recipe, options);
}

}  // namespace setkeeper
