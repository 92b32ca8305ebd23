/*
 * Kills a child process with SIGKILL while it restores a backup and checks which state the account
 * set is left in. Each test fills the set, notes that state as "after", writes a backup, then
 * deletes the vouchers, adds a smaller lot and notes "before". KillAtPoints runs the restore with
 * growing delays and accepts just those two states. It relies on the set being in the "before"
 * state at the start of each round, which RestoreBefore brings back whenever a restore got
 * through.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/bde/database.h"
#include "platform/bde/session.h"
#include "setkeeper/nativebackup.h"
#include "setkeeper/textbackupwriter.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/childprocess.h"
#include "testsupport/tempfolder.h"

namespace setkeeper {
namespace {

using testsupport::TempAccountSet;

// A backup and restore killed at several points: afterwards the set is as before the restore
// or as after it, never between, and it opens.
class CrashTest : public ::testing::Test {
protected:
    // The server reads and writes backups only in its backup folders.
    CrashTest() : file_((set_.DataFolder() / "backup" / "set.bak").string()) {}

    // The session lasts for this one call, so the test keeps no connection of its own open while a
    // child restores. A query without rows makes at(0) throw.
    std::string Query(const std::string& sql) {
        std::unique_ptr<sqlserver::Session> session = set_.Session();
        return testsupport::Rows(*session, sql).at(0);
    }
    void Exec(const std::string& sql) {
        std::unique_ptr<sqlserver::Session> session = set_.Session();
        sqlserver::BatchResult result = session->Execute(sql);
        // A fatal assertion leaves Exec but not its caller, so the test goes on after a failed
        // batch, marked as failed.
        ASSERT_FALSE(result.Failed()) << sqlserver::IsqlText(result);
    }
    // What tells the states apart: the vouchers of 2001 and their sum, and the accounts.
    std::string State() {
        // One row of text, so two states can be compared as strings. A hundred vouchers of amount
        // 1 and six thousand of amount 5 differ in both count and sum.
        return Query(
            "select count(*), sum(pzje), (select count(*) from GL_Kmxx) from GL_Pzml where kjqj "
            "like '2001%'");
    }
    void AddVouchers(int count, int amount) {
        // Sends at most 500 inserts at a time: 6000 vouchers take twelve batches, 100 take one.
        // Numbers run from 100000 up and start there again on the next call, so callers delete the
        // vouchers of 2001 before adding others.
        for (int start = 0; start < count; start += 500) {
            std::string batch;
            for (int i = start; i < std::min(count, start + 500); ++i)
                batch +=
                    "insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh, jsr, "
                    "jzrID,"
                    " jzr, srrq, shrq, jzrq, zt, pzzy, pzje) values ('', '200101', '01', '" +
                    std::to_string(100000 + i) +
                    "', '20010101', 0, 1, '', 0, '', '', 0, '', '', '', '', 0, "
                    "'凭证摘要', " +
                    std::to_string(amount) + ")\n";
            Exec(batch);
        }
    }
    void KillAtPoints(const std::string& action, const std::string& before,
                      const std::string& after) {
        // The delays are milliseconds counted from "ready". The short ones strike early in the
        // restore; the long ones may find it finished, which is accepted as "after".
        for (int delay : {0, 5, 10, 20, 40, 80, 150, 300, 600}) {
            testsupport::ChildProcess child(
                {SETKEEPER_CRASHRUN, set_.DataFolder().string(), TempAccountSet::SaPassword,
                 TempAccountSet::Database, action, file_},
                work_.Path());
            // Waiting for the tool's own signal keeps the time it needs to start out of the delay.
            ASSERT_TRUE(child.WaitForError("ready", std::chrono::seconds(20))) << child.Err();
            // The tool is the child itself. Its number follows "ready " in a write of its own,
            // which may not have arrived yet: the child's own number is the one to kill.
            const pid_t pid = child.Pid();
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            // SIGKILL cannot be caught, so the child gets no chance to roll back or tidy up.
            kill(pid, SIGKILL);
            // The child must be gone before the state is read, or the query could run beside a
            // restore still under way.
            child.Wait();
            std::string state = State();
            EXPECT_TRUE(state == before || state == after)
                << action << " killed after " << delay << " ms: " << state;
            // The comma puts both calls under the if. Without them a completed restore would leave
            // the set in "after", and the later rounds could no longer tell whether a restore had
            // changed anything.
            if (state == after) Exec("delete GL_Pzml where kjqj like '2001%'"), RestoreBefore();
        }
    }
    virtual void RestoreBefore() {}

    // Declared before file_, whose initial value is a path inside this set's data folder.
    TempAccountSet set_;
    testsupport::TempFolder work_;
    std::string file_;
};

class TextRestoreCrashTest : public CrashTest {
protected:
    // Has to add the same vouchers the test had when it noted "before"; a different count or
    // amount would make the following rounds fail.
    void RestoreBefore() override { AddVouchers(100, 1); }
};

TEST_F(TextRestoreCrashTest, KilledTextRestoreLeavesTheSetBeforeOrAfter) {
    AddVouchers(6000, 5);
    std::string after = State();
    {
        // The block ends the writer and its connection before the vouchers are deleted and the
        // children start.
        bde::TSession::SetLocalDataFolder(set_.DataFolder());
        bde::TDatabase connection;
        connection.SetDatabaseName("crashwriter");
        for (std::string p : {"SERVER NAME=.", "DATABASE NAME=zw0001", "USER NAME=sa"})
            connection.Params().Add(p);
        connection.Params().Add(std::string("PASSWORD=") + TempAccountSet::SaPassword);
        TTextBackupWriter writer(connection,
                                 {"2001", -1, false, "0001", "", TempAccountSet::Database});
        ASSERT_TRUE(writer.Write(file_));
    }
    Exec("delete GL_Pzml where kjqj like '2001%'");
    AddVouchers(100, 1);
    std::string before = State();
    // With equal states the check in KillAtPoints could not tell a restored set from an untouched
    // one.
    ASSERT_NE(before, after);
    KillAtPoints("textrestore", before, after);
}

class NativeRestoreCrashTest : public CrashTest {
protected:
    void RestoreBefore() override { AddVouchers(100, 1); }
};

TEST_F(NativeRestoreCrashTest, KilledNativeRestoreLeavesTheSetBeforeOrAfter) {
    AddVouchers(3000, 5);
    std::string after = State();
    // NativeBackupBatch supplies the SQL text and the server runs it. This has to come before the
    // delete, so that the backup holds the 3000 vouchers counted in "after".
    Exec(NativeBackupBatch("7.00", TempAccountSet::Database, {true, file_}));
    Exec("delete GL_Pzml where kjqj like '2001%'");
    AddVouchers(100, 1);
    std::string before = State();
    KillAtPoints("restore", before, after);
}

}  // namespace
}  // namespace setkeeper
