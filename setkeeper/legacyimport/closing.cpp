/*
 * Finishes the import with work that needs the rows stored by earlier steps. SQL on the target
 * tables copies the balances, unwraps summaries, completes account marks and blanks the latest
 * year. The transfer entries are the one legacy table read here, and their formulas are converted
 * afterwards from the stored rows. Order counts: the project mark is matched by the year in gsdm,
 * so it must be set before that year is blanked.
 */
#include "setkeeper/legacyimport/closing.h"

#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/importrun.h"
#include "setkeeper/legacyimport/legacytext.h"

namespace setkeeper::legacyimport {

namespace {

// The tables whose summaries were stored in double quotes, and the summary column.
constexpr const char* QuotedSummaries[][2] = {
    {"GL_Pzml", "pzzy"}, {"GL_Pznr", "zy"}, {"GL_Wlyw", "zy"}};
// The code tables that carry the legacy year in gsdm while the run lasts.
constexpr const char* YearTables[] = {"GL_Kmxx",   "PubBmxx", "GL_Xmzl",
                                      "GL_Xjllxm", "PubDqzl", "PubKszl"};
constexpr const char* TransferTexts[] = {"yq",   "xh",   "zy",     "kmdm",   "jd",   "rq",
                                         "pzlx", "bds",  "bds_wb", "bds_sl", "bmdm", "xmdm",
                                         "wldm"};
// Must keep the order of the formula columns in the select of RewriteFormulas, where they start at
// index 2.
constexpr const char* Formulas[] = {"bds", "bds_wb", "bds_sl"};

// Each batch empties the target before filling it, so a repeat gives the same copy and not doubled
// rows. select * needs both tables of a pair to have matching columns in the same order.
void Stores(TImportRun& run) {
    run.Begin("开始形成未记账科目余额库");
    run.Execute("delete GL_Kmyek insert GL_Kmyek select * from GL_Kmye");
    run.Append("已形成未记账科目余额库");
    run.Append("开始形成未记账辅助余额库");
    run.Execute("delete GL_Fzyek insert GL_Fzyek select * from GL_Fzye");
    run.Append("已形成未记账辅助余额库");
}

void FixUps(TImportRun& run) {
    // Only a pair of quotes wrapped around the whole summary goes; a summary with quotes of
    // its own inside keeps them and everything after them.
    std::string unquote;
    for (const auto& [table, column] : QuotedSummaries) {
        const std::string c = column;
        // A quoted text of 6 characters keeps the 4 from position 2 on. The length test goes with
        // the subtraction: at 2 characters, the shortest accepted, 0 remain.
        unquote += std::string(" update ") + table + " set " + c + " = substring(" + c + ", 2, len(" +
                   c + ") - 2) where len(" + c + ") >= 2 and " + c + " like '\"%\"'";
    }
    run.Execute(unquote);
    // Puts 1 in front of the marks of accounts with project balances in the same year, so W0
    // becomes 1W0. The charindex test keeps the mark from being added twice.
    run.Execute(
        "update GL_Kmxx set fzhs = '1' + rtrim(fzhs) where charindex('1', fzhs) = 0 and exists"
        " (select * from GL_Fzye f where f.yeblx = '1 B' and f.kmdm = GL_Kmxx.kmdm"
        " and f.kjnd = GL_Kmxx.gsdm)");
    // The latest year is read once, before any gsdm is blanked, and the updates share the
    // variable, so they must stay in one batch. Older years keep their gsdm. Without accounts, max
    // gives null and no row matches.
    std::string latest = "declare @latest char(12) select @latest = max(gsdm) from GL_Kmxx";
    for (const char* table : YearTables)
        latest += std::string(" update ") + table + " set gsdm = '' where gsdm = @latest";
    run.Statement(latest);
}

// Numbers the lines of an entry from 1 in flxh, starting again when the trimmed flh changes.
// RewriteFormulas finds its rows by these two columns.
void TransferEntries(TImportRun& run) {
    run.Begin("开始升级自动转账分录");
    run.EachFile({"A_zdfl.dbf", "找不到自动转账分录库", "找不到自动转账分录数据库(A_zdfl.dbf)\r\r继续吗?"},
                 {"GL_Zdfl"}, [&](TLegacyRows& rows) {
                     rows.SortBy({"flh"});
                     std::string entry;
                     int line = 0;
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         const std::string number(base::TrimBlanks(row.AsString("flh")));
                         if (i == 0 || number != entry) {
                             entry = number;
                             line = 0;
                         }
                         ++line;
                         TTargetRow target("GL_Zdfl");
                         target.Text("flh", entry).Number("flxh", line);
                         for (const char* column : TransferTexts)
                             target.Text(column, row.AsString(column));
                         run.Store(target, TImportRun::FailureText3);
                         run.Stored();
                     }
                 });
    run.Append("自动转账分录升级完毕");
}

void RewriteFormulas(TImportRun& run) {
    run.Append("开始修改自动转账分录取数公式");
    // A checking run reads and updates nothing here, though both messages still appear.
    if (!run.Checking()) {
        sqlserver::BatchResult result =
            run.Target().ExecuteBatch("select flh, flxh, bds, bds_wb, bds_sl from GL_Zdfl");
        // Points into result, which therefore has to outlive the loop. The loop condition covers a
        // null pointer.
        const sqlserver::ResultSet* rows = result.FirstResultSet();
        for (std::size_t i = 0; rows && i < rows->rows.size(); ++i) {
            const auto& row = rows->rows[i];
            TTargetRow changed("GL_Zdfl");
            bool differs = false;
            for (std::size_t f = 0; f < 3; ++f) {
                // A value that does not hold text, such as a null, gives no pointer and is left
                // alone.
                const auto* text = std::get_if<std::string>(&row[2 + f]);
                if (!text) continue;
                std::string formula = ConvertTransferFormula(*text);
                if (formula == *text) continue;
                changed.Text(Formulas[f], formula);
                differs = true;
            }
            // The update carries just the changed formulas: if bds alone differs, one column is
            // written, and an unchanged row sends nothing.
            if (!differs) continue;
            // std::get throws if flh is not held as text or flxh not as a 64-bit integer.
            const std::string where =
                "flh = " + base::QuotedStr(std::get<std::string>(row[0])) +
                " and flxh = " + std::to_string(std::get<std::int64_t>(row[1]));
            run.StoreUpdate(changed, where, "向服务器数据库传送数据时发生错误");
        }
    }
    run.Append("修改自动转账分录取数公式完毕");
}

}  // namespace

// TransferEntries must precede RewriteFormulas, which reads its rows back from GL_Zdfl.
void ImportClosingSteps(TImportRun& run) {
    Stores(run);
    FixUps(run);
    TransferEntries(run);
    RewriteFormulas(run);
}

}  // namespace setkeeper::legacyimport
