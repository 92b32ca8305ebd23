#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "common/controls/gridlayout.h"
#include "platform/base/paths.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "common/formserverselect.h"
#include "platform/base/datetime.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

class EndToEnd : public AssetDeskFixture {};

TEST_F(EndToEnd, LoginShowsTheMainWindowWithTheSessionAndCloseClearsTheInUseMark) {
    WriteSysIniString("OPTIONS", "zw0001.GblSound", "True");
    WriteSysIniString("OPTIONS", "zw0001.FblFBD", "true");
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    TMainForm& main = *app_->MainForm();
    main.Show();

    const TAssetSession& s = Session();
    EXPECT_EQ(s.GszAccountSetName, "测试账套");
    EXPECT_EQ(s.GszDbName, "zw0001");
    EXPECT_EQ(s.GszBusinessDate, "20010320");
    EXPECT_EQ(s.GszCurrentPeriod, "200103");
    EXPECT_EQ(s.GOperator.ID, 1);
    EXPECT_EQ(s.FszVoucherTypeCode, "记");
    EXPECT_FALSE(s.FblVoucherAtOnce);
    EXPECT_EQ(s.FiRateDecimals, 4);
    EXPECT_EQ(Scalar("select syzt from GL_Czy where ID=1"), "1");
    EXPECT_TRUE(s.FblFBD);
    EXPECT_FALSE(s.GblSound);  // sound options never survive a login
    EXPECT_EQ(std::filesystem::path(s.GszGridLayoutFile).filename(), "zw0001Fmt.ini");
    // In the program's own data folder, never beside the program.
    EXPECT_EQ(s.GszGridLayoutFile.rfind(base::paths::DataFolder(), 0), 0u) << s.GszGridLayoutFile;
    EXPECT_EQ(common::GszGridLayoutFile, s.GszGridLayoutFile) << "the grids use the set's file";

    EXPECT_EQ(main.StatusMain->Panels()[1]->Text(), "20010320");
    EXPECT_EQ(main.StatusMain->Panels()[2]->Text(), "200103");
    EXPECT_EQ(main.StatusMain->Panels()[3]->Text(), "系统管理员");
    EXPECT_EQ(main.Caption(), MainCaption);
    // A single-company set: the group menu is hidden, the card work shown.
    EXPECT_FALSE(main.MenuItem("NJTGS").Visible());
    EXPECT_TRUE(main.MenuItem("NKPAdd").Visible());
    EXPECT_TRUE(main.MenuItem("NKPAll").Enabled());
    EXPECT_FALSE(main.MenuItem("NYSDataYLB").Visible());
    EXPECT_FALSE(main.MenuItem("N29").Visible());
    EXPECT_TRUE(main.MenuItem("NMail").Visible());  // the mail is offered on every system

    // A function window logs its use with the login's business date.
    const int row = BeginOperationLog("卡片增加 'A'");
    ASSERT_EQ(row, 1);
    EXPECT_EQ(BeginOperationLog("折旧计算"), 2);
    // The log's name column holds eight bytes of the operator's name.
    EXPECT_EQ(Scalar("select rtrim(name) + '|' + zwrq + '|' + cznr + '|' + zzsj + '|' from "
                     "GL_CZRZ where no=1"),
              "系统管理|20010320|卡片增加 'A'|        |");
    EXPECT_EQ(EndOperationLog(row), row);
    EXPECT_NE(Scalar("select zzsj from GL_CZRZ where no=1"), "");

    dialogs_.Answer(vcl::mrNo);
    main.Close();
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(Scalar("select syzt from GL_Czy where ID=1"), "1");
    dialogs_.Answer(vcl::mrYes);
    main.Close();
    EXPECT_EQ(Scalar("select syzt from GL_Czy where ID=1"), "0");
    EXPECT_EQ(ReadSysIniString("OPTIONS", "zw0001.GblSound", ""), "False");
    EXPECT_EQ(ReadSysIniString("OPTIONS", "zw0001.FblFBD", ""), "True");
}

// The in-use mark cannot be cleared when the server has gone: the user is told, and the
// window closes all the same.
TEST_F(EndToEnd, ClosingWithoutTheServerStillCloses) {
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    TMainForm& main = *app_->MainForm();
    main.Show();
    server_.Stop();
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);
    main.Close();
    // The close went on: the options were written back.
    EXPECT_EQ(ReadSysIniString("OPTIONS", "zw0001.GblSound", ""), "False");
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_THAT(dialogs_.Messages()[1].Text, ::testing::StartsWith("不能清除操作员的使用标志："));
}

// The picture of the main window after a login, for a look at its menu, tool bar and status
// bar: the file's place is printed.
TEST_F(EndToEnd, MainWindowPicture) {
    const std::string loginFile = ::testing::TempDir() + "assetdesk-login.png";
    ScriptLogin([&](TFormLogin& login) {
        login.ComboBoxCZY->SetText(Admin.Name);
        login.MaskEditPassword->SetText(Admin.Password);
        login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010320"));
        vcl::GrabToPng(login, loginFile);
        testsupport::Press(login.BitBtnOK);
    });
    ASSERT_TRUE(app_->Start());
    std::printf("login dialog: %s\n", loginFile.c_str());
    TMainForm& main = *app_->MainForm();
    main.SetWindowState(vcl::wsNormal);
    main.SetBounds(0, 0, 900, 560);
    main.Show();
    vcl::Application->ProcessMessages();
    const std::string file = ::testing::TempDir() + "assetdesk-main.png";
    vcl::GrabToPng(main, file);
    std::printf("main window: %s\n", file.c_str());
    EXPECT_TRUE(std::filesystem::exists(file));
}

// Without a location the login says so; the location dialog tests a location, and its OK writes
// it so that the login connects and goes on. Cancel writes nothing.
TEST_F(EndToEnd, TheLocationDialogSetsTheServer) {
    WriteSysIniString("OPTIONS", "LogicalServerName", "");
    const std::string place = "127.0.0.1:" + std::to_string(Port());
    const std::string picture = ::testing::TempDir() + "assetdesk-serverselect.png";
    auto test = [this](const std::string& text, bool confirm, const std::string& grab) {
        dialogs_.OnModal("FormServerSelect", [=](vcl::TCustomForm& form) {
            auto& select = dynamic_cast<common::TFormServerSelect&>(form);
            select.EditAddress->SetText(text);
            select.ButtonConnect->Click();
            if (!grab.empty()) vcl::GrabToPng(select, grab);
            if (confirm)
                select.ButtonOK->Click();
            else
                select.SetModalResult(vcl::mrCancel);
        });
    };
    ScriptLogin([&](TFormLogin& login) {
        EXPECT_EQ(login.ComboBoxZTHMC->Items().Count(), 0);
        test("127.0.0.1:1", false, "");
        testsupport::Press(login.SpeedButtonSetup);
        EXPECT_EQ(ReadSysIniString("OPTIONS", "LogicalServerName", "<none>"), "");
        test(" " + place + " ", true, picture);
        testsupport::Press(login.SpeedButtonSetup);
        EXPECT_EQ(login.ComboBoxZTHMC->Items().Count(), 1);
        login.ComboBoxCZY->SetText(Admin.Name);
        login.MaskEditPassword->SetText(Admin.Password);
        login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010320"));
        testsupport::Press(login.BitBtnOK);
    });
    ASSERT_TRUE(app_->Start());
    std::printf("location dialog: %s\n", picture.c_str());
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{
                  "没有中间层所在计算机名称或地址,请点击右上角按钮设置中间层位置.",
                  "无法连接到服务器 127.0.0.1:1，请确认中间层服务程序已启动。", "已经正常连接。"}));
    EXPECT_EQ(ReadSysIniString("OPTIONS", "LogicalServerName", ""), place);
    EXPECT_EQ(ReadSysIniString("OPTIONS", "LogicalServerSetup", ""), "True");
}

// The two operators' rights as the commands see them: a command refuses by the operator's
// right or opens its window without a word. Neither holds a right of the card additions.
TEST_F(EndToEnd, TwoOperatorsGetTheirOwnRights) {
    struct Case {
        Operator who;
        std::vector<std::string> answers;  // of 操作员管理, 操作日志, 自定义账表, 卡片增加
    };
    const Case cases[] = {
        // No report login is set, so the user reports cannot connect.
        {Admin,
         {"没有设置自定义帐表的数据库登录，自定义帐表启动失败。请系统管理员为本账套建立报表登录，"
          "并填写在客户端设置文件 RAved.ini 的 [UserReports] 节（Login 和 Password）中。",
          "对不起，您无权进行资产增加操作。"}},
        {Clerk,
         {"对不起，您没有编辑操作员的权限。", "对不起，你没有操作自定义帐表的权限。",
          "对不起，您无权进行资产增加操作。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who.Name);
        ResetSession();
        app_ = std::make_unique<TAssetDeskApp>();
        ScriptLogin(c.who);
        ASSERT_TRUE(app_->Start());
        TMainForm& main = *app_->MainForm();
        EXPECT_EQ(main.StatusMain->Panels()[3]->Text(), c.who.Name);
        EXPECT_TRUE(Session().FunctionRights[1]);
        EXPECT_FALSE(Session().FunctionRights[0]);
        dialogs_.ClearMessages();
        for (const char* item : {"NCZYGL", "NCZRZ", "NZDYZB", "NKPAdd"})
            main.MenuItem(item).Click();
        EXPECT_EQ(Texts(), c.answers);
    }
}

// A re-login to the same set after its books were switched to administrative accounting gives
// the state a first login to it gives; a cancelled re-login keeps the session as it was.
TEST_F(EndToEnd, ReLoginReplacesTheSessionAndACancelledOneKeepsIt) {
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    TMainForm& main = *app_->MainForm();
    main.Show();
    EXPECT_TRUE(main.MenuItem("NZJJS").Visible());

    Sql("update FA_ZTCS set lxbh='0'");
    ScriptLogin(Clerk, "20010331");
    main.MenuItem("NReLogin").Click();
    EXPECT_EQ(Session().GOperator.Name, "李会计");
    EXPECT_EQ(main.StatusMain->Panels()[1]->Text(), "20010331");
    EXPECT_EQ(main.Caption(), "VuzaRodi固定资产管理系统(行政事业版)");
    EXPECT_FALSE(main.MenuItem("NZJJS").Visible());
    EXPECT_FALSE(main.MenuItem("NZDYZB").Visible());
    EXPECT_EQ(Scalar("select syzt from GL_Czy where ID=2"), "1");

    ScriptLogin([](TFormLogin& login) { login.SetModalResult(vcl::mrCancel); });
    main.MenuItem("NReLogin").Click();
    EXPECT_EQ(Session().GOperator.Name, "李会计");
    EXPECT_EQ(Session().GszLoginMode, "N");
    // The session's connection still works on its own set, for its own operator.
    EXPECT_EQ(BeginOperationLog("重新注册之后"), 1);
    EXPECT_EQ(Scalar("select name from GL_CZRZ where no=1"), "李会计");

    Sql("update FA_ZTCS set lxbh='1'");
    ScriptLogin(Admin);
    main.MenuItem("NReLogin").Click();
    EXPECT_EQ(main.Caption(), MainCaption);
    EXPECT_TRUE(main.MenuItem("NZJJS").Visible());
}

}  // namespace
}  // namespace assetdesk::testing
