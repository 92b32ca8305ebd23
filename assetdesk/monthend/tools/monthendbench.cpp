// Times the month's depreciation run and the close update over `cards` cards of mixed methods
// (the first argument, 100,000 unless given; 1,000,000 is the large company's row), through
// the server program, a child on a free loopback port reached over TLS with the server's
// certificate, as the client reaches it with the server's default settings. The run goes `rounds` times (the
// second argument, 3 unless given): the first writes the rows of the year, the others rewrite
// them. Beside each median its floor at that moment: the requests as the machine's own TLS
// ping-pong, the bytes of the statements and rows at the machine's TLS stream rate, and the
// client's own work (the arithmetic and the texts, the time outside the requests). The close
// update moves the month, so it runs once. Prints the peak memory of the client (this process,
// from the first run on) and of the server apart, the server's through the runs and at the
// end. A record, not a test.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "acctserver/faquery.h"
#include "acctserver/listenersetup.h"
#include "acctserver/tests/serverchild.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/monthend/depreciationrun.h"
#include "assetdesk/monthend/monthclose.h"
#include "assetdesk/monthend/tools/benchcards.h"
#include "assetdesk/monthend/tools/benchchannels.h"
#include "platform/multitier/tools/benchfloor.h"
#include "platform/multitier/socket.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/tlscontext.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/childprocess.h"

using namespace assetdesk;
using multitier::MeasureLinkFloor;
using multitier::HeldMegabytes;
using multitier::PeakMegabytes;
using multitier::PrintMedian;
using multitier::ResetPeak;
using multitier::TLinkFloor;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The server program over the set on a free loopback port, with its default settings; null,
// with the program's messages shown, when it does not come up.
std::unique_ptr<testsupport::ChildProcess> StartServer(testsupport::TempAssetPayrollSet& set,
                                                       std::uint16_t& port) {
    return acctserver::StartServerChild(ACCTSERVER_PROGRAM, set.DataFolder(), port);
}

}  // namespace

int main(int argc, char** argv) {
    const int cards = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    testsupport::TempAssetPayrollSet set;
    PrepareBenchServer(set);
    auto start = Clock::now();
    FillBenchCards(set, cards);
    std::printf("%d cards made in %.1f s\n", cards, Seconds(start));

    std::uint16_t port = 0;
    const auto server = StartServer(set, port);
    if (!server) return 1;
    const auto clientTls = multitier::TTlsContext::Client();
    const auto serverTls = multitier::TTlsContext::Server(acctserver::ServerCertificateFile());
    multitier::TSocketConnection connection;
    connection.SetAddress("127.0.0.1");
    connection.SetPort(port);
    connection.SetServerName(acctserver::FAQueryProgId);
    connection.SetTls(clientTls);
    connection.OnConfirmCertificate = [](const std::string&, const std::string&) { return true; };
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
    TMonthContext context{TCardContext{db, session, [](const TCardMessage& m) {
                                           std::cerr << m.text << "\n";
                                       }},
                          db, options};

    const double before = ResetPeak();
    std::vector<double> runs, floors;
    bool ok = true;
    long requests = 0;
    double bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        db.Clear();
        start = Clock::now();
        TDepreciationRun run(context);
        const bool loaded = run.LoadMonthData();
        const TRunOutcome outcome = run.Run({});
        const double spent = Seconds(start);
        ok = ok && loaded && outcome.pass.Ok() && outcome.pass.computed == cards;
        requests = db.Requests;
        bytes = db.BytesOut + db.BytesBack;
        const TLinkFloor link = MeasureLinkFloor(serverTls, clientTls);
        const double floor = link.Seconds(requests, bytes) + (spent - db.WaitedSeconds());
        runs.push_back(spent);
        floors.push_back(floor);
        std::printf("run %d: %d cards in %.2f s, floor %.2f s, held after it: the client %.0f MB, "
                    "the server %.0f MB\n",
                    round + 1, outcome.pass.computed, spent, floor, HeldMegabytes(),
                    HeldMegabytes("/proc/" + std::to_string(server->Pid()) + "/status"));
    }
    std::printf("the month's run, %d cards, %d rounds (median, lowest to highest):\n", cards,
                rounds);
    PrintMedian("the run through the server over TLS", runs, "s", " (goal: 100,000 under 3 s)");
    PrintMedian("floor: the client's own work and the link", floors, "s");
    std::printf("  (%ld requests, %.4f a card, %.1f MB of statements and rows)\n", requests,
                static_cast<double>(requests) / cards, bytes / 1e6);
    const std::string serverStatus = "/proc/" + std::to_string(server->Pid()) + "/status";
    std::printf("  the server's peak through the runs: %.0f MB\n", PeakMegabytes(serverStatus));
    std::printf("the last run's requests by their first words:\n");
    db.PrintTimes();

    db.Clear();
    start = Clock::now();
    const bool closed = TMonthClose(context).ApplyCloseUpdate();
    const double closeTime = Seconds(start);
    const TLinkFloor link = MeasureLinkFloor(serverTls, clientTls);
    std::printf("the close update: %s in %.2f s, floor %.2f s, %ld requests\n",
                closed ? "committed" : "FAILED", closeTime,
                link.Seconds(db.Requests, db.BytesOut + db.BytesBack) +
                    (closeTime - db.WaitedSeconds()),
                db.Requests);
    db.PrintTimes();
    std::printf("held after the close: the client %.0f MB, the server %.0f MB\n", HeldMegabytes(),
                HeldMegabytes(serverStatus));
    std::printf("peak memory: the client %.0f MB (%.0f MB before the first run: the cards' "
                "making), the server %.0f MB\n",
                PeakMegabytes(), before, PeakMegabytes(serverStatus));
    connection.Close();
    server->Terminate();
    return ok && closed ? 0 : 1;
}
