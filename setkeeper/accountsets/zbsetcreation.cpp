/*
 * Prepares the fiscal-indicator module as a recipe of named steps and hands it to BuildModule,
 * which runs them against the session. Tables come first, then procedures, start data and
 * settings, because each later step needs what the earlier ones created. The step functions hold
 * references to the arguments and to the local path helper, so the recipe is only usable while
 * CreateFiscalIndicatorSet is running.
 */
#include "setkeeper/accountsets/zbsetcreation.h"

#include <filesystem>

#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/accountsets/scriptfiles.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/sqlrun.h"
#include "setkeeper/accountsets/tablefilereader.h"

namespace setkeeper {

namespace {

// COL_LENGTH yields NULL for an absent column or table, and the WHERE clause then drops the row,
// so an empty result means "not there". The names go into the SQL text as they are and must be
// plain identifiers.
bool HasColumn(sqlserver::Session& session, const char* table, const char* column) {
    return !QueryRows(session, std::string("SELECT COL_LENGTH('") + table + "', '" + column +
                                   "') WHERE COL_LENGTH('" + table + "', '" + column +
                                   "') IS NOT NULL")
                .empty();
}

}  // namespace

ModuleCreationResult CreateFiscalIndicatorSet(sqlserver::Session& session,
                                              const NewFiscalIndicatorSet& set,
                                              const std::string& scriptFolder,
                                              const ModuleCreationOptions& options) {
    const auto file = [scriptFolder](const char* name) {
        return (std::filesystem::path(scriptFolder) / name).string();
    };
    ModuleRecipe recipe;
    recipe.failureWords = "建立财政指标与拨款账套时出现错误,服务器返回的错误信息如下:\r\n";
    recipe.doneMessage = "财政指标与拨款账套建立完成。";
    recipe.steps = {
        {"创建数据表", ModuleStage::Tables,
         [&](sqlserver::Session& s) {
             RunScriptFileBatches(s, file("SetupZYS.SQL"));
             RunScriptFileBatches(s, file("ZBTABLE.SQL"));
             // Each parameter script runs only when its marker column is absent, so a GL_Ztcs that
             // already has the column is not extended twice.
             if (!HasColumn(s, "GL_Ztcs", "Gkjzzf"))
                 RunBatch(s, ScriptResource("zb_parameters.sql"));
             if (!HasColumn(s, "GL_Ztcs", "BKDTD")) RunBatch(s, ScriptResource("zb_printing.sql"));
         }},
        {"创建存储过程", ModuleStage::Procedures,
         [&](sqlserver::Session& s) { RunScriptFileBatches(s, file("ZBSP.SQL")); }},
        {"装入初始数据", ModuleStage::InitialData,
         [&](sqlserver::Session& s) {
             LoadTableFile(s, file("ZB_InsertYSKM.QVD"));
             // The treasury kind chooses between data files only for a demonstration set;
             // otherwise it shows up solely in the settings step.
             if (!set.demo) {
                 RunScriptFileBatches(s, file("ZBInitData.SQL"));
             } else if (set.centralTreasury) {
                 LoadTableFile(s, file("ZBZWJZZFInsert.QVD"));
                 LoadTableFile(s, file("ZBJZZFInsert.QVD"));
             } else {
                 LoadTableFile(s, file("ZBZWFJZZFInsert.QVD"));
                 LoadTableFile(s, file("ZBFJZZFInsert.QVD"));
             }
         }},
        {"初始化账套参数", ModuleStage::Settings,
         [&](sqlserver::Session& s) {
             // There is no WHERE clause, so every row of GL_Ztcs is set. Gkjzzf is inverted:
             // central treasury gives '0'. With central treasury, monthly vouchers and yearly
             // orders the row gets Gkjzzf '0', Zfpzbh 'M' and Bkdbh 'Y'.
             RunBatch(s, "UPDATE GL_Ztcs SET ZBQYRQ = " + bde::QuotedStr(set.startDate) +
                             ", Gkjzzf = '" + (set.centralTreasury ? "0" : "1") +
                             "', YBKSY = '00', YBJSY = '00', Zfpzbh = '" +
                             (set.monthlyVouchers ? "M" : "Y") + "', Bkdbh = '" +
                             (set.monthlyOrders ? "M" : "Y") + "'");
         }},
    };
    // The mark goes into TavoSys, not the set's own database, and so is kept out of the steps
    // above.
    recipe.afterCommit = {{"登记账套", std::nullopt, [&](sqlserver::Session& s) {
                               MarkModuleOfNumber(s, set.setNumber, "ZB");
                           }}};
    return BuildModule(session, recipe, options);
}

}  // namespace setkeeper
