// The server killed in the middle of a depreciation run and of a close: the account set is
// left as before the unfinished transaction or as after it, never half of it.

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "acctserver/faquery.h"
#include "acctserver/tests/serverchild.h"
#include "assetdesk/monthend/depreciationrun.h"
#include "assetdesk/monthend/monthclose.h"
#include "assetdesk/monthend/tests/monthfixture.h"
#include "platform/base/formatting.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/tlscontext.h"
#include "testsupport/childprocess.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::MonthTest;
using assetdesk::testing::TCheckedDatabase;

// Hands every text on, but first runs `before` for the `nth` text containing `match`.
class TInterceptingDatabase : public TCheckedDatabase {
public:
    TInterceptingDatabase(ICardDatabase& inner, std::string match, int nth,
                          std::function<void()> before)
        : TCheckedDatabase(inner),
          match_(std::move(match)),
          nth_(nth),
          before_(std::move(before)) {}

private:
    void Check(const std::string& sql) override {
        if (sql.find(match_) != std::string::npos && --nth_ == 0) before_();
    }
    std::string match_;
    int nth_;
    std::function<void()> before_;
};

// The account set served by the server program, a child process listening on a free port.
class ServerKillTest : public MonthTest {
protected:
    void SetUp() override {
        MonthTest::SetUp();
        for (int i = 1; i <= 20; ++i)
            Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
                "jz, yjnx, yynx, yyyf, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx) "
                "values (' ', " + std::to_string(i) + ", 'S" + std::to_string(100 + i) + "', '01', "
                "'房屋', 'x', 2, " + std::to_string(1000 * i) + ", 0, " + std::to_string(40 * i) +
                ", 0.04, " + std::to_string(1000 * i) + ", 10, 12, 12, '01', '行政部', '11', "
                "'在用', '20010101', '20010101', '李', '2', '1', '0')");
        server_ = acctserver::StartServerChild(ACCTSERVER_PROGRAM, set_->DataFolder(), port_,
                                               {.firstRunDone = true});
        ASSERT_TRUE(server_) << "the server program did not come up";
        connection_.SetAddress("127.0.0.1");
        connection_.SetPort(port_);
        connection_.SetServerName(acctserver::FAQueryProgId);
        connection_.SetTls(multitier::TTlsContext::Client());
        connection_.OnConfirmCertificate = [](const std::string&, const std::string&) {
            return true;  // the certificate the server made on its first run
        };
        connection_.Open();
        auto& modules = connection_.AppServer();
        ASSERT_TRUE(modules.CallMethod("NewLogin", {"", testsupport::TempAccountSet::Database, "", ""})
                        .AsBoolean());
        ASSERT_TRUE(modules.CallMethod("CheckOperator", {"司马欧阳明", "pass"}).AsBoolean());
        remoteDb_ = std::make_unique<TProviderCardDatabase>(connection_);
        remoteProcedures_ = std::make_unique<TProviderProcedures>(connection_);
    }
    void TearDown() override {
        remoteDb_.reset();
        remoteProcedures_.reset();
        server_.reset();
        MonthTest::TearDown();
    }
    TMonthContext RemoteContext(ICardDatabase& db) {
        return {TCardContext{db, session, [this](const TCardMessage& m) { shown.push_back(m.text); }},
                *remoteProcedures_, options};
    }
    void KillServer() {
        ::kill(server_->Pid(), SIGKILL);
        EXPECT_EQ(server_->Wait(), 128 + SIGKILL);
    }
    // The tables as a fresh session of the test reads them from the files.
    std::vector<std::string> Books() {
        std::vector<std::string> rows;
        for (const char* table : {"FA_Kp", "FA_Zjfp", "FA_Bdd", "FA_rq", "FA_Gzl"})
            for (const std::string& row : Rows(std::string("select * from ") + table))
                rows.push_back(std::string(table) + ": " + row);
        return rows;
    }

    std::uint16_t port_ = 0;
    std::unique_ptr<testsupport::ChildProcess> server_;
    multitier::TSocketConnection connection_;
    std::unique_ptr<TProviderCardDatabase> remoteDb_;
    std::unique_ptr<TProviderProcedures> remoteProcedures_;
};

// Killed after the second batch's writes reached the server and before their commit: the
// first batch stays whole, the second is gone whole, the cards after it were never touched.
TEST_F(ServerKillTest, KilledInTheMiddleOfARun) {
    std::vector<std::string> before = Rows("select * from FA_Kp order by kpbh");
    TInterceptingDatabase killing(*remoteDb_, "Commit Transaction", 2, [this] { KillServer(); });
    TDepreciationRun run(RemoteContext(killing));
    ASSERT_TRUE(run.LoadMonthData());
    TRunOutcome outcome = run.Run({});
    EXPECT_EQ(outcome.pass.end, TPassResult::End::SaveFailed);
    EXPECT_EQ(outcome.pass.computed, 7);

    std::vector<std::string> after = Rows("select * from FA_Kp order by kpbh");
    ASSERT_EQ(after.size(), 20u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i + 1);
        if (i < 7)
            EXPECT_NE(after[i], before[i]);  // written: amount, rate, accumulated, net value
        else
            EXPECT_EQ(after[i], before[i]);
    }
    std::vector<std::string> rows = Rows("select gddm, zj05 from FA_Zjfp order by gddm");
    ASSERT_EQ(rows.size(), 7u);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(rows[i - 1], "S" + std::to_string(100 + i) + "|" + std::to_string(8 * i));
    EXPECT_EQ(Scalar("select ljzj from FA_Kp where kpbh=7"), "56");
}

// Killed inside the close update, after the month counters moved and before the commit: the
// books are as before the close; killed after the commit: as after it.
TEST_F(ServerKillTest, KilledInTheMiddleOfAClose) {
    Sql("update FA_Kp set ljzj=yz-jcz where kpbh=3");  // fully depreciated: a system record
    std::vector<std::string> before = Books();
    TInterceptingDatabase killing(*remoteDb_, "insert into FA_BDD", 1, [this] { KillServer(); });
    EXPECT_FALSE(TMonthClose(RemoteContext(killing)).ApplyCloseUpdate());
    EXPECT_EQ(shown, std::vector<std::string>{"结帐更新数据失败！"});
    EXPECT_EQ(Books(), before);
}

TEST_F(ServerKillTest, KilledRightAfterTheCloseCommitted) {
    TInterceptingDatabase killing(*remoteDb_, "Commit Transaction", 1, [] {});
    ASSERT_TRUE(TMonthClose(RemoteContext(killing)).ApplyCloseUpdate());
    std::vector<std::string> closed = Books();
    KillServer();
    EXPECT_EQ(Books(), closed);
    EXPECT_EQ(Scalar("select rq from FA_rq"), "20030601");
    EXPECT_EQ(Scalar("select yyyf from FA_Kp where kpbh=1"), "13");
}

}  // namespace
