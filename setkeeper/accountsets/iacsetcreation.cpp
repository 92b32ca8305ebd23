/*
 * Builds the inventory module from script files in the caller's folder, then writes its parameter
 * row and, after the commit, the server's name in TavoSys..TavoGL. The work is a BuildModule
 * recipe whose steps run from rules through tables, views and procedures to initial data, later
 * objects resting on earlier ones. The wizard's texts are cut to column width and quoted on their
 * way into the SQL, and one prepared set number serves all the statements.
 */
#include "setkeeper/accountsets/iacsetcreation.h"

#include <filesystem>

#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/accountsets/scriptfiles.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

namespace {

using bde::QuotedStr;

// Trims first, so that a star behind leading blanks is still found: " *005 " gives "005". Just one
// star is taken off, and an empty number stays empty.
std::string BareNumber(const std::string& setNumber) {
    std::string number(base::Trim(setNumber));
    if (!number.empty() && number.front() == '*') number.erase(0, 1);
    return number;
}

// A value of the wizard cut to its column's width in GBK bytes.
std::string Fit(const std::string& text, std::size_t width) {
    return QuotedStr(base::GbkCut(text, width));
}

// Yields two values for a pair of length and decimals columns: 12 and 2 become "12, 2".
std::string Figures(const FigurePrecision& p) {
    return std::to_string(p.length) + ", " + std::to_string(p.decimals);
}

}  // namespace

ModuleCreationResult CreateInventorySet(sqlserver::Session& session, const NewInventorySet& set,
                                        const std::string& scriptFolder,
                                        const ModuleCreationOptions& options) {
    const auto file = [scriptFolder](const char* name) {
        return (std::filesystem::path(scriptFolder) / name).string();
    };
    // Already cut to ten bytes and quoted, so the statements below join it in as it is; quoting it
    // again would change the value. The steps hold it by reference.
    const std::string number = Fit(BareNumber(set.setNumber), 10);
    ModuleRecipe recipe;
    recipe.failureWords = "建立Quillet账套时出现错误,服务器返回的错误信息如下:\r\n";
    recipe.doneMessage = "Quillet账套建立完成。";
    recipe.steps = {
        {"创建数据规则和缺省值", ModuleStage::Rules,
         [&](sqlserver::Session& s) {
             // The drop file is run whole, the others batch by batch. It must precede the rules,
             // which would otherwise meet those of an earlier creation.
             RunWholeScriptFile(s, file("iac_drop.sql"));
             RunScriptFileBatches(s, file("iac_udf.sql"));
         }},
        {"创建数据表", ModuleStage::Tables,
         [&](sqlserver::Session& s) { RunScriptFileBatches(s, file("iac_Table.sql")); }},
        {"创建视图", ModuleStage::Views,
         [&](sqlserver::Session& s) { RunScriptFileBatches(s, file("iac_view.sql")); }},
        {"创建存储过程", ModuleStage::Procedures,
         [&](sqlserver::Session& s) { RunScriptFileBatches(s, file("iac_StoreP.sql")); }},
        {"创建初始化数据", ModuleStage::InitialData,
         [&](sqlserver::Session& s) { RunScriptFileBatches(s, file("iac_InitData.sql")); }},
        {"向账套参数表中插入数据", ModuleStage::Settings,
         [&](sqlserver::Session& s) {
             // The order has to follow the column list of the INSERT below: name, the four
             // currency texts, then length and decimals for price, money, quantity and exchange
             // rate. Each width is counted in GBK bytes, so 40 holds twenty Chinese characters.
             const std::string values =
                 Fit(set.setName, 40) + ", " + Fit(set.currencyCode, 4) + ", " +
                 Fit(set.currencyName, 20) + ", " + Fit(set.currencySymbol, 4) + ", " +
                 Fit(set.currencyUnit, 10) + ", " + Figures(set.price) + ", " + Figures(set.money) +
                 ", " + Figures(set.quantity) + ", " + Figures(set.exchangeRate);
             // Removing a row with the same number first leaves one parameter row per set when the
             // module is created again; rows of other numbers stay.
             RunBatch(s, "IF EXISTS (SELECT * FROM sys_Ztcs WHERE ztbh = " + number +
                             ")\n    DELETE sys_Ztcs WHERE ztbh = " + number +
                             "\nINSERT INTO sys_Ztcs (ztbh, ztmc, bwbdm, bwbmc, bwbbf, bwbdw, "
                             "PriceLen, PriceDec, MoneyLen, MoneyDec, QuantLen, QuantDec, "
                             "ExRateLen, ExRateDec) VALUES (" +
                             number + ", " + values + ")");
         }},
    };
    // TavoGL lies in another database and describes the set as a whole, so the server is recorded
    // apart from the module's own steps.
    recipe.afterCommit = {
        {"记录账套的服务器", std::nullopt, [&](sqlserver::Session& s) {
             RunBatch(s, ScriptResource("iac_connection.sql"));
             // The same host name, cut to 20 bytes, fills both columns. The row is found by the
             // number without its star, and if none matches the UPDATE changes nothing and raises
             // no error.
             RunBatch(s, "UPDATE TavoSys..TavoGL SET hostname = " + Fit(set.hostName, 20) +
                             ", servername = " + Fit(set.hostName, 20) +
                             " WHERE RTRIM(zth) = " + number);
         }}};
    return BuildModule(session, recipe, options);
}

}  // namespace setkeeper
