// Times the month's depreciation run and the close update over 100,000 cards of mixed methods,
// through the application server on a loopback port as the client reaches it, and prints the
// times and the round trips per card.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "acctserver/faquery.h"
#include "acctserver/registration.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/monthend/depreciationrun.h"
#include "assetdesk/monthend/monthclose.h"
#include "assetdesk/monthend/tools/benchcards.h"
#include "assetdesk/monthend/tools/benchchannels.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "testsupport/accountset/tempassetpayrollset.h"

using namespace assetdesk;

namespace {

const int CardCount = std::getenv("BENCH_CARDS") ? std::atoi(std::getenv("BENCH_CARDS")) : 100000;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
    testsupport::TempAssetPayrollSet set;
    PrepareBenchServer(set);
    auto start = std::chrono::steady_clock::now();
    FillBenchCards(set, CardCount);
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
    if (!LogInBenchOperator(connection)) {
        std::cerr << "login refused\n";
        return 1;
    }

    TProviderCardDatabase providers(connection);
    TProviderProcedures procedures(connection);
    TCountingChannels db(providers, procedures);
    TCardSession session = BenchSession();
    TMonthOptions options;
    options.depreciation = {4, 6, false};
    if (const char* size = std::getenv("BENCH_BATCH")) options.batchSize = std::atoi(size);
    TMonthContext context{TCardContext{db, session, [](const TCardMessage& m) {
                                           std::cerr << m.text << "\n";
                                       }},
                          db, options};

    start = std::chrono::steady_clock::now();
    TDepreciationRun run(context);
    run.LoadMonthData();
    TRunOutcome outcome = run.Run({});
    double runTime = Seconds(start);
    long runRequests = db.Requests;
    std::printf("run: %d cards computed in %.2f s (goal 15 s), %ld requests, %.4f a card\n",
                outcome.pass.computed, runTime, runRequests,
                static_cast<double>(runRequests) / CardCount);

    db.PrintTimes();
    // The same month again: now every card's row of the year is there and is rewritten.
    db.Clear();
    start = std::chrono::steady_clock::now();
    TDepreciationRun again(context);
    again.LoadMonthData();
    TRunOutcome second = again.Run({});
    double againTime = Seconds(start);
    std::printf("run again: %d cards in %.2f s (goal 15 s), %ld requests\n", second.pass.computed,
                againTime, db.Requests);
    db.PrintTimes();
    db.Clear();
    start = std::chrono::steady_clock::now();
    bool closed = TMonthClose(context).ApplyCloseUpdate();
    double closeTime = Seconds(start);
    std::printf("close update: %s in %.2f s (goal 10 s), %ld requests, %.5f a card\n",
                closed ? "committed" : "FAILED", closeTime, db.Requests,
                static_cast<double>(db.Requests) / CardCount);
    listener.Close();
    return outcome.pass.Ok() && closed ? 0 : 1;
}
