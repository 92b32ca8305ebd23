// How long a text backup and a text restore of a set with 100,000 voucher lines take.

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/bde/database.h"
#include "setkeeper/textbackuprestorer.h"
#include "setkeeper/textbackupwriter.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/tempfolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// The clock is monotonic, so a change of the system time during a run cannot distort the figure.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// Fills a temporary set, backs it up and restores the file into the same set, timing the last two
// steps. The exit code is 0 only when both take under 10 seconds; a failed insert, backup or
// restore gives 1, as does a slower run.
int main() {
    const int lines = 100000;
    testsupport::TempAccountSet set;
    testsupport::TempFolder work;
    {
        std::unique_ptr<sqlserver::Session> session = set.Session();
        // A thousand inserts travel in one batch, so the filling takes 100 executions; it is not
        // part of either timing.
        for (int start = 0; start < lines; start += 1000) {
            std::string batch;
            for (int i = start; i < start + 1000; ++i)
                batch +=
                    "insert GL_Pznr (gsdm, kjqj, pzly, pzh, flh, zy, kmdm, wbdm, hl, jdbz, wbje,"
                    " je, sl, dj, bmdm, wldm, xmdm, cess, fplx, fprq, fphfw1, fphfw2) values ('', "
                    "'2001" +
                    std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "', '01', '" +
                    std::to_string(i / 10) + "', " + std::to_string(i % 10 + 1) +
                    ", '摘要' + char(13) + char(10) + '第二行', '101', 'RMB', 1, '借', 0, " +
                    std::to_string(i) + ".25, 0, 0, '', '', '', 0, '', '', 0, 0)\n";
            sqlserver::BatchResult result = session->Execute(batch);
            if (result.Failed()) {
                std::fprintf(stderr, "%s\n", sqlserver::IsqlText(result).c_str());
                return 1;
            }
        }
    }
    bde::TDatabase connection;
    connection.SetDatabaseName("bench");
    for (std::string p : {"SERVER NAME=.", "DATABASE NAME=zw0001", "USER NAME=sa"})
        connection.Params().Add(p);
    connection.Params().Add(std::string("PASSWORD=") + testsupport::TempAccountSet::SaPassword);
    std::string file = work.Path() + "/bench.bak";

    Clock::time_point start = Clock::now();
    // Period -1 with businessOnly set: the whole of 2001 without the code tables.
    setkeeper::TTextBackupWriter writer(connection, {"2001", -1, true, "0001", "", "zw0001"});
    if (!writer.Write(file)) return 1;
    double backup = SecondsSince(start);

    start = Clock::now();
    // The second "2001" is the period key, which for a whole-year backup is the bare year.
    setkeeper::TTextBackupRestorer restorer(connection,
                                            {"2001", "2001", "0001", "zw0001", true, false});
    setkeeper::RestoreResult result = restorer.Restore(file);
    double restore = SecondsSince(start);
    if (result.outcome != setkeeper::RestoreOutcome::Restored) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        return 1;
    }
    std::printf("text backup of %d voucher lines:  %.2f s (limit 10 s)\n", lines, backup);
    std::printf("text restore of %d voucher lines: %.2f s (limit 10 s)\n", lines, restore);
    return backup < 10 && restore < 10 ? 0 : 1;
}
