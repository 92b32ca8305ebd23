/*
 * Sets up the reimbursement module through a BuildModule recipe whose SQL comes from script
 * resources, except for the parameter row written here. The start date goes into that row, while
 * the set's number is used solely for the mark made by the after-commit step.
 */
#include "setkeeper/accountsets/bzsetcreation.h"

#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/grants.h"
#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

ModuleCreationResult CreateReimbursementSet(sqlserver::Session& session,
                                            const NewReimbursementSet& set,
                                            const ModuleCreationOptions& options) {
    ModuleRecipe recipe;
    recipe.failureWords = "建立报账管理账套时出现错误,服务器返回的错误信息如下:\r\n";
    recipe.doneMessage = "报账管理系统账套建立完成。";
    // GrantFunctions copies what GL_Gn holds at the moment it runs, so it has to stand after the
    // presets; moved ahead of them, it would miss functions they add.
    recipe.steps = {
        {"创建数据表", ModuleStage::Tables,
         [](sqlserver::Session& s) {
             // The drop runs first so that the create script does not meet tables left from an
             // earlier creation.
             RunBatch(s, ScriptResource("bz_drop.sql"));
             RunBatch(s, ScriptResource("bz_tables.sql"));
         }},
        {"预置数据", ModuleStage::Presets,
         [](sqlserver::Session& s) { RunBatch(s, ScriptResource("bz_presets.sql")); }},
        {"为系统管理员赋功能权限", std::nullopt,
         [](sqlserver::Session& s) { GrantFunctions(s, ReimbursementFunctions); }},
        {"初始化账套参数", ModuleStage::Settings,
         [&](sqlserver::Session& s) {
             // The parameter row's failure is no reason to give the module up.
             s.Execute(
                 "INSERT INTO BZ_XXB (qyrq, jxyskz, jxyekz, sfbhzb, sfscjsd, zjzth, zjztmc, zjsjk, "
                 "bz, bzbz1, bzbz2, bzbz3, bzbz4, bzbz5, bzbz6, bzbz7, bzbz8, bzbz9, bzbz10) "
                 "VALUES "
                 "(" +
                 bde::QuotedStr(set.startDate) +
                 ", 0, 0, 1, 0, '', '', '', '', '', '', '', '', '', '', '', '', '', '')");
         }},
    };
    // Kept apart from the steps because the mark concerns the list of sets, not the module's own
    // tables: a set should be listed with "BZ" once its tables are there. The reference to `set`
    // holds because BuildModule is called before this function returns.
    recipe.afterCommit = {{"登记账套", std::nullopt, [&](sqlserver::Session& s) {
                               MarkModuleOfNumber(s, set.setNumber, "BZ");
                           }}};
    return BuildModule(session, recipe, options);
}

}  // namespace setkeeper
