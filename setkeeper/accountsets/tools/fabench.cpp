// How long the two busiest fixed-asset procedures take over a large book: 10,000 audited cards
// in 20 departments and 10 categories, 30,000 audited change records of the kinds the
// procedures roll back, and a year of depreciation for every card.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/sqlserver/server.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never goes backwards, so a change of the system time cannot distort a
// measurement.
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Ends the process at the first failed batch, since timings over a partly filled book would mean
// nothing. The batch is printed before the server's messages to show which one failed.
void Run(sqlserver::Session& session, const std::string& batch) {
    sqlserver::BatchResult result = session.Execute(batch);
    if (result.Failed()) {
        std::fprintf(stderr, "%s\n%s\n", batch.c_str(), sqlserver::IsqlText(result).c_str());
        std::exit(1);
    }
}

// Milliseconds of the best of three runs of a call, and its row count.
double Best(sqlserver::Session& session, const std::string& call, std::size_t& rows) {
    // Larger than any real time, so the first run always replaces it.
    double best = 1e99;
    for (int i = 0; i < 3; ++i) {
        Clock::time_point start = Clock::now();
        sqlserver::BatchResult result = session.Execute(call);
        // The time is taken before the rows are counted, which keeps the counting out of the
        // result.
        best = std::min(best, MillisecondsSince(start));
        // The count starts afresh in each run and is overwritten by each result set, so the caller
        // gets that of the last result set in the last run.
        rows = 0;
        for (const auto& item : result.items)
            if (item.kind == sqlserver::ResultItem::Kind::ResultSet)
                rows = item.resultSet.rows.size();
    }
    return best;
}

}  // namespace

int main() {
    // Line buffering shows each finished line at once, even when the output goes to a pipe. It has
    // to be set before anything is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    testsupport::TempAssetPayrollSet set;
    // One session serves the whole bench: the temporary tables #d and #n belong to it.
    auto session = set.Session();
    // The clock starts after the fixture is ready, so only the filling of the book is timed. Card
    // 7 becomes K00007 in category 07 and department 07, and its changes are numbered 21, 22 and
    // 23. Three numbers per card, from i * 3 to i * 3 + 2, keep the change numbers unique across
    // the three inserts.
    Clock::time_point start = Clock::now();
    // The numbers 1 to 10000 from four digits, then the book in set-wise statements.
    Run(*session,
        "CREATE TABLE #d (n int NOT NULL)\n"
        "INSERT INTO #d VALUES (0) INSERT INTO #d VALUES (1) INSERT INTO #d VALUES (2)\n"
        "INSERT INTO #d VALUES (3) INSERT INTO #d VALUES (4) INSERT INTO #d VALUES (5)\n"
        "INSERT INTO #d VALUES (6) INSERT INTO #d VALUES (7) INSERT INTO #d VALUES (8)\n"
        "INSERT INTO #d VALUES (9)\n"
        "SELECT a.n * 1000 + b.n * 100 + c.n * 10 + d.n + 1 AS i,\n"
        "    'K' + RIGHT('0000' + CONVERT(varchar(5), a.n * 1000 + b.n * 100 + c.n * 10 + d.n + "
        "1), 5) AS gddm\n"
        "INTO #n FROM #d a, #d b, #d c, #d d\n"
        "BEGIN TRANSACTION\n"
        "INSERT INTO FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, yz, "
        "ljzj, jcz,"
        " bmdm, bmmc, ksrq, zkdm, zkmc, yjnx)\n"
        "SELECT ' ', i, gddm, RIGHT('0' + CONVERT(varchar(2), i % 10), 2), '类别', '资产', 2, "
        "'录入员',"
        " '20020101', '0', '1', 1000 + i, 100, 50, RIGHT('0' + CONVERT(varchar(2), i % 20), 2), "
        "'部门',"
        " '20020101', '1001', '在用', 10 FROM #n\n"
        "INSERT INTO FA_Zjfp (gsdm, gddm, kjnd, zj01, zj02, zj03, zj04, zj05, zj06)\n"
        "SELECT ' ', gddm, '2003', 5, 5, 5, 5, 5, 5 FROM #n\n"
        "INSERT INTO FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh)\n"
        "SELECT ' ', i * 3, gddm, 'Z', '900', CONVERT(varchar(12), 1000 + i), '20030410', "
        "'经手人', '0',"
        " '1' FROM #n\n"
        "INSERT INTO FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh)\n"
        "SELECT ' ', i * 3 + 1, gddm, 'L', '90', '100', '20030520', '经手人', '0', '1' FROM #n\n"
        "INSERT INTO FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh)\n"
        "SELECT ' ', i * 3 + 2, gddm, 'Y', '99', RIGHT('0' + CONVERT(varchar(2), i % 20), 2),"
        " '20030615', '经手人', '0', '1' FROM #n\n"
        "COMMIT TRANSACTION");
    std::printf("book of 10000 cards, 30000 changes and 10000 depreciation rows: %.0f ms\n",
                MillisecondsSince(start));
    // Both calls look at the book as it stood in March 2003, while the changes are dated April,
    // May and June, so every one of them lies after the date asked for.
    struct Call {
        const char* name;
        const char* call;
    } calls[] = {
        {"fa_RestKPdata at the end of March", "EXEC fa_RestKPdata ' ', '200303'"},
        {"FA_GDSumData as at 2003-03-15", "EXEC FA_GDSumData '20030315', ' ', '', '', '', '1'"},
    };
    for (const Call& c : calls) {
        std::size_t rows = 0;
        double ms = Best(*session, c.call, rows);
        // The limit is only printed for comparison: a slower call does not alter the exit code.
        std::printf("%-36s %8.0f ms  (%zu rows, limit 1000 ms)\n", c.name, ms, rows);
    }
    return 0;
}
