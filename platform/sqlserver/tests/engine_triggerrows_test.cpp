// What a trigger's firing leaves in the session's tempdb: its inserted and deleted rows and the
// rows the storage captured for it are given up when the triggers are done, and the pages a
// large firing filled go back, read through the storage's own page counts.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sqlserver/admin/serverimpl.h"
#include "platform/sqlserver/exec/session.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/server.h"

namespace sqlserver {
namespace {

// A session over a server of its own, with a wide table of 10,000 rows (each copy of them about
// 4 MB, a thousand pages) and a trigger that logs what it saw of an update's rows.
class TriggerRowsInTempdb : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/engine_triggerrows_XXXXXX";
        folder_ = mkdtemp(pattern);
        Server::Create(folder_, "secret");
        session_ =
            std::make_unique<SessionImpl>(std::make_shared<ServerImpl>(folder_), "sa", "master");
        Ok("create table d (n int)");
        for (int n = 0; n < 10; ++n) Ok("insert d values (" + std::to_string(n) + ")");
        Ok("create table wide (k int primary key, v int, pad char(400))");
        Ok("insert wide select a.n * 1000 + b.n * 100 + c.n * 10 + e.n, 0, 'x' "
           "from d a, d b, d c, d e");
        Ok("create table seen (rows_seen int, changed int)");
        Ok("create trigger tr_wide on wide for update as\n"
           "  insert seen select count(*), sum(case when i.v <> dl.v then 1 else 0 end)\n"
           "  from inserted i join deleted dl on i.k = dl.k");
    }
    void TearDown() override {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    void Ok(const std::string& batch) {
        BatchResult r = session_->Execute(batch);
        ASSERT_FALSE(r.Failed()) << batch << "\n" << IsqlText(r);
    }
    std::string Seen() {
        std::string text = IsqlText(session_->Execute("select rows_seen, changed from seen"));
        Ok("delete seen");
        return text;
    }
    std::int64_t TempPages(const std::string& count) {
        return IntegerOf(session_->Storage().Rows("PRAGMA temp." + count).at(0).at(0));
    }

    std::filesystem::path folder_;
    std::unique_ptr<SessionImpl> session_;
};

TEST_F(TriggerRowsInTempdb, ALargeFiringLeavesTheTempdbAsSmallAsASmallOne) {
    Ok("update wide set v = v + 1 where k < 3");
    EXPECT_EQ(Seen(), "rows_seen\tchanged\n3\t3\n(1 rows affected)\n");
    const std::int64_t small = TempPages("page_count");

    // Alone, within a transaction, and again: each firing sees its own rows only.
    for (const char* update :
         {"update wide set v = v + 1", "begin tran update wide set v = v + 1 where k >= 100 commit",
          "update wide set v = v + 1 where k % 2 = 0"}) {
        Ok(update);
        EXPECT_LE(TempPages("page_count"), small + 16) << update;
        EXPECT_LE(TempPages("freelist_count"), 16) << update;
    }
    EXPECT_EQ(Seen(),
              "rows_seen\tchanged\n10000\t10000\n9900\t9900\n5000\t5000\n(3 rows affected)\n");

    // The rows are gone from the trigger's tables, not only from the pages' count.
    Ok("update wide set v = v where k = 7");
    EXPECT_EQ(Seen(), "rows_seen\tchanged\n1\t0\n(1 rows affected)\n");
}

}  // namespace
}  // namespace sqlserver
