// The month's depreciation per card, two ways. The engine's arithmetic alone over 100,000
// cards of mixed methods and change states, as a month's run hands them over. And the month's
// run as the client makes it: through the application server on a loopback port over TLS with
// the server's certificate (the server set up as on its first run), over an account set made
// by the creation code with `cards` cards (the first argument, 20,000 unless given): the
// month's data and the cards read, every card computed and its row of the year saved. Beside
// the run the machine's floor at that moment: the run's requests as the machine's own TLS
// ping-pong, the bytes of its statements and rows at the machine's TLS stream rate, and the
// arithmetic alone for as many cards. Runs both `rounds` times in turns (the second argument,
// 3 unless given) and prints medians with the lowest and highest; it is a record, not a test.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "acctserver/faquery.h"
#include "acctserver/listenersetup.h"
#include "acctserver/registration.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/depreciation/depreciationengine.h"
#include "assetdesk/monthend/depreciationrun.h"
#include "assetdesk/monthend/tools/benchcards.h"
#include "assetdesk/monthend/tools/benchchannels.h"
#include "platform/multitier/tools/benchfloor.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "platform/multitier/tlscontext.h"
#include "testsupport/accountset/tempassetpayrollset.h"

using namespace assetdesk;
using multitier::MeasureLinkFloor;
using multitier::PrintMedian;
using multitier::TLinkFloor;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ArithmeticCards = 100000;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

TDepreciationInput MakeCard(int i) {
    TDepreciationInput in;
    int methods[] = {2, 2, 2, 3, 4, 5, 6, 6, 7, 2};
    in.card.gddm = "01" + std::to_string(100000 + i);
    in.card.zjff = methods[i % 10];
    in.card.yz = 10000 + (i % 997) * 131.25;
    in.card.yjnx = 5 + i % 16;
    in.card.yyyf = (i * 7) % (in.card.yjnx * 12 + 3);
    in.card.yynx = in.card.yyyf;
    in.card.jczl = (i % 3) * 0.02;
    in.card.jcz = in.card.yz * in.card.jczl;
    in.card.ljzj = in.card.yz * in.card.yyyf / (in.card.yjnx * 12.0 + 6);
    in.businessDate = "20030515";
    if (i % 4 == 0) in.previous = {in.card.yz * 0.008, 0.008};
    in.workload = {50000, 50000, 120.0 + i % 50, 8000};
    in.formulas = {std::string("(1-zjxm06)/(zjxm04*12)"), "zjxm13*zjxm10"};
    if (i % 20 == 1) in.changes.previousMonth = "Z";
    if (i % 30 == 2) in.card.jzzbj = in.card.yz * 0.1;
    return in;
}

// The engine over the cards, each by the routine its changes call for: the seconds, and the
// month's total in `total`.
double Arithmetic(const std::vector<TDepreciationInput>& cards, double& total) {
    TDepreciationEngine engine({4, 6, true});
    total = 0;
    const auto start = Clock::now();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const TDepreciationInput& in = cards[i];
        TDepreciationResult r;
        if (i % 30 == 2)
            r = engine.CalcDepreciationImpaired(in);
        else if (i % 20 == 1)
            r = engine.CalcDepreciationWithChangesEx(in);
        else
            r = engine.CalcDepreciationPlain(in);
        if (r.zj > 0) total += r.zj;
    }
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
    const int serverCards = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    std::vector<TDepreciationInput> cards;
    cards.reserve(ArithmeticCards);
    for (int i = 0; i < ArithmeticCards; ++i) cards.push_back(MakeCard(i));

    // The account set and the server as on its first run: the link over TLS with the server's
    // certificate.
    testsupport::TempAssetPayrollSet set;
    PrepareBenchServer(set);
    FillBenchCards(set, serverCards);
    multitier::TRemoteDataModuleRegistry registry;
    acctserver::RegisterServerModules(registry);
    multitier::TSocketServer listener(registry);
    acctserver::ConfigureListener(listener);
    listener.SetAddress("127.0.0.1");
    listener.SetPort(0);
    listener.OnLog = [](const std::string&) {};
    listener.Open();
    const auto clientTls = multitier::TTlsContext::Client();
    const auto serverTls = multitier::TTlsContext::Server(acctserver::ServerCertificateFile());

    multitier::TSocketConnection connection;
    connection.SetAddress("127.0.0.1");
    connection.SetPort(listener.Port());
    connection.SetServerName(acctserver::FAQueryProgId);
    connection.SetTls(clientTls);
    connection.OnConfirmCertificate = [](const std::string&, const std::string&) { return true; };
    if (!LogInBenchOperator(connection)) {
        std::cerr << "login refused\n";
        return 1;
    }
    TProviderCardDatabase providers(connection);
    TProviderProcedures procedures(connection);
    TCountingChannels channels(providers, procedures);
    TCardSession session = BenchSession();
    TMonthOptions options;
    options.depreciation = {4, 6, false};
    TMonthContext context{
        TCardContext{channels, session, [](const TCardMessage& m) { std::cerr << m.text << "\n"; }},
        channels, options};

    std::vector<double> alone, run, perCard, floor, arithmeticShare, linkShare;
    double total = 0;
    long requests = 0;
    double bytes = 0;
    bool ok = true;
    for (int round = 0; round < rounds; ++round) {
        const double arithmetic = Arithmetic(cards, total);
        alone.push_back(arithmetic * 1e6 / ArithmeticCards);

        channels.Clear();
        const auto start = Clock::now();
        TDepreciationRun depreciation(context);
        const bool loaded = depreciation.LoadMonthData();
        const TRunOutcome outcome = depreciation.Run({});
        const double spent = Seconds(start);
        ok = ok && loaded && outcome.pass.Ok() && outcome.pass.computed == serverCards;
        run.push_back(spent);
        perCard.push_back(spent * 1e6 / serverCards);
        requests = channels.Requests;
        bytes = channels.BytesOut + channels.BytesBack;

        const TLinkFloor link = MeasureLinkFloor(serverTls, clientTls);
        const double linkSeconds = link.Seconds(requests, bytes);
        const double arithmeticSeconds = arithmetic * serverCards / ArithmeticCards;
        linkShare.push_back(linkSeconds * 1e6 / serverCards);
        arithmeticShare.push_back(arithmeticSeconds * 1e6 / serverCards);
        floor.push_back((linkSeconds + arithmeticSeconds) * 1e6 / serverCards);
        std::printf("round %d: the arithmetic %.3f s for %d cards; the run %.2f s for %d cards\n",
                    round + 1, arithmetic, ArithmeticCards, spent, serverCards);
    }
    std::printf("depreciation per card, %d rounds (median, lowest to highest); total of the "
                "arithmetic %.2f\n",
                rounds, total);
    PrintMedian("the arithmetic alone", alone, "us", " (goal: 100,000 cards under 0.3 s)");
    PrintMedian("the run through the server over TLS", perCard, "us");
    std::printf("  (%d cards, %ld requests, %.1f MB of statements and rows)\n", serverCards,
                requests, bytes / 1e6);
    PrintMedian("floor: the arithmetic and the link", floor, "us");
    PrintMedian("  of which the requests and bytes on the link", linkShare, "us");
    PrintMedian("  of which the arithmetic", arithmeticShare, "us");
    PrintMedian("the run's whole time", run, "s");
    std::printf("the last run's requests by their first words:\n");
    channels.PrintTimes();
    connection.Close();
    listener.Close();
    return ok ? 0 : 1;
}
