/*
 * Copies yearly account balances and budgets from legacy dBASE tables into GL_Kmye, GL_Kmys and
 * GL_Fzys. The balance part is driven by a table: one entry per balance kind gives the messages,
 * file pattern and column names, and Balances runs the same loop for it. The two budget steps
 * share BudgetRow, which fills a target row from the key list already used for the duplicate
 * check. The import run is handed from step to step and carries the shared state, such as the year
 * of the current file and the group keys.
 */
#include "setkeeper/legacyimport/balances.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/importrun.h"

namespace setkeeper::legacyimport {

namespace {

// One balance section: its texts, file, balance kind and legacy columns.
struct BalanceSection {
    const char* startText;
    const char* notFoundText;
    const char* question;
    const char* endText;
    const char* pattern;
    // Stored in yeblx as it stands. Its first character also picks the debit or credit rule in
    // Balances, so a kind without a case there falls under the sign rule.
    const char* kind;         // yeblx
    const char* opening;      // the opening balance column
    // For n = 3 the foreign-currency prefix kmjfwb reads the legacy column kmjfwb3, while the
    // target column is kmjf3 for all kinds.
    const char* debitPrefix;  // the period columns: prefix + n
    const char* creditPrefix;
    // True for the base-currency entry alone, which names GL_Kmye to EachFile. The later entries
    // add rows to the same table, which by then may already hold rows of the earlier ones.
    bool asksExisting;
};

// The entry with asksExisting set must stay first, because the others write to GL_Kmye without
// naming it.
constexpr BalanceSection BalanceSections[] = {
    {"开始科目余额表(本位币)数据", "找不到科目余额表(本位币)数据库",
     "找不到开始科目余额表(本位币)数据库(kmye????.dbf)\r\r继续吗?", "科目余额表(本位币)升级完毕.",
     "Kmye????.dbf", "B", "kmncye", "kmjf", "kmdf", true},
    {"开始科目余额表(外币)数据", "找不到科目余额表(外币)数据库",
     "找不到开始科目余额表(外币)数据库(kmwb????.dbf)\r\r继续吗?", "科目余额表(外币)升级完毕.",
     "Kmwb????.dbf", "W", "kmwbye", "kmjfwb", "kmdfwb", false},
    {"开始科目余额表(数量)数据", "找不到科目余额表(数量)数据库",
     "找不到开始科目余额表(数量)数据库(kmsl????.dbf)\r\r继续吗?", "科目余额表(数量)升级完毕.",
     "Kmsl????.dbf", "S", "kmslye", "kmjfsl", "kmdfsl", false},
};

using AccountCurrency = std::pair<std::string, std::string>;

// The balance directions of a year's base-currency table beside a foreign-currency table: the
// first two bytes of kmyefx for each account and currency (the first row of each counts).
std::map<AccountCurrency, std::string> BaseDirections(const TLegacyRows& rows) {
    // Stays empty when the base-currency table is not found; Balances then finds no direction and
    // uses the credit side.
    std::map<AccountCurrency, std::string> directions;
    std::filesystem::path folder = std::filesystem::path(rows.Path()).parent_path();
    // The base-currency table is looked for beside the foreign-currency file, without regard to
    // case. For the year part 2001 the name is Kmye2001.dbf.
    std::optional<std::string> base = base::paths::FindPathNoCase(
        folder.string() + "/", "Kmye" + TImportRun::NameYear(rows.Path()) + ".dbf");
    if (!base) return directions;
    TLegacyRows table(*base);
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const bde::DbfRecord& row = table.Row(i);
        // emplace leaves an existing entry alone, which is what makes the first row count. The two
        // bytes kept are one GBK Chinese character, enough for the comparison with 借 in Balances.
        directions.emplace(AccountCurrency{row.AsString("kmdm"), row.AsString("wbdm")},
                           base::GbkLeft(row.AsString("kmyefx"), 2));
    }
    return directions;
}

// Stores one GL_Kmye row for each account and currency of a file. The sort makes duplicates
// neighbours, so comparing with the group keys of the row before is enough to drop repeats. The
// opening balance goes to kmncj (debit) or kmncd (credit), and the periods 1 to 13 follow.
void Balances(TImportRun& run, const BalanceSection& section) {
    run.Begin(section.startText);
    run.EachFile(
        {section.pattern, section.notFoundText, section.question},
        section.asksExisting ? std::vector<std::string>{"GL_Kmye"} : std::vector<std::string>{},
        [&](TLegacyRows& rows) {
            std::map<AccountCurrency, std::string> directions;
            // The directions come from the legacy base-currency file and not from GL_Kmye, so this
            // does not depend on rows stored by the first section.
            if (std::string(section.kind) == "W") directions = BaseDirections(rows);
            const std::string year = run.fileYear;
            rows.SortBy({"kmdm", "wbdm"});
            // Cleared for each file, because the same account and currency in another year is a
            // row of its own. A row where both come back empty equals the cleared keys and is
            // skipped.
            run.groupKey1.clear();
            run.groupKey2.clear();
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& row = rows.Row(i);
                run.AtRow(rows, i);
                const std::string account = row.AsString("kmdm");
                const std::string currency = row.AsString("wbdm");
                if (account == run.groupKey1 && currency == run.groupKey2) continue;
                run.groupKey1 = account;
                run.groupKey2 = currency;
                double opening = row.AsFloat(section.opening);
                bool debit = false;
                // Base currency goes by the row's own kmyefx, foreign currency by the map from
                // BaseDirections. In both cases the amount keeps its sign, and whatever is not 借,
                // blank included, counts as credit.
                switch (section.kind[0]) {
                case 'B': debit = base::TrimBlanks(row.AsString("kmyefx")) == "借"; break;
                case 'W': {
                    auto found = directions.find({account, currency});
                    debit = found != directions.end() && found->second == "借";
                    break;
                }
                // For quantities the sign decides: an opening of -12 is stored as 12 in kmncd, and
                // 0 goes to kmncj.
                default:
                    debit = opening >= 0;
                    if (!debit) opening = -opening;
                }
                TTargetRow target("GL_Kmye");
                target.Text("kjnd", year).Text("yeblx", section.kind);
                target.Text("kmdm", account).Text("wbdm", currency);
                target.Number(debit ? "kmncj" : "kmncd", opening);
                for (int n = 1; n <= 13; ++n) {
                    const std::string period = std::to_string(n);
                    target.Number("kmjf" + period, row.AsFloat(section.debitPrefix + period));
                    target.Number("kmdf" + period, row.AsFloat(section.creditPrefix + period));
                }
                run.Store(target, TImportRun::FailureText3);
                run.Stored();
            }
        });
    run.End(section.endText);
}

// A budget row: the year, the budget columns ys0 to ys12 and the key columns given.
TTargetRow BudgetRow(const char* table, const bde::DbfRecord& row,
                     const std::vector<std::pair<std::string, std::string>>& keys) {
    // Legacy and target use the same names ys0 to ys12, so one string serves for reading and
    // writing. Callers pass the keys they gave to Exists, which keeps the duplicate check and the
    // stored row in step.
    TTargetRow target(table);
    for (const auto& [column, value] : keys) target.Text(column, value);
    for (int n = 0; n <= 12; ++n) {
        const std::string column = "ys" + std::to_string(n);
        target.Number(column, row.AsFloat(column));
    }
    return target;
}

// Year, account and direction together identify an account budget. A row whose keys already exist
// in GL_Kmys is skipped, and its amounts are not added to the one present.
void AccountBudgets(TImportRun& run) {
    run.Begin("开始升级科目预算数据");
    run.EachFile({"A_ys????.dbf", "找不到科目预算数据库", "找不到项目科目预算数据库(A_ys????.dbf)\r\r继续吗?"},
                 {"GL_Kmys"}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         const std::vector<std::pair<std::string, std::string>> keys{
                             {"kjnd", run.fileYear},
                             {"kmdm", row.AsString("kmdm")},
                             {"jdfx", row.AsString("jd")}};
                         if (run.Exists("GL_Kmys", keys)) continue;
                         run.Store(BudgetRow("GL_Kmys", row, keys), TImportRun::FailureText3);
                         run.Stored();
                     }
                 });
    run.End("科目预算数据升级完毕.");
}

// Runs department budgets and then project budgets through one loop into GL_Fzys. The first pass
// opens the messages with Begin and names the table to EachFile; the second goes on with Append
// and names none, since the table may already hold rows of the first. The tests for kind 0 stand
// for "first pass", so the order of the entries must stay.
void AuxiliaryBudgets(TImportRun& run) {
    struct Pass {
        const char* startText;
        const char* pattern;
        const char* kind;
        const char* codeColumn;
    };
    const Pass passes[] = {{"开始升级部门预算表数据", "ysbm????.dbf", "0", "bmdm"},
                           {"开始升级项目预算表数据", "ysxm????.dbf", "1", "xmdm"}};
    for (const Pass& pass : passes) {
        if (pass.kind[0] == '0')
            run.Begin(pass.startText);
        else
            run.Append(pass.startText);
        run.EachFile({pass.pattern, "找不到数据库", "找不到项目数据库\r\r继续吗?"},
                     pass.kind[0] == '0' ? std::vector<std::string>{"GL_Fzys"}
                                         : std::vector<std::string>{},
                     [&](TLegacyRows& rows) {
                         for (std::size_t i = 0; i < rows.Count(); ++i) {
                             const bde::DbfRecord& row = rows.Row(i);
                             run.AtRow(rows, i);
                             // ysblx belongs to the key so that a department and a project with
                             // the same code, such as 01, do not shut each other out.
                             const std::vector<std::pair<std::string, std::string>> keys{
                                 {"kjnd", run.fileYear},
                                 {"ysblx", pass.kind},
                                 {"fzdm", row.AsString(pass.codeColumn)},
                                 {"kmdm", row.AsString("kmdm")},
                                 {"jdfx", row.AsString("jd")}};
                             if (run.Exists("GL_Fzys", keys)) continue;
                             run.Store(BudgetRow("GL_Fzys", row, keys), TImportRun::FailureText3);
                             run.Stored();
                         }
                     });
        if (pass.kind[0] == '0') run.Append("辅助预算表数据升级完毕.");
    }
    run.End("辅助预算表数据升级完毕.");
}

}  // namespace

// The budget steps read no balances, so only the order inside the balance sections and inside the
// auxiliary budgets matters to the stored rows.
void ImportBalancesAndBudgets(TImportRun& run) {
    for (const BalanceSection& section : BalanceSections) Balances(run, section);
    AccountBudgets(run);
    AuxiliaryBudgets(run);
}

}  // namespace setkeeper::legacyimport
