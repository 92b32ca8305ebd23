// The application server under many clients at once, each logging in as the client does. Each
// scenario runs the server in a child process of its own over a copy of an account set with
// fixed assets and payroll made by the creation code, set up as a first run with the default
// settings (the link over TLS with the server's certificate). A scenario of the defaults has
// every client at one station (127.0.0.1), as all are when the server listens on loopback; one
// of raised caps (1000 connections, per peer and not logged in) beside it has every client
// stand for a station of its own (a loopback address of its own), as many users at their desks
// are. The clients start
// together; each connects, lists the account sets (NewLogin on the system database,
// getdatainfo, GetAccountSets), opens its set (NewLogin, GetOperatorNames), checks the
// operator's password once (the session takes that connection over) and reads the
// fixed-asset books' business date: that is its login. Then it runs five queries. Prints, per
// scenario, the login times (median, 90th percentile, slowest), the errors and the server's
// peak memory (VmHWM); beside each scenario of the real hash, the machine's floor at that
// moment: the time one check of that hash takes alone and the time the server's slots of checks
// take when they run at once, and the least time the checks of all the clients can take in
// those slots, which bounds what the server can do.
//
// The operator "Li" has a password hash of the least cost the hash allows, so that the figures
// show the server's own work; "Zhang" has the cost that protects real passwords, whose checks
// the server runs as many at a time as it has check slots (LoginCheckSlots). Runs every
// scenario `rounds` times (the first argument, 1 unless given; the second, when given and not 0,
// sets LoginCheckSlots; the third, when given, is the one operator whose scenarios run) and
// prints the median of each figure with its spread.

#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "acctserver/faquery.h"
#include "acctserver/listenersetup.h"
#include "acctserver/loginguard.h"
#include "acctserver/registration.h"
#include "acctserver/serversettings.h"
#include "platform/base/passwordhash.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "platform/sqlserver/server.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace {

using namespace acctserver;
using Clock = std::chrono::steady_clock;

struct Scenario {
    int Clients;
    const char* Operator;
    const char* Password;
    bool RealHash;
    bool RaisedCaps;  // and a station for each client; the defaults at one station otherwise
};

std::string LightHash(const char* password) {
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 ||
        crypto_pwhash_str_alg(hash, password, std::strlen(password), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw base::Exception("the password cannot be hashed");
    return hash;
}

int loginCheckSlots = 0;  // the server's default unless given

// The two operators of the load in the set's operator table, and the settings of a first run,
// with the caps raised or not.
void SetUpServer(testsupport::TempAssetPayrollSet& set, bool raisedCaps) {
    const sqlserver::BatchResult result = set.Session()->Execute(
        "insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) values "
        "(21, 'Li', '', " +
        bde::QuotedStr(LightHash("li-pass")) +
        ", '1', 0, '0', ' ')\n"
        "insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) values "
        "(22, 'Zhang', '', " +
        bde::QuotedStr(base::HashOperatorPassword("zs-pass")) + ", '1', 0, '0', ' ')");
    if (result.Failed()) throw base::Exception("setting up failed: " + sqlserver::IsqlText(result));
    bde::TSession::SetLocalDataFolder(set.DataFolder());
    SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
    if (raisedCaps) {
        WriteServerSetting(SettingMaxConnections, "1000");
        WriteServerSetting(SettingMaxConnectionsPerPeer, "1000");
        WriteServerSetting(SettingMaxAwaitingLogin, "1000");
    }
    if (loginCheckSlots)
        WriteServerSetting(SettingLoginCheckSlots, std::to_string(loginCheckSlots));
}

long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The child: serves until its parent closes the stop pipe, then reports its peak memory.
[[noreturn]] void ServeInChild(int portPipe, int stopPipe) {
    int status = 0;
    try {
        multitier::TRemoteDataModuleRegistry registry;
        RegisterServerModules(registry);
        multitier::TSocketServer listener(registry);
        ConfigureListener(listener);
        listener.SetPort(0);
        listener.OnLog = [](const std::string&) {};
        listener.Open();
        std::uint16_t port = listener.Port();
        if (write(portPipe, &port, sizeof port) != sizeof port) status = 2;
        char byte;
        while (read(stopPipe, &byte, 1) > 0) {
        }
        listener.Close();
        long peak = PeakKilobytes();
        if (write(portPipe, &peak, sizeof peak) != sizeof peak) status = 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "server: %s\n", e.what());
        status = 1;
    }
    _exit(status);
}

// The loopback address of the client's own station.
std::string StationAddress(int client) {
    return "127.1." + std::to_string(client / 250) + "." + std::to_string(1 + client % 250);
}

// One client's whole visit; the time its login took, or the reason it failed.
std::string Visit(std::uint16_t port, const Scenario& scenario, int client, double& loginSeconds) {
    try {
        const auto start = Clock::now();
        multitier::TSocketConnection connection;
        connection.SetAddress("127.0.0.1");
        if (scenario.RaisedCaps) connection.SetLocalAddress(StationAddress(client));
        connection.SetPort(port);
        connection.SetServerName(FAQueryProgId);
        connection.SetTls(multitier::TTlsContext::Client());
        connection.OnConfirmCertificate = [](const std::string&, const std::string&) {
            return true;
        };
        auto& server = connection.AppServer();
        if (!server.CallMethod("NewLogin", {"", "TavoSys", "", ""}).AsBoolean())
            return "NewLogin on the system database failed";
        std::vector<data::Variant> info{data::Variant(), data::Variant(), data::Variant()};
        if (!server.CallMethod("getdatainfo", info).AsBoolean()) return "getdatainfo failed";
        if (data::VariantToPacket(server.CallMethod("GetAccountSets")).Rows.empty())
            return "no account set listed";
        if (!server.CallMethod("NewLogin", {info[0], "zw0001", "", ""}).AsBoolean())
            return "NewLogin failed";
        if (data::VariantToPacket(server.CallMethod("GetOperatorNames")).Rows.empty())
            return "no operator listed";
        if (!server.CallMethod("CheckOperator", {scenario.Operator, scenario.Password}).AsBoolean())
            return "the operator's login was refused";
        server.AS_DataRequest("ProviderSelect",
                              data::Variant("select * from FA_RQ where gsdm=' '"));
        loginSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        const char* queries[] = {"select * from FA_Gdlb", "select count(*) from FA_Kp",
                                 "select * from FA_Syzk", "select * from GL_Czy where ID = 21",
                                 "select * from GL_Kmxx"};
        for (const char* sql : queries) server.AS_DataRequest("ProviderSelect", data::Variant(sql));
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

// One run of a scenario's figures.
struct Figures {
    double Median = 0, Ninetieth = 0, Slowest = 0, PeakMiB = 0;
    int Errors = 0;
    bool Ok = false;
};

Figures RunScenario(const Scenario& scenario) {
    Figures figures;
    testsupport::TempAssetPayrollSet set;
    SetUpServer(set, scenario.RaisedCaps);
    int portPipe[2], stopPipe[2];
    if (pipe(portPipe) != 0 || pipe(stopPipe) != 0) return figures;
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) return figures;
    if (child == 0) {
        close(portPipe[0]);
        close(stopPipe[1]);
        ServeInChild(portPipe[1], stopPipe[0]);
    }
    close(portPipe[1]);
    close(stopPipe[0]);
    std::uint16_t port = 0;
    bool ok = read(portPipe[0], &port, sizeof port) == sizeof port;

    std::vector<double> logins(scenario.Clients, -1);
    std::vector<std::string> failures(scenario.Clients);
    if (ok) {
        std::atomic<bool> go = false;
        std::vector<std::thread> clients;
        for (int i = 0; i < scenario.Clients; ++i)
            clients.emplace_back([&, i] {
                while (!go) std::this_thread::yield();
                failures[i] = Visit(port, scenario, i, logins[i]);
            });
        go = true;
        for (auto& t : clients) t.join();
    }
    close(stopPipe[1]);
    long peak = -1;
    ok = read(portPipe[0], &peak, sizeof peak) == sizeof peak && ok;
    close(portPipe[0]);
    int status = -1;
    waitpid(child, &status, 0);

    std::vector<double> times;
    for (int i = 0; i < scenario.Clients; ++i) {
        if (!failures[i].empty()) {
            if (figures.Errors++ < 3) std::printf("  client %d: %s\n", i, failures[i].c_str());
        } else {
            times.push_back(logins[i]);
        }
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double share) {
        return times.empty() ? 0.0
                             : times[std::min(times.size() - 1, std::size_t(share * times.size()))];
    };
    figures.Median = at(0.5);
    figures.Ninetieth = at(0.9);
    figures.Slowest = times.empty() ? 0.0 : times.back();
    figures.PeakMiB = peak / 1024.0;
    figures.Ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0 && figures.Errors == 0;
    return figures;
}

// The time a check of the real hash takes alone (the best of three), and the time `slots`
// checks take when they run at once, as the server runs them in a burst: each slot checks
// four times in a row, mostly in the memory of its last check, now.
struct HashTimes {
    double Alone = 1e9, AtOnce = 0;
};

HashTimes HashCheckSeconds(int slots) {
    const std::string hash = base::HashOperatorPassword("zs-pass");
    auto seconds = [](Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    };
    HashTimes times;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        base::VerifyOperatorPassword("zs-pass", hash);
        times.Alone = std::min(times.Alone, seconds(start));
    }
    constexpr int InARow = 4;
    std::atomic<bool> go = false;
    std::vector<std::thread> checks;
    for (int slot = 0; slot < slots; ++slot)
        checks.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < InARow; ++i) base::VerifyOperatorPassword("zs-pass", hash);
        });
    const auto start = Clock::now();
    go = true;
    for (auto& t : checks) t.join();
    times.AtOnce = seconds(start) / InARow;
    return times;
}

std::string Spread(std::vector<double> values, const char* format) {
    std::sort(values.begin(), values.end());
    char text[128];
    if (values.size() == 1) {
        std::snprintf(text, sizeof text, format, values[0]);
        return text;
    }
    char low[32], mid[32], high[32];
    std::snprintf(low, sizeof low, format, values.front());
    std::snprintf(mid, sizeof mid, format, values[values.size() / 2]);
    std::snprintf(high, sizeof high, format, values.back());
    std::snprintf(text, sizeof text, "%s (%s-%s)", mid, low, high);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // The server's heaps as the server sets them up; the children inherit them, and the
    // clients, which stand for stations of their own but share one process here, are spared
    // the queue on its page table that separate stations would not know.
    PrepareHeapForManyConnections();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const Scenario scenarios[] = {
        {100, "Li", "li-pass", false, false},    {100, "Li", "li-pass", false, true},
        {300, "Li", "li-pass", false, true},     {100, "Zhang", "zs-pass", true, false},
        {100, "Zhang", "zs-pass", true, true},   {300, "Zhang", "zs-pass", true, true},
    };
    // The second argument, when given and not 0, is the server's LoginCheckSlots; the third
    // runs the scenarios of that operator only.
    if (argc > 2) loginCheckSlots = std::max(0, std::atoi(argv[2]));
    const std::string only = argc > 3 ? argv[3] : "";
    const int slots = loginCheckSlots ? loginCheckSlots : TLoginGuardSettings{}.Slots;
    bool ok = true;
    std::printf("%d rounds; medians (lowest-highest); %u processors, %d check slots\n", rounds,
                std::thread::hardware_concurrency(), slots);
    for (const Scenario& s : scenarios) {
        if (!only.empty() && only != s.Operator) continue;
        std::vector<double> median, ninetieth, slowest, peak, alone, atOnce;
        int errors = 0;
        for (int round = 0; round < rounds; ++round) {
            if (s.RealHash) {
                const HashTimes times = HashCheckSeconds(slots);
                alone.push_back(times.Alone * 1000);
                atOnce.push_back(times.AtOnce);
            }
            const Figures f = RunScenario(s);
            median.push_back(f.Median);
            ninetieth.push_back(f.Ninetieth);
            slowest.push_back(f.Slowest);
            peak.push_back(f.PeakMiB);
            errors += f.Errors;
            ok = f.Ok && ok;
        }
        std::printf(
            "%4d clients as %-5s %-9s  login median %s s, 90%% %s s, slowest %s s;  errors %d;"
            "  server peak %s MiB\n",
            s.Clients, s.Operator, s.RaisedCaps ? "raised" : "defaults",
            Spread(median, "%.3f").c_str(),
            Spread(ninetieth, "%.3f").c_str(), Spread(slowest, "%.3f").c_str(), errors,
            Spread(peak, "%.0f").c_str());
        if (s.RealHash) {
            // The checks alone bound the logins: the last of them ends no sooner than the
            // checks' rounds through the slots, their median no sooner than half of that.
            std::vector<double> floor, half;
            for (double round : atOnce) floor.push_back(round * s.Clients / slots);
            for (double f : floor) half.push_back(f / 2);
            std::printf(
                "      one check alone %s ms; %d at once %s s each; %d checks in %d slots take "
                "at least %s s, their median at least %s s\n",
                Spread(alone, "%.0f").c_str(), slots, Spread(atOnce, "%.3f").c_str(), s.Clients,
                slots, Spread(floor, "%.2f").c_str(), Spread(half, "%.2f").c_str());
        }
    }
    return ok ? 0 : 1;
}
