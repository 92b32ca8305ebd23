/*
 * Describes the building of the external-voucher tables, procedures and initial data as a recipe
 * of script files, and has BuildModule carry it out. The drop script stands before the table
 * script in the first step, so that old objects are gone when the tables are made. The registry
 * mark is kept apart from the steps, in the recipe's after-commit list.
 */
#include "setkeeper/accountsets/prsetcreation.h"

#include <filesystem>

#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/accountsets/scriptfiles.h"

namespace setkeeper {

ModuleCreationResult CreateExternalVoucherSet(sqlserver::Session& session,
                                              const std::string& setNumber,
                                              const std::string& scriptFolder,
                                              const ModuleCreationOptions& options) {
    const auto file = [scriptFolder](const char* name) {
        return (std::filesystem::path(scriptFolder) / name).string();
    };
    ModuleRecipe recipe;
    recipe.failureWords = "建立外部凭证接口账套时出现错误,服务器返回的错误信息如下:\r\n";
    recipe.doneMessage = "外部凭证接口账套建立完成。";
    // The steps refer to `file` and `setNumber` by reference, so the recipe must not outlive this
    // call.
    recipe.steps = {
        {"创建数据表", ModuleStage::Tables,
         [&](sqlserver::Session& s) {
             // This file runs as one batch, so it must do without "GO" lines, which the scripts
             // run by RunScriptFileBatches need.
             RunWholeScriptFile(s, file("PR_drop.sql"));
             RunScriptFileBatches(s, file("PR_Table.sql"));
         }},
        {"创建存储过程", ModuleStage::Procedures,
         [&](sqlserver::Session& s) { RunScriptFileBatches(s, file("PR_StoreP.sql")); }},
        {"创建初始化数据", ModuleStage::InitialData,
         [&](sqlserver::Session& s) { RunScriptFileBatches(s, file("PR_InitData.sql")); }},
    };
    recipe.afterCommit = {{"登记账套", std::nullopt,
                           [&](sqlserver::Session& s) { MarkModuleOfNumber(s, setNumber, "PR"); }}};
    return BuildModule(session, recipe, options);
}

}  // namespace setkeeper
