// The close of a pay run and its undo over a real account set: the next run's rows, the
// carried values, the month rows and the marks, the refusals, a failure leaving nothing, and
// the undo giving back the tables as they were.

#include "paydesk/close/payperiodclose.h"

#include <gmock/gmock.h>

#include <map>

#include <signal.h>

#include "acctserver/rmgzserver5.h"
#include "acctserver/tests/serverchild.h"
#include "platform/base/exceptions.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/tlscontext.h"
#include "testsupport/childprocess.h"
#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::payclose {
namespace {

using ::testing::ElementsAre;

std::string Num(int i, int width) {
    std::string text = std::to_string(i);
    return std::string(width - text.size(), '0') + text;
}

// The wage rows of employees E0001.. of run `run` of `year` in category 01, department 0 + i % 3,
// bykl i % 100 / 100, employees in GZ_Zyxx and PubZyxx (in use from run 2) but the first `left`, who left.
std::string EmployeeRows(int count, const std::string& year, int run, const std::string& date,
                         int left = 0) {
    std::string sql;
    for (int i = 1; i <= count; ++i) {
        const std::string zydm = "E" + Num(i, 4);
        const std::string bmdm = "0" + std::to_string(1 + i % 3);
        sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
               "jsff, yhdm, grzh, ffDate, ffcs, jbgz, jj, bykl, sycl, sfzh) values (' ', '" +
               year + "', '01', '普通工资类别', '" + bmdm + "', '部门" + bmdm + "', '1', '在编', '" +
               zydm + "', '职员" + std::to_string(i) + "', '1', 'B1', '6222" + Num(i, 8) + "', '" +
               date + "', " + std::to_string(run) + ", " + std::to_string(1000 + i) + ", 50, 0." +
               Num(i % 100, 2) + ", 0.5, 'S" + Num(i, 6) + "')\n";
        if (i > left) {
            sql += "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, "
                   "gl) values (' ', '01', '普通工资类别', '" + bmdm + "', '部门" + bmdm +
                   "', '1', '在编', '" + zydm + "', '职员', 'ZY', " + std::to_string(i % 30) + ")\n";
            sql += "insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw, syzt) values ('" +
                   zydm + "', ' ', '职员', '" + bmdm + "', '1', '职员', '" + (run >= 2 ? "1" : "0") +
                   "')\n";
        }
    }
    return sql;
}

// Hands every text on, but first runs `before` for the `nth` text containing `match`.
class TInterceptingDatabase : public wages::IPayrollDatabase {
public:
    TInterceptingDatabase(wages::IPayrollDatabase& inner, std::string match, int nth,
                          std::function<void()> before)
        : inner_(inner), match_(std::move(match)), nth_(nth), before_(std::move(before)) {}
    data::DataPacket Select(const std::string& sql) override {
        Check(sql);
        return inner_.Select(sql);
    }
    void Execute(const std::string& sql) override {
        Check(sql);
        inner_.Execute(sql);
    }

private:
    void Check(const std::string& sql) {
        if (sql.find(match_) != std::string::npos && --nth_ == 0) before_();
    }
    wages::IPayrollDatabase& inner_;
    std::string match_;
    int nth_;
    std::function<void()> before_;
};

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == by)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

class PayPeriodCloseTest : public wages::testing::WageSetTest {
protected:
    void SetUp() override {
        Connect();
        s.gsdm = " ";
        s.lbdm = "01";
        s.lbmc = "普通工资类别";
        s.qyrq = "20010101";
        s.ywrq = "20010131";
        s.ffnd = "2001";
        s.jzcs = 1;
    }
    // Every row of a select, its values trimmed and joined by "|" ("NULL" for a null).
    std::vector<std::string> Rows(const std::string& query) {
        data::DataPacket packet = db_->Select(query);
        std::vector<std::string> rows;
        for (std::size_t r = 0; r < packet.Rows.size(); ++r) {
            std::string line;
            for (std::size_t f = 0; f < packet.Fields.size(); ++f) {
                const data::Variant& v = packet.Rows[r].Values[f];
                line += (f ? "|" : "") + (v.IsNull() ? std::string("NULL")
                                                     : std::string(base::Trim(v.AsString())));
            }
            rows.push_back(line);
        }
        return rows;
    }
    std::string Scalar(const std::string& query) {
        std::vector<std::string> rows = Rows(query);
        return rows.empty() ? "" : rows[0].substr(0, rows[0].find('|'));
    }
    void Run(const std::string& batch) { Ok(batch); }
    // Every row of the tables a close touches, as text.
    std::vector<std::string> Tables() {
        std::vector<std::string> all;
        for (const char* query :
             {"select * from GZ_GZ order by ffnd, ffcs, zydm", "select * from GZ_Month order by lbdm, jzdate",
              "select * from GZ_Zyxx order by zydm", "select * from PubZyxx order by zydm"})
            for (const std::string& row : Rows(query)) all.push_back(std::string(query) + ": " + row);
        return all;
    }
    TCloseSession After(const TCloseOutcome& o) const {
        TCloseSession next = s;
        next.ywrq = o.ywrq;
        next.ffnd = o.ffnd;
        next.jzcs = o.jzcs;
        return next;
    }
    TCloseSession s;
};

TEST_F(PayPeriodCloseTest, ClosingAThousandEmployeesOpensTheNextRunAndTheUndoGivesItBack) {
    // Ten employees left the category; the second category and another company stay untouched.
    Run(EmployeeRows(1000, "2001", 1, "20010115", 10) +
        "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs) "
        "values ('001', '2001', '01', '普通', '01', '1', '在编', 'X1', '他', '20010115', 1)\n"
        "insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw, syzt) values ('0001', '001', 'x', "
        "'01', '1', 'x', '0')\n"
        "insert into GZ_Gzft (gsdm, lbdm, ftlx, bmdm, lxdm, tqe, yft, ybpz) values "
        "(' ', '01', '工资总额', '01', '1', 100, '1', '1')\n"
        "update GZ_Month set klbz='1', ksbz='1' where lbdm='01'");
    const std::vector<std::string> first = Tables();
    std::vector<int> heard;
    TCloseOutcome closed = CreateNextPayRun(*db_, s, false, [&](int p) { heard.push_back(p); });
    ASSERT_TRUE(closed.done) << closed.message;
    EXPECT_EQ(closed.ywrq, "20010201");
    EXPECT_EQ(closed.ffnd, "2001");
    EXPECT_EQ(closed.jzcs, 2);
    EXPECT_EQ(heard.front(), 10);
    EXPECT_EQ(heard.back(), 100);

    EXPECT_EQ(Scalar("select count(*) from GZ_GZ where ffcs=2 and lbdm='01' and gsdm=' '"), "990");
    EXPECT_EQ(Scalar("select count(*) from GZ_GZ where ffcs=2 and zydm<='E0010'"), "0");
    // Inherited items copied, the others at their defaults, the change kept back carried in.
    for (int i : {11, 357, 1000}) {
        const std::string zydm = "E" + Num(i, 4);
        const std::string bmdm = "0" + std::to_string(1 + i % 3);
        EXPECT_THAT(Rows("select bmdm, bmmc, zyxm, grzh, ffDate, ffnd, jbgz, jj, sycl, bykl, sfzh from "
                       "GZ_GZ where ffcs=2 and zydm='" + zydm + "'"),
                  ElementsAre(bmdm + "|部门" + bmdm + "|职员" + std::to_string(i) + "|6222" +
                              Num(i, 8) + "|20010201|2001|0|0|" +
                              (i % 100 ? "0." + Num(i % 100, 2) : std::string("0")) + "|0|S" +
                              Num(i, 6)))
            << zydm;
    }
    EXPECT_THAT(Rows("select jzdate, jzcs, klbz, ksbz from GZ_Month where lbdm='01' order by jzdate"),
                ElementsAre("20010101|1|1|1", "20010131|2|1|1"));
    EXPECT_THAT(Rows("select yft, ybpz, tqe from GZ_Gzft"), ElementsAre("0|0|0"));
    EXPECT_EQ(Scalar("select count(*) from PubZyxx where syzt='1'"), "990");
    EXPECT_EQ(Scalar("select syzt from PubZyxx where gsdm='001'"), "0");
    EXPECT_EQ(Scalar("select count(*) from GZ_GZ where gsdm='001'"), "1");
    EXPECT_EQ(Scalar("select sum(gl) from GZ_Zyxx"), Scalar("select sum((convert(int, substring(zydm, 2, 4))) % 30) from GZ_Zyxx"));

    // The run is closed: a session still on run 1 cannot close it again.
    const std::vector<std::string> second = Tables();
    TCloseOutcome again = CreateNextPayRun(*db_, s, false);
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.message, "本次工资已经结账，不能重复结账。");
    EXPECT_EQ(again.jzcs, 1);
    EXPECT_EQ(Tables(), second);

    TCloseOutcome undone = UndoPeriodClose(*db_, After(closed));
    ASSERT_TRUE(undone.done) << undone.message;
    EXPECT_EQ(undone.jzcs, 1);
    EXPECT_EQ(undone.ywrq, "20010102");  // the day after the start date run 1's row keeps
    EXPECT_EQ(Tables(), first);
    EXPECT_EQ(Scalar("select ybpz from GZ_Gzft"), "0");

    TCloseOutcome never = UndoPeriodClose(*db_, After(undone));
    EXPECT_FALSE(never.done);
    EXPECT_EQ(never.message, "本系统未进行过结帐,不能进行反结帐！ ！");
    EXPECT_EQ(Tables(), first);
}

TEST_F(PayPeriodCloseTest, TheDateRunAndMonthRowOfEachKindOfClose) {
    struct Case {
        const char* ywrq;
        bool yearEnd;
        const char* newDate;
        const char* monthRow;  // jzdate|jzcs of the new month row
        const char* ffnd;
        int jzcs;
        int gl;  // years of service of E0001 afterwards (1 before)
    } cases[] = {
        {"20011215", true, "20020101", "20011231|1", "2002", 1, 2},
        // The 31st of December without the year-end mark opens the new year just the same.
        {"20011231", false, "20020101", "20011231|1", "2002", 1, 2},
        {"20011215", false, "20011216", "20011215|3", "2001", 3, 1},
        {"20010615", true, "20010616", "20010615|3", "2001", 3, 1},  // not December: no year end
    };
    Run("insert into GZ_Month (gsdm, lbdm, jzdate, jzcs) values (' ', '01', '20010531', 2)\n" +
        EmployeeRows(3, "2001", 2, "20010601"));
    const std::vector<std::string> first = Tables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ywrq + std::string(c.yearEnd ? " year end" : ""));
        s.ywrq = c.ywrq;
        s.jzcs = 2;
        TCloseOutcome closed = CreateNextPayRun(*db_, s, c.yearEnd);
        ASSERT_TRUE(closed.done) << closed.message;
        EXPECT_EQ(closed.ywrq, c.newDate);
        EXPECT_EQ(closed.ffnd, c.ffnd);
        EXPECT_EQ(closed.jzcs, c.jzcs);
        EXPECT_THAT(Rows("select jzdate, jzcs from GZ_Month where jzdate=(select max(jzdate) from GZ_Month)"),
                  ElementsAre(c.monthRow));
        EXPECT_EQ(Scalar("select count(*) from GZ_GZ where ffnd='" + std::string(c.ffnd) +
                         "' and ffcs=" + std::to_string(c.jzcs) + " and ffDate='" + c.newDate + "'"),
                  "3");
        EXPECT_EQ(Scalar("select gl from GZ_Zyxx where zydm='E0001'"), std::to_string(c.gl));

        TCloseOutcome undone = UndoPeriodClose(*db_, After(closed));
        ASSERT_TRUE(undone.done) << undone.message;
        EXPECT_EQ(undone.jzcs, 2);
        EXPECT_EQ(undone.ffnd, "2001");
        EXPECT_EQ(undone.ywrq, "20010601");  // the day after run 1 was closed
        EXPECT_EQ(Tables(), first);
    }
}

TEST_F(PayPeriodCloseTest, ACategoryWithoutInheritedItemsStillRecordsTheClose) {
    Run(EmployeeRows(2, "2001", 1, "20010115") + "update GZ_Ysgzx set jcx='0' where lbdm='01'");
    TCloseOutcome closed = CreateNextPayRun(*db_, s, false);
    ASSERT_TRUE(closed.done) << closed.message;
    EXPECT_EQ(closed.jzcs, 2);
    EXPECT_EQ(Scalar("select count(*) from GZ_GZ where ffcs=2"), "0");
    EXPECT_THAT(Rows("select jzdate, jzcs from GZ_Month where lbdm='01' order by jzdate"),
                ElementsAre("20010101|1", "20010131|2"));
}

TEST_F(PayPeriodCloseTest, AFailureInTheMiddleLeavesEverythingAsItWas) {
    Run(EmployeeRows(5, "2001", 1, "20010115") +
        "insert into GZ_Gzft (gsdm, lbdm, ftlx, bmdm, lxdm, tqe, yft, ybpz) values "
        "(' ', '01', '工资总额', '01', '1', 100, '1', '1')");
    const std::vector<std::string> first = Tables();
    // The server refuses each later statement in turn, after the wage rows went in.
    for (const char* refused : {"insert into GZ_Month", "update GZ_Gzft", "update PubZyxx",
                                "commit transaction"}) {
        SCOPED_TRACE(refused);
        TInterceptingDatabase failing(*db_, refused, 1, [] {
            throw base::EDatabaseError("连接已断开");
        });
        TCloseOutcome closed = CreateNextPayRun(failing, s, false);
        EXPECT_FALSE(closed.done);
        EXPECT_EQ(closed.message, "本次结账失败，请仔细检查工资项定义是否正确!");
        EXPECT_EQ(closed.ywrq, "20010131");
        EXPECT_EQ(closed.jzcs, 1);
        EXPECT_EQ(Tables(), first);
        EXPECT_THAT(Rows("select yft, ybpz, tqe from GZ_Gzft"), ElementsAre("1|1|100"));
    }

    // An inherited item naming no column is refused before anything is written.
    Run("update GZ_Ysgzx set FieldName='x;drop' where FieldName='zc'");
    EXPECT_FALSE(CreateNextPayRun(*db_, s, false).done);
    EXPECT_EQ(Tables(), first);
}

TEST_F(PayPeriodCloseTest, TheChecksWarnOfDepartmentsNotAllocatedAndAllocationNotVouchered) {
    Run(EmployeeRows(6, "2001", 1, "20010115"));  // departments 01, 02, 03
    struct Case {
        const char* rows;  // bmdm, yft, tqe, ybpz of each allocation row
        const char* departments;
        const char* vouchers;
    } cases[] = {
        {"", "\"部门01\" 没有参加本次发放工资的费用分摊,建议您取消结账。",
         "本次发放工资的费用分摊没有编制凭证,建议您取消结账。"},
        {"01,1,10,1;02,1,10,1;03,0,0,1", "", ""},
        {"01,1,10,1;02,0,5,1;03,1,1,1", "\"部门02\" 没有参加本次发放工资的费用分摊,建议您取消结账。",
         ""},
        {"01,1,10,1;02,1,10,0;03,1,1,1", "", "本次发放工资的费用分摊没有编制凭证,建议您取消结账。"},
        {"01,1,0,0;02,1,0,0;03,1,0,0", "", "本次发放工资的费用分摊没有编制凭证,建议您取消结账。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::string sql = "delete GZ_Gzft\n";
        for (const std::string& row : Split(c.rows, ';')) {
            if (row.empty()) continue;
            std::vector<std::string> v = Split(row, ',');
            sql += "insert into GZ_Gzft (gsdm, lbdm, ftlx, bmdm, lxdm, tqe, yft, ybpz) values (' ', "
                   "'01', '工资总额', '" + v[0] + "', '1', " + v[2] + ", '" + v[1] + "', '" + v[3] +
                   "')\n";
        }
        Run(sql);
        EXPECT_EQ(CheckAllocatedDepartments(*db_, s), c.departments);
        EXPECT_EQ(CheckAllocationVouchers(*db_, s), c.vouchers);
    }
    // Within the operator's department rights only those departments are checked.
    s.departmentRights = "bmdm in ('01')";
    Run("delete GZ_Gzft\ninsert into GZ_Gzft (gsdm, lbdm, ftlx, bmdm, lxdm, tqe, yft, ybpz) values "
        "(' ', '01', '工资总额', '01', '1', 1, '1', '1')");
    EXPECT_EQ(CheckAllocatedDepartments(*db_, s), "");
}


TEST_F(PayPeriodCloseTest, TheGroupCloseStampsEveryCategorysLatestMonthRowAndItsUndoRemovesThem) {
    Run("insert into GZ_Month (gsdm, lbdm, jzdate, jzcs) values (' ', '01', '20010131', 2)\n"
        "insert into GZ_Month (gsdm, lbdm, jzdate, jzcs) values (' ', '02', '20010101', 1)\n"
        "insert into GZ_Month (gsdm, lbdm, jzdate, jzcs) values ('009', '01', '20010101', 1)");
    s.ywrq = "20010215";
    TCloseOutcome closed = CloseGroupMonths(*db_, s, false);
    ASSERT_TRUE(closed.done);
    EXPECT_EQ(closed.ywrq, "20010216");
    EXPECT_EQ(closed.jzcs, 1);  // the session's run stays
    EXPECT_THAT(Rows("select gsdm, lbdm, jzdate, jzcs from GZ_Month order by gsdm, lbdm, jzcs"),
                ElementsAre("|01|20010101|1", "|01|20010215|2", "|02|20010215|1", "009|01|20010101|1"));
    s.ywrq = "20011220";
    EXPECT_EQ(CloseGroupMonths(*db_, s, true).ywrq, "20020101");

    // The undo takes the latest row of each category but never a category's only one.
    TCloseOutcome undone = UndoGroupClose(*db_, s);
    ASSERT_TRUE(undone.done);
    EXPECT_EQ(undone.ywrq, s.ywrq);
    EXPECT_THAT(Rows("select gsdm, lbdm, jzdate, jzcs from GZ_Month order by gsdm, lbdm, jzcs"),
                ElementsAre("|01|20010101|1", "|02|20011220|1", "009|01|20010101|1"));
}

// The account set served by the server program, a child process on a free port, killed in
// the middle of a close or an undo: the tables are as before it or as after it.
class ServerKilledMidClose : public PayPeriodCloseTest {
protected:
    void SetUp() override {
        PayPeriodCloseTest::SetUp();
        Run(EmployeeRows(300, "2001", 1, "20010115", 3) +
            "insert into GZ_Gzft (gsdm, lbdm, ftlx, bmdm, lxdm, tqe, yft, ybpz) values "
            "(' ', '01', '工资总额', '01', '1', 100, '1', '1')");
        std::uint16_t port = 0;
        server_ = acctserver::StartServerChild(ACCTSERVER_PROGRAM, modules_.DataFolder(), port,
                                               {.firstRunDone = true});
        ASSERT_TRUE(server_) << "the server program did not come up";
        remote_.SetAddress("127.0.0.1");
        remote_.SetPort(port);
        remote_.SetServerName(acctserver::RMGZServer5ProgId);
        remote_.SetTls(multitier::TTlsContext::Client());
        remote_.OnConfirmCertificate = [](const std::string&, const std::string&) { return true; };
        remote_.Open();
        auto& module = remote_.AppServer();
        ASSERT_TRUE(module.CallMethod("NewLogin", {"", testsupport::TempAccountSet::Database, "", ""})
                        .AsBoolean());
        ASSERT_TRUE(module.CallMethod("CheckOperator", {"系统管理员", testsupport::TempAccountSet::AdminPassword})
                        .AsBoolean());
        remoteDb_ = std::make_unique<wages::TProviderPayrollDatabase>(remote_, "ProviderStaticGart",
                                                                      "ProviderDynamicGart");
    }
    void TearDown() override {
        remoteDb_.reset();
        server_.reset();
    }
    void KillServer() {
        ::kill(server_->Pid(), SIGKILL);
        EXPECT_EQ(server_->Wait(), 128 + SIGKILL);
    }

    std::unique_ptr<testsupport::ChildProcess> server_;
    multitier::TSocketConnection remote_;
    std::unique_ptr<wages::TProviderPayrollDatabase> remoteDb_;
};

// Killed after the next run's rows went in and before the month row: as before the close.
TEST_F(ServerKilledMidClose, TheCloseKilledBeforeItsCommitLeavesThePeriodAsBefore) {
    const std::vector<std::string> first = Tables();
    TInterceptingDatabase killing(*remoteDb_, "insert into GZ_Month", 1, [this] { KillServer(); });
    TCloseOutcome closed = CreateNextPayRun(killing, s, false);
    EXPECT_FALSE(closed.done);
    EXPECT_EQ(closed.jzcs, 1);
    EXPECT_EQ(closed.ywrq, "20010131");
    EXPECT_EQ(Tables(), first);
    EXPECT_THAT(Rows("select yft, ybpz, tqe from GZ_Gzft"), ElementsAre("1|1|100"));
}

// Killed right after the commit: as after the close; then an undo killed in its middle leaves
// it so.
TEST_F(ServerKilledMidClose, AfterTheCommitThePeriodIsClosedAndAnUndoKilledMidwayLeavesItSo) {
    TCloseOutcome closed = CreateNextPayRun(*remoteDb_, s, false);
    ASSERT_TRUE(closed.done) << closed.message;
    const std::vector<std::string> after = Tables();
    TInterceptingDatabase killing(*remoteDb_, "update PubZyxx", 1, [this] { KillServer(); });
    TCloseOutcome undone = UndoPeriodClose(killing, After(closed));
    EXPECT_FALSE(undone.done);
    EXPECT_EQ(undone.jzcs, 2);  // the session's run stays where the close left it
    EXPECT_EQ(Tables(), after);
    EXPECT_EQ(Scalar("select count(*) from GZ_GZ where ffcs=2"), "297");
    EXPECT_THAT(Rows("select jzdate, jzcs from GZ_Month where lbdm='01' order by jzdate"),
                ElementsAre("20010101|1", "20010131|2"));
}

}  // namespace
}  // namespace paydesk::payclose
