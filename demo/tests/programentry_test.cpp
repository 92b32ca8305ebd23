// How each program of the suite starts for a newcomer who types its name: a fresh home folder,
// no TAVO_* variable, with or without a display.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/childprocess.h"
#include "testsupport/newuser.h"
#include "testsupport/tempfolder.h"

namespace demo {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr int AbortStatus = 128 + 6;

// "" stands for no display at all: neither the offscreen one nor an X server.
void ChooseDisplay(testsupport::NewUserEnvironment& user, const std::string& display) {
    user.Set("QT_QPA_PLATFORM", display);
    if (display.empty()) user.Set("DISPLAY", "");
}

TEST(ProgramEntry, HelpPrintsTheUsageAndEndsWithZeroWithOrWithoutADisplay) {
    struct Case {
        std::vector<std::string> command;
        std::vector<std::string> usage;
    };
    const Case cases[] = {
        {{TAVO_BUILD_DIR "/assetdesk/assetdesk", "--help"}, {"usage: assetdesk", "--help"}},
        {{TAVO_BUILD_DIR "/paydesk/paydesk", "--help"},
         {"usage: paydesk", "-Inumber", "-Nname", "-Uoperator", "-Dyyyymmdd", "standard input"}},
        {{TAVO_BUILD_DIR "/setkeeper/setkeeper", "--help"},
         {"usage: setkeeper", "TAVO_SQL_DATA", "isql --init"}},
        {{"/bin/sh", TAVO_SOURCE_DIR "/run.sh", "--help"},
         {"usage: ./run.sh", "stop", "RUN_PORT", "RUN_STEPS", "RUN_GRAB"}},
    };
    for (const char* display : {"", "offscreen"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command[0] + " on the display '" + display + "'");
            testsupport::TempFolder folder;
            const std::string home = folder.Path() + "/home";
            std::filesystem::create_directories(home);
            testsupport::NewUserEnvironment user(home);
            ChooseDisplay(user, display);
            const auto outcome = testsupport::RunProgram(c.command, folder.Path());
            EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
            for (const std::string& text : c.usage) EXPECT_THAT(outcome.out, HasSubstr(text));
            // The usage alone: nothing of the suite was made in the home folder.
            EXPECT_TRUE(std::filesystem::is_empty(home));
        }
    }
}

TEST(ProgramEntry, AProgramStartedOffscreenWithoutStepsNamesTheWindowNobodyAnswersAndEnds) {
    struct Case {
        const char* program;
        const char* window;  // what the program shows first on a fresh home folder
    };
    const Case cases[] = {
        {"assetdesk", "请点击右上角按钮设置中间层位置"},
        {"paydesk", "请点击右上角按钮设置中间层位置"},
        {"setkeeper", "登录数据库服务器"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        testsupport::TempFolder folder;
        const std::string home = folder.Path() + "/home";
        std::filesystem::create_directories(home);
        testsupport::NewUserEnvironment user(home);
        ChooseDisplay(user, "offscreen");
        const std::string program = std::string(TAVO_BUILD_DIR "/") + c.program + "/" + c.program;
        const auto outcome = testsupport::RunProgram({program}, folder.Path());
        EXPECT_NE(outcome.status, AbortStatus) << outcome.err;
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        EXPECT_THAT(outcome.err, HasSubstr(std::string(c.program) + ": No user can answer"));
        EXPECT_THAT(outcome.err, HasSubstr(c.window));
        EXPECT_THAT(outcome.err, HasSubstr("TAVO_UI_SCRIPT"));
        EXPECT_THAT(outcome.err, Not(HasSubstr("terminate called")));
    }
}

}  // namespace
}  // namespace demo
