// Every command of both clients' menus chosen on the demo's books as the first ./run.sh leaves
// them: none of them asks for a setup the demo lacks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/multitier/socket.h"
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

TEST(DemoCommands, EveryCommandOfBothClientsOpensWithoutAskingForAMissingSetup) {
    testsupport::TempFolder folder;
    const std::string home = folder.Path() + "/home";
    std::filesystem::create_directories(home);
    testsupport::NewUserEnvironment user(home);
    user.Set("BUILD_DIR", TAVO_BUILD_DIR);
    user.Set("RUN_PORT", std::to_string(multitier::TSocket::Listen("127.0.0.1", 0).LocalPort()));
    struct StopAtEnd {
        std::string folder;
        ~StopAtEnd() { testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh", "stop"}, folder); }
    } stopAtEnd{folder.Path()};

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
    for (const char* program : {"assetdesk", "paydesk"}) {
        SCOPED_TRACE(program);
        const std::vector<std::string> commands = MenuCommands(program);
        ASSERT_THAT(commands, ::testing::Contains(program == std::string("paydesk") ? "NYHDF" : "NZDYZB"));
        const std::string steps = folder.Path() + "/" + program + ".script";
        {
            std::ofstream script(steps);
            for (const std::string& name : commands)
                script << "idle\n  note command " << name << "\n  click " << name << "\n";
        }
        user.Set("RUN_STEPS", steps);
        user.Set("RUN_GRAB", folder.Path() + "/" + program + ".png");
        const auto run = testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh", program}, folder.Path());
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

}  // namespace
}  // namespace demo
