// A new user's first hour, walked through the programs of this build as child processes on
// the offscreen display: a fresh home folder, no TAVO_* variable, every window answered by a
// script of the steps the README gives, every message read from what the program shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "testsupport/programs/newuserprograms.h"

namespace demo {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* SaPassword = "first-sa-pw";
constexpr const char* AdminPassword = "admin-pw";

class FirstUse : public ::testing::Test {
protected:
    testsupport::ProgramOutcome Run(const std::string& program, const std::string& script,
                                    std::vector<std::string> args = {}) {
        return programs_.Run(program, script, std::move(args));
    }
    std::string LoginScript() const {
        return "form FormLogin\n"
               "  set EditPassword " + std::string(SaPassword) + "\n"
               "  click BitBtnOK\n";
    }

    testsupport::NewUserPrograms programs_{TAVO_BUILD_DIR};
    const std::string& home_ = programs_.Home();
    const std::string Isql = programs_.Isql();
    const std::string Setkeeper = programs_.Setkeeper();
    const std::string Server = programs_.Server();
    const std::string AssetDesk = programs_.AssetDesk();
};


TEST_F(FirstUse, FromAnEmptyHomeToTheFixedAssetMainWindow) {
    const std::string data = programs_.DataFolder();
    const auto init =
        testsupport::RunProgram({Isql, "-S", data, "--init", "--password", SaPassword},
                                programs_.Folder());
    ASSERT_EQ(init.status, 0) << init.err;

    // setkeeper finds the folder where isql made it, creates the system database, and its
    // wizard makes a set with the preset accounts, then fixed assets and payroll on it.
    const auto keeper = Run(Setkeeper, LoginScript() + testsupport::NewSetSteps("第一套账", AdminPassword) + "idle\n  quit\n");
    ASSERT_EQ(keeper.status, 0) << keeper.err;
    EXPECT_THAT(keeper.err, HasSubstr("message: 当前指定的数据库服务器将自动进行系统初始配置。"));
    EXPECT_THAT(keeper.err, HasSubstr("message: 固定资产账套建立完成。"));
    EXPECT_THAT(keeper.err, HasSubstr("message: 工资账套建立完成。"));
    EXPECT_THAT(keeper.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(keeper.err, Not(HasSubstr("找不到文件")));
    const auto accounts = programs_.Sql("sa", SaPassword, "zw0001", "select count(*) from GL_Kmxx");
    EXPECT_THAT(accounts.out, Not(HasSubstr(" 0\n"))) << "the preset accounts were loaded";

    // The server's first start asks for its settings; OK puts them to work at once.
    programs_.ChooseServerPort(2);
    auto server = programs_.Start(Server, "form FormSetup\n"
                                          "  set EditUserName sa\n"
                                          "  set EditPassword " + std::string(SaPassword) + "\n"
                                          "  click BitBtnOk\n"
                                          "  note configured\n");
    ASSERT_TRUE(server->WaitForError("note: configured", std::chrono::seconds(20))) << server->Err();
    EXPECT_THAT(server->Err(), HasSubstr("message: 请首先对中间层服务程序进行配置。"));
    EXPECT_THAT(server->Err(), HasSubstr("listening on " + programs_.Place()));

    // The client is pointed at the server with the location dialog, tests the link, trusts
    // the server's certificate, and logs in.
    const std::string shot = ::testing::TempDir() + "firstuse-assetdesk.png";
    const auto desk = Run(AssetDesk, "form FormLogin\n"
                                     "  click SpeedButtonSetup\n"
                                     "  set ComboBoxCZY 系统管理员\n"
                                     "  set MaskEditPassword " + std::string(AdminPassword) + "\n"
                                     "  click BitBtnOK\n"
                                     "form FormServerSelect\n"
                                     "  set EditAddress " + programs_.Place() + "\n"
                                     "  answer yes\n"
                                     "  click ButtonConnect\n"
                                     "  click ButtonOK\n"
                                     "idle\n"
                                     "  grab " + shot + "\n"
                                     "  quit\n");
    EXPECT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, HasSubstr("message: 已经正常连接。"));
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
    std::printf("first-use main window: %s\n", shot.c_str());

    // Wrong passwords lock the name, and the client says so rather than "wrong password".
    const auto locked = Run(AssetDesk, "form FormLogin\n"
                                       "  set MaskEditPassword guess\n"
                                       "  click BitBtnOK\n"
                                       "  click BitBtnOK\n"
                                       "  click BitBtnOK\n");
    EXPECT_NE(locked.status, 0);
    EXPECT_THAT(locked.err, HasSubstr("message: 密码错误,请重新输入密码!"));
    EXPECT_THAT(locked.err, HasSubstr("message: 该操作员已被锁定，请于 "));
    EXPECT_THAT(locked.err, HasSubstr("分钟后再试或与系统管理员联系"));

    // With the server stopped the client says so, in Chinese.
    EXPECT_EQ(server->Terminate(), 0) << server->Err();
    const auto stopped = Run(AssetDesk, "");
    EXPECT_NE(stopped.status, 0);
    EXPECT_THAT(stopped.err,
                HasSubstr("message: 无法连接到服务器 " + programs_.Place() + "，请确认中间层服务程序已启动。"));
    for (const char* english : {"Connection", "Cannot connect", "Request refused"})
        EXPECT_THAT(stopped.err, Not(HasSubstr("message: " + std::string(english))));
}

TEST_F(FirstUse, AWrongDataFolderIsNamedNeverTakenForARefusedLogin) {
    const std::string wrong = programs_.Folder() + "/no/such/folder";
    programs_.Set("TAVO_SQL_DATA", wrong);
    // setkeeper offers to make a server there; declined, it says nothing of a password.
    const auto keeper = Run(Setkeeper, "form FormLogin\n"
                                       "  set EditPassword " + std::string(SaPassword) + "\n"
                                       "  answer no\n"
                                       "  click BitBtnOK\n"
                                       "  click BitBtnCancel\n");
    EXPECT_EQ(keeper.status, 0) << keeper.err;
    EXPECT_THAT(keeper.err, HasSubstr("message: 数据库服务器的数据文件夹“" + wrong +
                                      "”中还没有数据库服务器。"));
    EXPECT_THAT(keeper.err, Not(HasSubstr("用户名或口令错")));
    EXPECT_FALSE(std::filesystem::exists(wrong));

    // A configured server on that folder names it and how to make one.
    programs_.ChooseServerPort(2);
    const auto server = Run(Server, "form FormSetup\n"
                                    "  set EditUserName sa\n"
                                    "  set EditPassword x\n"
                                    "  click BitBtnOk\n"
                                    "  quit\n");
    EXPECT_THAT(server.err, HasSubstr("数据库服务器的数据文件夹“" + wrong + "”不存在；请先用 isql -S " +
                                      wrong + " --init 建立。"));
}

}  // namespace
}  // namespace demo
