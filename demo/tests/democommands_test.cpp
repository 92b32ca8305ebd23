// Every command of both clients' menus and of setkeeper's chosen on the demo's books as the
// first ./run.sh leaves them: none of them asks for a setup the demo lacks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/base/formatting.h"
#include "platform/multitier/socket.h"
#include "platform/sqlserver/server.h"
#include "demo/demoset.h"
#include "testsupport/childprocess.h"
#include "testsupport/newuser.h"
#include "testsupport/tempfolder.h"

namespace demo {
namespace {

// The commands of a client's main menu that run an opener, by their names, read from the
// menu's table; the help commands, which start the help viewer, left out.
std::vector<std::string> MenuCommands(const std::string& program) {
    std::ifstream file(std::string(TAVO_SOURCE_DIR) + "/" + program + "/shell/mainmenu.cpp");
    static const std::regex entry(R"re(^\s*\{\d, "(\w+)", "[^"]*", "(\w+)")re");
    std::vector<std::string> names;
    std::string line;
    std::smatch match;
    while (std::getline(file, line))
        if (std::regex_search(line, match, entry) && match[2] != "ShowHelp") names.push_back(match[1]);
    return names;
}

// The commands of a client's main menu below the item of the name, at any depth.
std::vector<std::string> MenuCommandsUnder(const std::string& program, const std::string& parent) {
    std::ifstream file(std::string(TAVO_SOURCE_DIR) + "/" + program + "/shell/mainmenu.cpp");
    static const std::regex entry(R"re(^\s*\{(\d), "(\w+)", "[^"]*", "(\w+)")re");
    static const std::regex group(R"re(^\s*\{(\d), "(\w+)")re");
    std::vector<std::string> names;
    std::string line;
    std::smatch match;
    int under = -1;
    while (std::getline(file, line)) {
        if (!std::regex_search(line, match, group)) continue;
        const int depth = std::stoi(match[1]);
        if (under >= 0 && depth <= under) under = -1;
        if (match[2] == parent) {
            under = depth;
            continue;
        }
        if (under >= 0 && std::regex_search(line, match, entry)) names.push_back(match[2]);
    }
    return names;
}

// The commands a payroll menu table row hides (its Hidden field, after the help context).
std::vector<std::string> HiddenMenuCommands(const std::string& program) {
    std::ifstream file(std::string(TAVO_SOURCE_DIR) + "/" + program + "/shell/mainmenu.cpp");
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    static const std::regex entry(R"re(\{\d, "(\w+)", "[^"]*", "\w+", [^{}]*?, \d+,\s*true)re");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// The messages each command showed, from the run's standard error: the script notes the
// command before choosing it.
std::map<std::string, std::vector<std::string>> MessagesOfCommands(const std::string& err,
                                                                   std::vector<std::string>& reached) {
    std::map<std::string, std::vector<std::string>> messages;
    std::istringstream lines(err);
    std::string line, command;
    while (std::getline(lines, line)) {
        if (line.rfind("note: command ", 0) == 0) {
            command = line.substr(14);
            reached.push_back(command);
        } else if (line.rfind("message: ", 0) == 0) {
            messages[command].push_back(line.substr(9));
        }
    }
    return messages;
}

// A new user's demo: a fresh home folder, the demo's server on a free port, stopped at the end.
class DemoCommands : public ::testing::Test {
protected:
    DemoCommands() : user_(Home()) {
        user_.Set("BUILD_DIR", TAVO_BUILD_DIR);
        user_.Set("RUN_PORT", std::to_string(multitier::TSocket::Listen("127.0.0.1", 0).LocalPort()));
    }
    ~DemoCommands() override { testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh", "stop"}, folder_.Path()); }

    // ./run.sh of the program on a set with the steps after its login, then a picture of its
    // window.
    testsupport::ProgramOutcome Run(const std::string& program, const std::string& steps,
                                    const std::string& set = "0001") {
        const std::string file = folder_.Path() + "/" + program + ".script";
        std::ofstream(file) << steps;
        user_.Set("RUN_SET", set);
        user_.Set("RUN_STEPS", file);
        user_.Set("RUN_GRAB", folder_.Path() + "/" + program + ".png");
        return testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh", program}, folder_.Path());
    }

    std::string Folder() const { return folder_.Path(); }
    // The first figure of a query on a set's database of the demo, once its server has ended.
    double Figure(const std::string& database, const std::string& query) {
        testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh", "stop"}, folder_.Path());
        const std::string demo = folder_.Path() + "/home/.local/share/tavo/demo";
        std::string sa;
        std::ifstream(demo + "/sa.txt") >> sa;
        auto server = sqlserver::Server::Open(demo + "/sqlserver");
        const sqlserver::BatchResult result = server->Login("sa", sa, database)->Execute(query);
        for (const auto& item : result.items)
            if (item.kind == sqlserver::ResultItem::Kind::ResultSet && !item.resultSet.rows.empty()) {
                const sqlserver::Value& v = item.resultSet.rows[0][0];
                if (auto* d = std::get_if<double>(&v)) return *d;
                if (auto* n = std::get_if<std::int64_t>(&v)) return static_cast<double>(*n);
            }
        ADD_FAILURE() << database << ": " << query;
        return 0;
    }

private:
    std::string Home() {
        const std::string home = folder_.Path() + "/home";
        std::filesystem::create_directories(home);
        return home;
    }

    testsupport::TempFolder folder_;
    testsupport::NewUserEnvironment user_;
};

TEST_F(DemoCommands, EveryCommandOfBothClientsOpensWithoutAskingForAMissingSetup) {
    // What the demo answers beside the commands not built yet ("功能尚未提供：…", the README's
    // list, held by the menus' own tests): the state of its books, never a setup.
    const std::map<std::string, std::string> answers = {
        // The forecast reminds that today's month, not depreciated yet, is to be first.
        {"NZJYC", "如果本月没有进行折旧计算，请先进行本月折旧计算。"},
        // No card of the demo has been depreciated to its end.
        {"N25", "本期间,没有已计提完的固定资产"},
        // No card of the demo changed its original value, and its cards were all entered before
        // the month shown.
        {"N33", "选择期间内没有数据。"},
        {"N41", "本期间没有增加原始卡片"},
        {"N42", "本期间没有新增资产"},
    };
    // What the menus do not offer on the demo's books, which a user cannot choose: the card
    // periods' rebuild (an Oracle server's), the undo of a close (behind the about box's hidden
    // door), the original data list (never shown), the group company's menu (a group set's);
    // and the payroll's commands its menu table hides.
    std::set<std::string> notOffered = {"N29", "N20", "NYSDataYLB"};
    for (const char* program : {"assetdesk", "paydesk"})
        for (const std::string& name : MenuCommandsUnder(program, "NJTGS")) notOffered.insert(name);
    for (const std::string& name : HiddenMenuCommands("paydesk")) notOffered.insert(name);
    for (const char* program : {"assetdesk", "paydesk"}) {
        SCOPED_TRACE(program);
        std::vector<std::string> commands = MenuCommands(program);
        std::erase_if(commands, [&](const std::string& name) { return notOffered.count(name) > 0; });
        ASSERT_THAT(commands, ::testing::Contains(program == std::string("paydesk") ? "NYHDF" : "NZDYZB"));
        std::string steps;
        for (const std::string& name : commands) steps += "idle\n  note command " + name + "\n  click " + name + "\n";
        const auto run = Run(program, steps);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        std::vector<std::string> reached;
        for (const auto& [command, shown] : MessagesOfCommands(run.err, reached))
            for (const std::string& message : shown) {
                if (message.rfind("功能尚未提供：", 0) == 0) continue;
                const auto answer = answers.find(command);
                EXPECT_TRUE(answer != answers.end() && answer->second == message) << command << ": " << message;
            }
        EXPECT_EQ(reached, commands) << "every command chosen, in the menu's order";
    }
}

// The commands of a client's group menu "集团公司" that run an opener, by their names, read from
// the menu's table.
std::vector<std::string> GroupMenuCommands(const std::string& program) {
    std::ifstream file(std::string(TAVO_SOURCE_DIR) + "/" + program + "/shell/mainmenu.cpp");
    static const std::regex entry(R"re(^\s*\{(\d), "(\w+)", "[^"]*"(, "(\w+)")?)re");
    std::vector<std::string> names;
    std::string line;
    std::smatch match;
    bool inGroup = false;
    while (std::getline(file, line)) {
        if (!std::regex_search(line, match, entry)) continue;
        if (match[1] == "1") inGroup = match[2] == "NJTGS";
        else if (inGroup && match[4].matched) names.push_back(match[2]);
    }
    return names;
}

// How a report of a group menu is filled: its conditions confirmed (and what is chosen in them
// first), or, for a window that opens on its own conditions, its refresh.
struct TGroupReport {
    const char* command;
    const char* dialog;  // none: the window fills on its refresh
    const char* window;
    const char* chosen = "";
};

// The group's reports of every client, on the group's books of the companies' months taken in:
// each shows the companies' figures (the changes of the year from its first month, when the
// second company bought an asset), and the summaries by company hold each company's sums of
// its own set and the group's total.
TEST_F(DemoCommands, TheGroupMenusOfBothClientsShowTheCompaniesFigures) {
    const TGroupReport reports[] = {
        {"N39", "FormGSTj", "FormJTGSHZYLB"},
        {"Njtlbtj", "FormJtgsLBhzTjbTj", "FormJtgsLBhzTjb"},
        {"Njtzjtj", "FormJtgsZjfsHzTjbTj", "FormJtgsZjfsHzTjb", "  set SpinEditStartMonth 1\n"},
        {"Njtflzj", "FormGSTj", "FormGshzGdzcFlzjYlb"},
        {"Njtsyyl", "FormGSTj", "FormGshzGdzcSyzkYlb"},
        {"Njtsytj", "FormJtgsSyzkHzTjbTj", "FormJtgsSyzkHzTjb"},
        {"N22", nullptr, "FormJTGDZCMXYLB", "  set ComboEditBm 0\n"},
        {"N46", nullptr, "FormJTGSYZMXYLB"},
        {"N51", nullptr, "FormJTGSZJMX_Y"},
        {"N53", nullptr, "FormJTLBTJB_Y"},
        {"N47", nullptr, "FormJTGSLBZJ_Y"},
        {"NJTGZXMHZ", "FormFfndCSTj", "集团公司工资项目汇总表"},
        {"NJTGZFFHZ", "FormJTGSgzFfHzbTJ", "集团公司工资发放汇总表", "  set ComboBoxXMmc 实发合计\n"},
    };
    // The summary by company of each client, printed: its figures are read back.
    const std::map<std::string, std::string> printed = {{"N39", "assetdesk"}, {"NJTGZXMHZ", "paydesk"}};
    std::map<std::string, std::string> printouts;
    for (const char* program : {"assetdesk", "paydesk"}) {
        SCOPED_TRACE(program);
        const std::vector<std::string> commands = GroupMenuCommands(program);
        ASSERT_THAT(commands, ::testing::Contains("Nsdgs"));
        std::string steps;
        for (const std::string& name : commands) {
            steps += "idle\n  note command " + name + "\n";
            const TGroupReport* report = nullptr;
            for (const TGroupReport& r : reports)
                if (name == r.command) report = &r;
            if (!report) {
                steps += "  click " + name + "\n";
                continue;
            }
            steps += "  click " + name + "\n";
            if (report->dialog)
                steps += "form " + std::string(report->dialog) + "\n" + report->chosen + "  click BitBtnOk\n";
            steps += "window " + std::string(report->window) + "\n";
            if (!report->dialog) steps += std::string(report->chosen) + "  click SpeedItemRefresh\n";
            if (printed.count(name)) {
                printouts[name] = Folder() + "/" + name + ".pdf";
                steps += "  file " + printouts[name] + "\n  click SpeedItemPrint\n";
            }
        }
        const auto run = Run(program, steps, DemoGroupSet);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // No report says it has no data, nor asks for anything.
        std::vector<std::string> reached;
        EXPECT_THAT(MessagesOfCommands(run.err, reached), ::testing::IsEmpty());
        EXPECT_EQ(reached, commands) << "every command chosen, in the menu's order";
        EXPECT_THAT(run.err, ::testing::Not(::testing::HasSubstr("script:")));
    }

    // Each company's sums from its own set, and the group's: the cards' values, and the wages of
    // the current pay run.
    const std::pair<std::string, std::string> sums[] = {
        {"N39", "select sum(yz) from FA_KP"},
        {"NJTGZXMHZ", "select sum(jbgz) from GZ_Gz where ffcs = (select max(ffcs) from GZ_Gz)"},
    };
    for (const auto& [command, query] : sums) {
        SCOPED_TRACE(command);
        const auto text = testsupport::RunProgram({"/usr/bin/env", "pdftotext", "-layout", printouts[command], "-"},
                                                  Folder());
        ASSERT_EQ(text.status, 0) << text.err;
        double total = 0;
        for (const TDemoCompanySet& company : DemoCompanySets) {
            const double sum = Figure(std::string("zw") + company.number, query);
            EXPECT_GT(sum, 0);
            total += sum;
            const std::regex row(std::string(company.groupName) + R"(\s+)" +
                                 base::FormatFloat("#,##0.00", sum));
            EXPECT_TRUE(std::regex_search(text.out, row)) << company.groupName << "\n" << text.out;
        }
        EXPECT_THAT(text.out, ::testing::HasSubstr(base::FormatFloat("#,##0.00", total)));
    }
}

// The commands of setkeeper's menu of new module sets, by their names, read from its main
// window; the separators left out.
std::vector<std::string> ModuleSetCommands() {
    std::ifstream file(std::string(TAVO_SOURCE_DIR) + "/setkeeper/formmain.cpp");
    static const std::regex entry(R"re(\bitem\("(\w+)", "([^"]*)")re");
    std::vector<std::string> names;
    std::string line;
    std::smatch match;
    while (std::getline(file, line))
        if (std::regex_search(line, match, entry) && match[2] != "-") names.push_back(match[1]);
    return names;
}

TEST_F(DemoCommands, EveryCommandOfSetkeeperOpensItsWizardOrSaysWhyNot) {
    // A module the demo's set holds asks before it is made again (the walk answers no); the
    // two cost modules run the scripts their own products install beside the program.
    const std::string again = "账套已存在,继续操作会删除原有数据并不可恢复,继续吗?";
    const std::map<std::string, std::string> answers = {
        {"NNewGDZC", "固定资产" + again},
        {"NNewGDZC3", "固定资产" + again},
        {"NNewGZ", "工资" + again},
        {"N2", "建立成本帐套的脚本不存在。"},
        {"NPCM", "建立项目成本帐套的脚本不存在。"},
    };
    const std::vector<std::string> commands = ModuleSetCommands();
    ASSERT_THAT(commands, ::testing::Contains("NNewZW"));
    std::string steps = "idle\n  select ListViewZtxx *0001\n  click BitBtnSelect\n";
    for (const std::string& name : commands)
        steps += "idle\n  note command " + name + "\n  answer no\n  click " + name + "\n";
    const auto run = Run("setkeeper", steps);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Each command's wizard opened (and, unanswered, was closed), or its answer was shown.
    std::map<std::string, std::vector<std::string>> shown;
    std::istringstream lines(run.err);
    std::string line, command;
    std::vector<std::string> reached;
    while (std::getline(lines, line)) {
        if (line.rfind("note: command ", 0) == 0) reached.push_back(command = line.substr(14));
        else if (!command.empty() && (line.rfind("message: ", 0) == 0 || line.rfind("modal: ", 0) == 0))
            shown[command].push_back(line);
    }
    EXPECT_EQ(reached, commands) << "every command chosen, in the menu's order";
    for (const std::string& name : commands) {
        SCOPED_TRACE(name);
        const auto answer = answers.find(name);
        if (answer != answers.end())
            EXPECT_THAT(shown[name], ::testing::ElementsAre("message: " + answer->second));
        else
            EXPECT_THAT(shown[name], ::testing::ElementsAre(::testing::StartsWith("modal: Form")));
    }
}

}  // namespace
}  // namespace demo
