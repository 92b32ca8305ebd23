// The application server under many clients at once. Each scenario runs the server in a child
// process of its own, set up as a first run with the default settings (the link over TLS with
// the server's certificate), except that the caps on connections are raised to let every
// client of this one machine in. The clients start together; each connects, logs in to an
// account set (NewLogin and the operator's password check) and runs five queries. Prints, per
// scenario, the login times (median, 90th percentile, slowest), the errors and the server's
// peak memory (VmHWM).
//
// The operator "Li" has a password hash of the least cost the hash allows, so that the figures
// show the server's own work; "Zhang" has the cost that protects real passwords, whose checks
// the server runs a few at a time.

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
#include "acctserver/registration.h"
#include "acctserver/serversettings.h"
#include "platform/base/passwordhash.h"
#include "platform/base/paths.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "platform/sqlserver/server.h"

namespace {

using namespace acctserver;
using Clock = std::chrono::steady_clock;

constexpr const char* SaPassword = "load-sa";

struct Scenario {
    int Clients;
    const char* Operator;
    const char* Password;
};

std::string LightHash(const char* password) {
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 ||
        crypto_pwhash_str_alg(hash, password, std::strlen(password), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw base::Exception("the password cannot be hashed");
    return hash;
}

void Run(sqlserver::Server& server, const std::string& database, const std::string& batch) {
    sqlserver::BatchResult result = server.Login("sa", SaPassword, database)->Execute(batch);
    if (result.Failed()) throw base::Exception("setting up failed: " + sqlserver::IsqlText(result));
}

// The database server, its account set and the settings of a first run, in `folder`.
void SetUpServer(const std::string& folder) {
    auto server = sqlserver::Server::Create(folder + "/sqldata", SaPassword);
    bde::TSession::SetLocalDataFolder(folder + "/sqldata");
    Run(*server, "", "create database TavoSys");
    Run(*server, "TavoSys",
        "create table TavoGL (zth char(12) not null primary key, ztmc char(40), dbname "
        "char(10), ljxt char(20))\n"
        "insert into TavoGL values ('0001', '一号公司', 'zw0001', 'GLFA')");
    Run(*server, "", "create database zw0001");
    Run(*server, "zw0001",
        "create table GL_CZY (ID int not null primary key, name char(10) not null, password "
        "varchar(128) null, type char(1), groupID int, syzt char(1))\n"
        "insert into GL_CZY values (1, 'Li', " +
            bde::QuotedStr(LightHash("li-pass")) +
            ", '1', 0, '0')\n"
            "insert into GL_CZY values (2, 'Zhang', " +
            bde::QuotedStr(base::HashOperatorPassword("zs-pass")) +
            ", '1', 0, '0')\n"
            "create table FA_LB (lbdm char(4) not null primary key, lbmc varchar(20), je money)\n"
            "insert into FA_LB values ('01', '房屋', 100)\n"
            "insert into FA_LB values ('02', '机器', 20.5)");
    SetServerSettings({".", "sa", SaPassword, "", ""});
    WriteServerSetting(SettingMaxConnections, "1000");
    WriteServerSetting(SettingMaxConnectionsPerPeer, "1000");
}

long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The child: serves until its parent closes the stop pipe, then reports its peak memory.
[[noreturn]] void ServeInChild(const std::string& folder, int portPipe, int stopPipe) {
    int status = 0;
    try {
        SetUpServer(folder);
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

// One client's whole visit; the time its login took, or the reason it failed.
std::string Visit(std::uint16_t port, const Scenario& scenario, double& loginSeconds) {
    try {
        const auto start = Clock::now();
        multitier::TSocketConnection connection;
        connection.SetAddress("127.0.0.1");
        connection.SetPort(port);
        connection.SetServerName(FAQueryProgId);
        connection.SetTls(multitier::TTlsContext::Client());
        connection.OnConfirmCertificate = [](const std::string&, const std::string&) {
            return true;
        };
        auto& server = connection.AppServer();
        if (!server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean())
            return "NewLogin failed";
        if (!server.CallMethod("CheckOperator", {scenario.Operator, scenario.Password}).AsBoolean())
            return "the operator's login was refused";
        loginSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        const char* queries[] = {"select * from FA_LB", "select count(*) from FA_LB",
                                 "select lbmc from FA_LB where lbdm = '01'",
                                 "select sum(je) from FA_LB", "select * from GL_CZY where ID = 1"};
        for (const char* sql : queries) server.AS_DataRequest("ProviderSelect", data::Variant(sql));
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

bool RunScenario(const Scenario& scenario) {
    char pattern[] = "/tmp/acctserver_load_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    for (const char* variable : base::paths::AllVariables)
        setenv(variable, (folder + "/" + variable).c_str(), 1);
    setenv(base::paths::RegistryFileVariable, (folder + "/registry.ini").c_str(), 1);

    int portPipe[2], stopPipe[2];
    if (pipe(portPipe) != 0 || pipe(stopPipe) != 0) return false;
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(portPipe[0]);
        close(stopPipe[1]);
        ServeInChild(folder, portPipe[1], stopPipe[0]);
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
                failures[i] = Visit(port, scenario, logins[i]);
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
    std::filesystem::remove_all(folder);

    std::vector<double> times;
    int errors = 0;
    for (int i = 0; i < scenario.Clients; ++i) {
        if (!failures[i].empty()) {
            if (errors++ < 3) std::printf("  client %d: %s\n", i, failures[i].c_str());
        } else {
            times.push_back(logins[i]);
        }
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double share) {
        return times.empty() ? 0.0
                             : times[std::min(times.size() - 1, std::size_t(share * times.size()))];
    };
    std::printf(
        "%4d clients as %-5s  login median %.3f s, 90%% %.3f s, slowest %.3f s;  "
        "errors %d;  server peak memory %.1f MiB\n",
        scenario.Clients, scenario.Operator, at(0.5), at(0.9), times.empty() ? 0.0 : times.back(),
        errors, peak / 1024.0);
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0 && errors == 0;
}

}  // namespace

int main() {
    const Scenario scenarios[] = {
        {100, "Li", "li-pass"},
        {300, "Li", "li-pass"},
        {100, "Zhang", "zs-pass"},
    };
    bool ok = true;
    for (const Scenario& s : scenarios) ok = RunScenario(s) && ok;
    return ok ? 0 : 1;
}
