/*
 * Assembles the recipes for the cashier and the bills modules from shared step builders and runs
 * them through BuildModule. The cashier recipe always recreates its tables, whereas the bills
 * recipe first looks for cm_ztcs and adds the cashier steps only when it is absent. Both finish by
 * marking the set's database after the commit.
 */
#include "setkeeper/accountsets/cmsetcreation.h"

#include "platform/base/gbk.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/modulebuild.h"
#include "setkeeper/accountsets/scriptresource.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

namespace {

using bde::QuotedStr;

// With keepNatures the script cm_dropnatures.sql is left out; the bills module asks for that when
// it has to create the cashier tables itself.
ModuleStep CashierTables(bool keepNatures) {
    return {"创建出纳数据表", ModuleStage::Tables, [keepNatures](sqlserver::Session& s) {
                RunBatch(s, ScriptResource("cm_drop.sql"));
                if (!keepNatures) RunBatch(s, ScriptResource("cm_dropnatures.sql"));
                RunBatch(s, ScriptResource("cm_tables.sql"));
            }};
}

// The step runs after this function has returned, so it carries its own copy of `set`. GbkCut
// leaves "系统管理" of the poster's name, four characters of two bytes each.
ModuleStep CashierParameters(const NewCashierSet& set) {
    return {"初始化出纳账套参数", ModuleStage::Settings, [set](sqlserver::Session& s) {
                // The poster's name is cut to the eight bytes of its column.
                RunBatch(s, "INSERT INTO CM_Ztcs (bHookGL, Qykjqj, Jzr, Jzrq, Closed) VALUES (1, " +
                                QuotedStr(FirstPeriodText(set.firstYear, set.firstPeriod)) + ", " +
                                QuotedStr(base::GbkCut("系统管理员", 8)) + ", " +
                                QuotedStr(set.today) + ", '0')");
            }};
}

// Copies `set` but keeps only the pointer to `mark`, so pass a string literal or other text that
// outlives the recipe.
ModuleStep Mark(const NewCashierSet& set, const char* mark) {
    return {"登记账套", std::nullopt,
            [set, mark](sqlserver::Session& s) { MarkModuleOfDatabase(s, set.database, mark); }};
}

}  // namespace

// Pads periods below 10 with one zero: 2000 and 1 give "200001", 2000 and 13 give "200013". The
// ranges are not checked here.
std::string FirstPeriodText(int year, int period) {
    return std::to_string(year) + (period < 10 ? "0" : "") + std::to_string(period);
}

ModuleCreationResult CreateCashierSet(sqlserver::Session& session, const NewCashierSet& set,
                                      const ModuleCreationOptions& options) {
    ModuleRecipe recipe;
    recipe.failureWords = "建立出纳账套时出现错误,服务器返回的错误信息如下:\r\n";
    recipe.doneMessage = "出纳账套建立完成。";
    recipe.steps = {CashierTables(false), CashierParameters(set)};
    recipe.afterCommit = {Mark(set, "CM")};
    return BuildModule(session, recipe, options);
}

ModuleCreationResult CreateBillsSet(sqlserver::Session& session, const NewCashierSet& set,
                                    const ModuleCreationOptions& options) {
    ModuleRecipe recipe;
    recipe.failureWords = "建立票据账套时出现错误,服务器返回的错误信息如下:\r\n";
    recipe.doneMessage = "票据账套建立完成。";
    // Asked once, before any step runs, because the cashier tables step would change the answer.
    // The same flag governs the tables and the parameter row, so an existing cashier module gets
    // neither a drop nor a second row.
    const bool cashier = HasUserTable(session, "cm_ztcs");
    if (!cashier) recipe.steps = {CashierTables(true)};
    recipe.steps.push_back({"创建票据数据表", ModuleStage::Tables, [](sqlserver::Session& s) {
                                RunBatch(s, ScriptResource("pj_tables.sql"));
                            }});
    if (!cashier) recipe.steps.push_back(CashierParameters(set));
    // When the cashier module already exists, its own first period stays as it was; the period
    // given here then reaches PJ_Ztcs alone.
    recipe.steps.push_back(
        {"初始化票据账套参数", ModuleStage::Settings, [set](sqlserver::Session& s) {
             RunBatch(s,
                      "INSERT INTO PJ_Ztcs (Qykjqj, Jzr, Jzrq, Closed, Option1, Option2) VALUES (" +
                          QuotedStr(FirstPeriodText(set.firstYear, set.firstPeriod)) +
                          ", '系统管理员', " + QuotedStr(set.today) + ", '0', '', '')");
         }});
    recipe.afterCommit = {Mark(set, "PJ")};
    return BuildModule(session, recipe, options);
}

}  // namespace setkeeper
