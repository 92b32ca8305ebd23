// assetdesk on a 1366×768 screen with three code-table windows open and cascaded, as a user on
// such a screen meets it: every child inside the main window's client area, each keeping its
// size, the main menu whole.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "demo/demomonths.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/multitier/socket.h"
#include "testsupport/childprocess.h"
#include "testsupport/newuser.h"
#include "testsupport/tempfolder.h"

namespace demo {
namespace {

using ::testing::HasSubstr;

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

// The "child:" lines of one "geometry" step, by window caption, and the client area before
// them.
struct Layout {
    Box client;
    std::map<std::string, Box> children;
    std::string menu;  // the menu bar's captions
};

std::vector<Layout> Layouts(const std::string& err) {
    std::vector<Layout> layouts;
    std::istringstream in(err);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, name;
        words >> kind;
        Box box;
        if (kind == "geometry:") {
            layouts.emplace_back();
        } else if (kind == "client:" && !layouts.empty()) {
            words >> layouts.back().client.width >> layouts.back().client.height;
        } else if (kind == "menu:" && !layouts.empty()) {
            std::getline(words >> std::ws, layouts.back().menu);
        } else if (kind == "child:" && !layouts.empty()) {
            std::string caption;
            words >> name >> box.left >> box.top >> box.width >> box.height;
            std::getline(words >> std::ws, caption);
            layouts.back().children[caption] = box;
        }
    }
    return layouts;
}

TEST(ScreenFit, ThreeCodeTablesOnA1366By768ScreenStayInsideAndCascadeKeepsTheirSizes) {
    testsupport::TempFolder folder;
    const std::string demo = folder.Path() + "/demo";
    testsupport::NewUserEnvironment user(folder.Path());
    user.Set("TAVO_SQL_DATA", demo + "/sqlserver");
    user.Set("TAVO_REGISTRY_FILE", demo + "/registry.ini");
    user.Set("TAVO_WINDOWS_DIR", demo + "/windows");
    user.Set("TAVO_DATA_DIR", demo + "/data");
    const std::string port =
        std::to_string(multitier::TSocket::Listen("127.0.0.1", 0).LocalPort());
    const auto made = testsupport::RunProgram(
        {TAVO_BUILD_DIR "/demo/tavodemo", demo, port}, folder.Path());
    ASSERT_EQ(made.status, 0) << made.err;
    testsupport::ChildProcess server({TAVO_BUILD_DIR "/acctserver/acctserver", "--no-window"},
                                     folder.Path());
    ASSERT_TRUE(server.WaitForError("listening on", std::chrono::seconds(20))) << server.Err();

    const std::string screen = folder.Path() + "/screen.json";
    std::ofstream(screen) << R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,
        "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    user.Set("QT_QPA_PLATFORM", "offscreen:configfile=" + screen);
    std::string password;
    std::ifstream(demo + "/operator.txt") >> password;
    const std::string shot = ::testing::TempDir() + "screenfit-cascade.png";
    const std::string script = folder.Path() + "/steps.txt";
    // The books as tavodemo leaves them, before the run command plays their months: the
    // business day is the start month's first.
    std::ofstream(script) << "form FormLogin\n"
                             "  set MaskEditPassword " << password << "\n"
                             "  select DateTimePickerYWRQ "
                          << DemoStartMonth(base::DateToYmd(base::Now())) << "\n"
                             "  click BitBtnOK\n"
                             "idle\n  click Nlbsz\n"
                             "idle\n  click NZJFS\n"
                             "idle\n  click NSYZK\n"
                             "idle\n  geometry\n  click NCascade\n  geometry\n"
                             "  grab " << shot << "\n  quit\n";
    user.Set("TAVO_UI_SCRIPT", script);
    const auto desk = testsupport::RunProgram({TAVO_BUILD_DIR "/assetdesk/assetdesk"},
                                              folder.Path());
    ASSERT_EQ(desk.status, 0) << desk.err;
    std::printf("%s", desk.err.c_str());
    std::printf("cascaded code tables: %s\n", shot.c_str());

    const std::vector<Layout> layouts = Layouts(desk.err);
    ASSERT_EQ(layouts.size(), 2u) << desk.err;
    const Layout& opened = layouts[0];
    const Layout& cascaded = layouts[1];
    EXPECT_EQ(opened.children.size(), 4u) << "the desk and three code tables";
    for (const Layout* layout : {&opened, &cascaded}) {
        for (const auto& [name, box] : layout->children) {
            SCOPED_TRACE(name);
            // The class library reports a child's place in the frame as 0,0; its size is true.
            EXPECT_LE(box.width, layout->client.width);
            EXPECT_LE(box.height, layout->client.height);
        }
    }
    // The active code table's menus join the main window's, which stays whole.
    EXPECT_EQ(cascaded.menu, "功能(&C) 系统(&S) 文件(&F) 执行(&R) 窗口(&W) 帮助(&H)");
    for (const auto& [name, box] : opened.children) {
        SCOPED_TRACE(name);
        ASSERT_EQ(cascaded.children.count(name), 1u);
        EXPECT_EQ(cascaded.children.at(name).width, box.width);
        EXPECT_EQ(cascaded.children.at(name).height, box.height);
    }
    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(image.width(), 1366);
    EXPECT_GE(image.width(), 1300) << "the main window takes the screen";
    EXPECT_LE(image.height(), 768);
    EXPECT_EQ(server.Terminate(), 0);
}

}  // namespace
}  // namespace demo
