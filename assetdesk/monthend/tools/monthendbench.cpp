// Times the month's depreciation run and the close update over 100,000 cards of mixed methods,
// through the application server on a loopback port as the client reaches it, and prints the
// times and the round trips per card.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "acctserver/faquery.h"
#include "acctserver/loginguard.h"
#include "acctserver/registration.h"
#include "acctserver/serversettings.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/monthend/depreciationrun.h"
#include "assetdesk/monthend/monthclose.h"
#include "platform/base/passwordhash.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "testsupport/accountset/tempassetpayrollset.h"

using namespace assetdesk;

namespace {

const int CardCount = std::getenv("BENCH_CARDS") ? std::atoi(std::getenv("BENCH_CARDS")) : 100000;

// Counts the requests that go to the server.
class TCountingDatabase : public ICardDatabase {
public:
    explicit TCountingDatabase(ICardDatabase& inner) : inner_(inner) {}
    TQueryRows Select(const std::string& sql) override {
        ++requests;
        auto start = std::chrono::steady_clock::now();
        TQueryRows rows = inner_.Select(sql);
        Note(sql.substr(0, 24), start);
        return rows;
    }
    void Execute(const std::string& sql) override {
        ++requests;
        auto start = std::chrono::steady_clock::now();
        inner_.Execute(sql);
        Note(sql.substr(0, 24), start);
    }
    void Print() const {
        for (const auto& [what, seconds] : times) std::printf("  %-24s %.2f s\n", what.c_str(), seconds);
    }
    long requests = 0;
    std::map<std::string, double> times;  // by the request's first words

private:
    void Note(const std::string& what, std::chrono::steady_clock::time_point start) {
        times[what] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ICardDatabase& inner_;
};

class TCountingProcedures : public IProcedureChannel {
public:
    explicit TCountingProcedures(IProcedureChannel& inner) : inner_(inner) {}
    TQueryRows Open(const std::string& provider, const TProcedureArgs& args) override {
        ++requests;
        return inner_.Open(provider, args);
    }
    void Execute(const std::string& provider, const TProcedureArgs& args) override {
        ++requests;
        inner_.Execute(provider, args);
    }
    long requests = 0;

private:
    IProcedureChannel& inner_;
};

void Sql(testsupport::TempAssetPayrollSet& set, const std::string& batch) {
    sqlserver::BatchResult r = set.Session()->Execute(batch);
    if (r.Failed()) {
        std::cerr << sqlserver::IsqlText(r) << "\n";
        std::exit(1);
    }
}

// 100,000 audited cards in use, methods 2 to 6 in turn, of two departments and categories,
// with the workload cards' rows of the year.
void FillCards(testsupport::TempAssetPayrollSet& set) {
    Sql(set,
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
        "BenchN b where a.i * 1000 + b.i < " + std::to_string(CardCount) + ") n\n"
        "update FA_Kp set jz = yz - ljzj\n"
        "insert into FA_Gzl (gsdm, gddm, kjnd, gzl05) select ' ', gddm, '2003', 100 + kpbh % 50 "
        "from FA_Kp where zjff = 4\n"
        "drop table BenchN");
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
    testsupport::TempAssetPayrollSet set;
    bde::TSession::SetLocalDataFolder(set.DataFolder());
    acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword, "", ""});
    acctserver::OperatorLoginGuard().SetSettings({});
    Sql(set, "insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) "
             "values (2, '李会计', '', " +
                 bde::QuotedStr(base::HashOperatorPassword("bench")) + ", '1', 0, '0', ' ')");
    auto start = std::chrono::steady_clock::now();
    FillCards(set);
    std::printf("%d cards made in %.1f s\n", CardCount, Seconds(start));

    multitier::TRemoteDataModuleRegistry registry;
    acctserver::RegisterServerModules(registry);
    multitier::TSocketServer listener(registry);
    listener.SetAddress("127.0.0.1");
    listener.SetPort(0);
    listener.Open();
    multitier::TSocketConnection connection;
    connection.SetAddress("127.0.0.1");
    connection.SetPort(listener.Port());
    connection.SetServerName(acctserver::FAQueryProgId);
    connection.Open();
    auto& server = connection.AppServer();
    if (!server.CallMethod("NewLogin", {"", testsupport::TempAccountSet::Database, "", ""})
             .AsBoolean() ||
        !server.CallMethod("CheckOperator", {"李会计", "bench"}).AsBoolean()) {
        std::cerr << "login refused\n";
        return 1;
    }

    TProviderCardDatabase providers(connection);
    TProviderProcedures procedures(connection);
    TCountingDatabase db(providers);
    TCountingProcedures counted(procedures);
    TCardSession session;
    session.GszBusinessDate = "20030501";
    session.FszStartDate = "20010101";
    session.OperatorName = "李会计";
    TMonthOptions options;
    options.depreciation = {4, 6, false};
    if (const char* size = std::getenv("BENCH_BATCH")) options.batchSize = std::atoi(size);
    TMonthContext context{TCardContext{db, session, [](const TCardMessage& m) {
                                           std::cerr << m.text << "\n";
                                       }},
                          counted, options};

    start = std::chrono::steady_clock::now();
    TDepreciationRun run(context);
    run.LoadMonthData();
    TRunOutcome outcome = run.Run({});
    double runTime = Seconds(start);
    long runRequests = db.requests + counted.requests;
    std::printf("run: %d cards computed in %.2f s (goal 15 s), %ld requests, %.4f a card\n",
                outcome.pass.computed, runTime, runRequests,
                static_cast<double>(runRequests) / CardCount);

    db.Print();
    // The same month again: now every card's row of the year is there and is rewritten.
    db.times.clear();
    db.requests = 0;
    counted.requests = 0;
    start = std::chrono::steady_clock::now();
    TDepreciationRun again(context);
    again.LoadMonthData();
    TRunOutcome second = again.Run({});
    double againTime = Seconds(start);
    std::printf("run again: %d cards in %.2f s (goal 15 s), %ld requests\n", second.pass.computed,
                againTime, db.requests + counted.requests);
    db.Print();
    db.requests = 0;
    start = std::chrono::steady_clock::now();
    bool closed = TMonthClose(context).ApplyCloseUpdate();
    double closeTime = Seconds(start);
    std::printf("close update: %s in %.2f s (goal 10 s), %ld requests, %.5f a card\n",
                closed ? "committed" : "FAILED", closeTime, db.requests,
                static_cast<double>(db.requests) / CardCount);
    listener.Close();
    return outcome.pass.Ok() && closed ? 0 : 1;
}
