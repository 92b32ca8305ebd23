// ./run.sh as a newcomer types it: a fresh home folder, nothing of the suite set up.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/multitier/socket.h"
#include "testsupport/childprocess.h"
#include "testsupport/newuser.h"
#include "testsupport/tempfolder.h"

namespace demo {
namespace {

using ::testing::HasSubstr;

std::string PrintedPassword(const std::string& out) {
    std::smatch match;
    static const std::regex password("operator 系统管理员, password ([A-Za-z0-9]+)");
    return std::regex_search(out, match, password) ? match[1].str() : std::string();
}

// The dark pixels of a band of the picture: text written there.
int InkedPixels(const QImage& image, int top, int height, int width) {
    int inked = 0;
    for (int y = top; y < top + height && y < image.height(); ++y)
        for (int x = 0; x < width && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++inked;
    return inked;
}

TEST(RunCommand, AFreshHomeReachesALoggedInAssetDeskAndTheNextRunReusesIt) {
    testsupport::TempFolder folder;
    const std::string home = folder.Path() + "/home";
    std::filesystem::create_directories(home);
    const std::string port =
        std::to_string(multitier::TSocket::Listen("127.0.0.1", 0).LocalPort());
    testsupport::NewUserEnvironment user(home);
    user.Set("BUILD_DIR", TAVO_BUILD_DIR);
    user.Set("RUN_PORT", port);
    const std::string demo = home + "/.local/share/tavo/demo";
    struct Run {
        const char* what;
        std::vector<std::string> told;
    };
    const Run runs[] = {
        {"first", {"run: making the demo books in " + demo, "listens on 127.0.0.1:" + port}},
        {"second", {"run: using the demo books in " + demo, "the demo's server runs already"}},
    };
    // The demo's server ends with the test, whatever happens to it.
    struct StopAtEnd {
        std::string folder;
        ~StopAtEnd() { testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh", "stop"}, folder); }
    } stopAtEnd{folder.Path()};
    std::string firstPassword;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        const std::string shot = ::testing::TempDir() + "runcommand-" + run.what + ".png";
        user.Set("RUN_GRAB", shot);
        const auto outcome =
            testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh"}, folder.Path());
        ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
        for (const std::string& text : run.told) EXPECT_THAT(outcome.out, HasSubstr(text));
        const std::string password = PrintedPassword(outcome.out);
        EXPECT_EQ(password.size(), 12u) << outcome.out;
        if (firstPassword.empty()) firstPassword = password;
        EXPECT_EQ(password, firstPassword) << "the second run opens the same books";

        // The main window of a logged-in operator: its status bar names the set and the
        // operator, where a window without a login leaves it empty.
        const QImage image(QString::fromStdString(shot));
        ASSERT_FALSE(image.isNull()) << shot;
        EXPECT_GE(image.width(), 640);
        EXPECT_GT(InkedPixels(image, image.height() - 20, 20, image.width()), 100);
        std::printf("run.sh picture: %s\n", shot.c_str());
    }
    // The other programs open on the same books, logged in.
    for (const char* program : {"setkeeper", "paydesk"}) {
        SCOPED_TRACE(program);
        const std::string shot = ::testing::TempDir() + "runcommand-" + program + ".png";
        user.Set("RUN_GRAB", shot);
        const auto outcome = testsupport::RunProgram(
            {"/bin/sh", TAVO_SOURCE_DIR "/run.sh", program}, folder.Path());
        EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
        EXPECT_THAT(outcome.out, HasSubstr("the demo's server runs already"));
        EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull()) << shot;
        std::printf("run.sh picture: %s\n", shot.c_str());
    }
    // The passwords are the user's alone to read; the login script is gone.
    for (const char* kept : {"/operator.txt", "/sa.txt"})
        EXPECT_EQ(std::filesystem::status(demo + kept).permissions() &
                      std::filesystem::perms::group_all,
                  std::filesystem::perms::none);
    EXPECT_FALSE(std::filesystem::exists(demo + "/login.script"));

    const auto stop = testsupport::RunProgram({"/bin/sh", TAVO_SOURCE_DIR "/run.sh", "stop"},
                                              folder.Path());
    EXPECT_EQ(stop.status, 0);
    EXPECT_THAT(stop.out, HasSubstr("the demo's server has ended"));
}

}  // namespace
}  // namespace demo
