/*
 * Creates the central-finance tables and fills in their presets through a two-step BuildModule
 * recipe. Its SQL comes entirely from script resources, so the caller supplies nothing but the
 * session and options, and the recipe neither grants functions nor marks the set.
 */
#include "setkeeper/accountsets/hszxsetcreation.h"

#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

ModuleCreationResult CreateCentralFinanceSet(sqlserver::Session& session,
                                             const ModuleCreationOptions& options) {
    ModuleRecipe recipe;
    recipe.failureWords = "建立集中式财务管理专用账套时出现错误,服务器返回的错误信息如下:\r\n";
    recipe.doneMessage = "集中式财务管理专用账套建立完毕！";
    recipe.steps = {
        {"创建数据表", ModuleStage::Tables,
         [](sqlserver::Session& s) {
             // Dropping before creating lets the module be built again in the same database; rows
             // entered in the old tables are lost.
             RunBatch(s, ScriptResource("hszx_drop.sql"));
             RunBatch(s, ScriptResource("hszx_tables.sql"));
         }},
        {"预置数据", ModuleStage::Presets,
         [](sqlserver::Session& s) { RunBatch(s, ScriptResource("hszx_presets.sql")); }},
    };
    return BuildModule(session, recipe, options);
}

}  // namespace setkeeper
