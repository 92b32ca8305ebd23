// How long the creation of one account set with fixed assets and payroll takes, each part
// apart (the general ledger, the fixed-asset module, the payroll module), beside the machine's
// floor for it: the copy of the finished set's files, which writes the same bytes. Then the
// fixture's copy for one test and its first session. Prints medians of the rounds with the
// lowest and highest; it is a record, not a test.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "setkeeper/accountsets/accountsetcreation.h"
#include "setkeeper/accountsets/fasetcreation.h"
#include "setkeeper/accountsets/paysetcreation.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/tempfolder.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Print(const char* what, std::vector<double> times, const char* goal = "") {
    std::sort(times.begin(), times.end());
    std::printf("  %-34s %8.1f ms  (%.1f to %.1f)%s\n", what, times[times.size() / 2],
                times.front(), times.back(), goal);
}

// Fails the bench with the creation's message.
bool Ok(bool ok, const std::string& message) {
    if (!ok) std::fprintf(stderr, "%s\n", message.c_str());
    return ok;
}

}  // namespace

int main() {
    const int rounds = 5;
    std::vector<double> ledger, assets, payroll, whole, floor;
    for (int i = 0; i < rounds; ++i) {
        testsupport::TempFolder folder;
        const std::string data = folder.Path() + "/sql";
        auto server = sqlserver::Server::Create(data, "bench");
        setkeeper::CreationOptions options = testsupport::SampleCreationOptions();
        options.password = "bench";
        Clock::time_point start = Clock::now();
        setkeeper::CreationResult result = setkeeper::CreateAccountSet(
            *server, testsupport::SampleAccountSet("0001", "基准账套", "基准单位"), options);
        ledger.push_back(MillisecondsSince(start));
        if (!Ok(result.ok, result.message)) return 1;
        auto session = server->Login("sa", "bench", testsupport::TempAccountSet::Database);
        start = Clock::now();
        setkeeper::NewFixedAssetSet fixedAssets;
        fixedAssets.startDate = testsupport::TempAssetPayrollSet::StartDate;
        setkeeper::ModuleCreationResult module =
            setkeeper::CreateFixedAssetSet(*session, fixedAssets);
        assets.push_back(MillisecondsSince(start));
        if (!Ok(module.ok, module.message)) return 1;
        start = Clock::now();
        setkeeper::NewPayrollSet pay;
        pay.setNumber = "0001";
        pay.startDate = testsupport::TempAssetPayrollSet::StartDate;
        pay.today = testsupport::TempAssetPayrollSet::StartDate;
        module = setkeeper::CreatePayrollSet(*session, pay);
        payroll.push_back(MillisecondsSince(start));
        if (!Ok(module.ok, module.message)) return 1;
        whole.push_back(ledger.back() + assets.back() + payroll.back());
        session.reset();
        server.reset();
        start = Clock::now();
        fs::copy(data, folder.Path() + "/copy", fs::copy_options::recursive);
        floor.push_back(MillisecondsSince(start));
    }
    { testsupport::TempAssetPayrollSet warm; }  // the template is made once, before the timing
    std::vector<double> copy, login;
    for (int i = 0; i < rounds * 4; ++i) {
        Clock::time_point start = Clock::now();
        testsupport::TempAssetPayrollSet set;
        copy.push_back(MillisecondsSince(start));
        start = Clock::now();
        set.Session();
        login.push_back(MillisecondsSince(start));
    }
    std::printf(
        "one account set with fixed assets and payroll, %d rounds "
        "(median, lowest to highest)\n",
        rounds);
    Print("general ledger", ledger);
    Print("fixed-asset module", assets);
    Print("payroll module", payroll);
    Print("the whole set", whole, " (goal < 3000 ms)");
    Print("floor: copying the set's files", floor);
    std::printf("the fixture, %d rounds\n", rounds * 4);
    Print("copy for a test", copy, " (goal < 50 ms)");
    // The server checks the sa password's Argon2id hash at every login.
    Print("first session of a test", login);
    return 0;
}
