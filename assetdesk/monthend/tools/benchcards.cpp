/*
 * Sets up the account set, operator and session that the month-end benchmark runs on.
 * PrepareBenchServer has to come before LogInBenchOperator, because it writes the operator whose
 * name and password the login then sends. FillBenchCards replaces the cards of the set with
 * generated ones. Some fixed data must stay in step: the operator's constants serve both the table
 * and the login, and the date 20030501 stands in FA_rq as well as in the session.
 */
#include "assetdesk/monthend/tools/benchcards.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "acctserver/loginguard.h"
#include "acctserver/operatorrights.h"
#include "acctserver/serversettings.h"
#include "platform/base/passwordhash.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

// A failed batch ends the process with exit code 1, so the callers go on without checking a
// result.
void RunBenchSql(testsupport::TempAssetPayrollSet& set, const std::string& batch) {
    sqlserver::BatchResult r = set.Session()->Execute(batch);
    if (r.Failed()) {
        std::cerr << sqlserver::IsqlText(r) << "\n";
        std::exit(1);
    }
}

namespace {

constexpr const char* BenchOperator = "李会计";
constexpr const char* BenchPassword = "bench";

}  // namespace

void PrepareBenchServer(testsupport::TempAssetPayrollSet& set) {
    bde::TSession::SetLocalDataFolder(set.DataFolder());
    acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
    acctserver::OperatorLoginGuard().SetSettings({});
    // The ID 2 ties both rows together: GL_GnQx grants the right to the UserID that GL_Czy has
    // just defined. The password goes in as its hash, while the login sends the plain text.
    RunBenchSql(set, std::string("insert into GL_Czy (ID, name, grpScript, password, type, "
                                 "groupID, syzt, KzQx) values (2, ") +
                         bde::QuotedStr(BenchOperator) + ", '', " +
                         bde::QuotedStr(base::HashOperatorPassword(BenchPassword)) +
                         ", '1', 0, '0', ' ')\n"
                         "insert into GL_GnQx (UserID, GnID) values (2, " +
                         std::to_string(acctserver::FixedAssetCloseRight) + ")");
}

// CheckOperator is sent only after NewLogin has answered true.
bool LogInBenchOperator(multitier::TSocketConnection& connection) {
    auto& server = connection.AppServer();
    return server.CallMethod("NewLogin", {"", testsupport::TempAccountSet::Database, "", ""})
               .AsBoolean() &&
           server.CallMethod("CheckOperator", {BenchOperator, BenchPassword}).AsBoolean();
}

TCardSession BenchSession() {
    TCardSession session;
    session.GszBusinessDate = "20030501";
    session.FszStartDate = "20010101";
    session.OperatorName = BenchOperator;
    return session;
}

// Crossing BenchN (0 to 999) with itself numbers the cards k = 1 to count, so 1,000,000 is the
// most it can make. The values follow from k: card 1000 gets method 2 + 0 = 2, yz 10003 and ljzj
// 9, since 1000 % 997 is 3. The 10000 inserted as jz only holds the place until the update sets
// 9994. The FA_Gzl rows are read from FA_Kp, so they must come after the cards.
void FillBenchCards(testsupport::TempAssetPayrollSet& set, int count) {
    RunBenchSql(
        set,
        "delete FA_Kp\ndelete FA_Bdd\ndelete FA_Zjfp\ndelete FA_Gzl\ndelete FA_Syzk\ndelete FA_rq\n"
        "insert into FA_rq (gsdm, rq, zjpz) values (' ', '20030501', '0')\n"
        "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '11', '在用', '1')\n"
        "create table BenchN (i int not null primary key)\n"
        "declare @i int select @i = 0\n"
        "while @i < 1000 begin insert into BenchN values (@i) select @i = @i + 1 end\n"
        "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, jz, "
        "gzzl, ljgzl, yjnx, yynx, yyyf, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx) "
        "select ' ', k, 'B' + right('000000' + convert(varchar(6), k), 6), "
        "case when k % 2 = 0 then '01' else '02' end, '类', '资产', 2 + k % 5, "
        "10000 + k % 997, (k % 997) * 3, 0, 0, 10000, 250000, 20000 + k % 50, 10, "
        "12 + k % 60, 12 + k % 60, case when k % 3 = 0 then '01' else '02' end, "
        "case when k % 3 = 0 then '行政部' else '生产部' end, '11', '在用', '20010101', "
        "'20010101', '李', '2', '1', '0' from (select a.i * 1000 + b.i + 1 as k from BenchN a, "
        "BenchN b where a.i * 1000 + b.i < " +
            std::to_string(count) +
            ") n\n"
            "update FA_Kp set jz = yz - ljzj\n"
            "insert into FA_Gzl (gsdm, gddm, kjnd, gzl05) select ' ', gddm, '2003', 100 + kpbh % "
            "50 from FA_Kp where zjff = 4\n"
            "drop table BenchN");
}

}  // namespace assetdesk
