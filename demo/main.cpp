// tavodemo FOLDER [PORT]: makes the demo's books in FOLDER/sqlserver and points the programs at them
// (see demoset.h and demoplace.h); the run command calls it once, with the per-user places
// pointed into FOLDER. Keeps the operator's and sa's passwords in FOLDER/operator.txt and
// FOLDER/sa.txt (readable by the user alone) and prints the operator's. The scripts of the
// demo's months (demomonths.h) go to FOLDER/months, numbered in the order they are played; the
// sets, as the logins list them, to FOLDER/sets.txt.

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "acctserver/serversettings.h"
#include "demo/demomonths.h"
#include "demo/demoplace.h"
#include "demo/demoset.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"

int main(int argc, char** argv) {
    const std::optional<std::uint16_t> port =
        argc == 3 ? acctserver::ParsePort(argv[2]) : std::optional<std::uint16_t>(demo::DemoPort);
    if (argc < 2 || argc > 3 || std::string(argv[1]).empty() || argv[1][0] == '-' || !port) {
        std::cerr << "usage: tavodemo FOLDER [PORT]\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::absolute(argv[1]);
    const fs::path data = folder / "sqlserver";
    std::error_code error;
    if (fs::exists(data / "master.db", error)) {
        std::cerr << "tavodemo: " << data.string() << " holds a server already\n";
        return 1;
    }
    try {
        fs::create_directories(folder);
        const demo::TDemoLogins logins{demo::RandomPassword(), demo::RandomPassword(),
                                       demo::RandomPassword()};
        const std::string presets = fs::read_symlink("/proc/self/exe").parent_path().string();
        const std::string today = base::DateToYmd(base::Now());
        demo::MakeDemoSet(data, presets, today, logins);
        demo::ConfigureDemoPrograms(logins, *port);
        // The months the run command plays through the programs once the server is up; the
        // scripts hold the operator's password, for the user alone to read.
        const fs::path months = folder / "months";
        fs::create_directories(months);
        chmod(months.c_str(), S_IRWXU);
        int number = 0;
        for (const demo::TDemoMonthScript& script : demo::DemoMonthScripts(today, logins.OperatorPassword)) {
            char name[64];
            std::snprintf(name, sizeof name, "%02d-%s.script", ++number, script.program.c_str());
            std::ofstream(months / name, std::ios::trunc) << script.steps;
        }
        // The sets as the logins list them, for the run command to choose one.
        std::ofstream sets(folder / "sets.txt", std::ios::trunc);
        for (const demo::TDemoCompanySet& set : demo::DemoCompanySets)
            sets << demo::DemoSetEntry(set.number, set.name) << "\n";
        sets << demo::DemoSetEntry(demo::DemoGroupSet, demo::DemoGroupName) << "\n";
        sets.close();
        // The demo's passwords are kept for the run command, for the user alone to read.
        for (const auto& [name, password] :
             {std::pair{"operator.txt", logins.OperatorPassword}, {"sa.txt", logins.SaPassword}}) {
            const fs::path kept = folder / name;
            std::ofstream(kept, std::ios::trunc).close();
            chmod(kept.c_str(), S_IRUSR | S_IWUSR);
            std::ofstream(kept, std::ios::trunc) << password << "\n";
        }
        std::cout << "account set " << demo::DemoSetNumber << " 演示账套, operator "
                  << demo::DemoOperator << ", password " << logins.OperatorPassword << "\n";
    } catch (const std::exception& e) {
        std::cerr << "tavodemo: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
