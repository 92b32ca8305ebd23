// The main window after a login: every command of the menu as the administrator (every payroll
// right) and the clerk (three rights) meet it, the desk's shortcuts, the groups that follow the
// kind of set, and the switch of the undo of the close.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/desk/mainwindow.h"
#include "common/session/datamodulepubvexo.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/aboutbox.h"
#include "paydesk/shell/formdesk.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/shell/mainmenu.h"
#include "paydesk/shell/menugroups.h"
#include "paydeskfixture.h"
#include "testsupport/unbuiltcommands.h"
#include "testsupport/vcl/commandeffects.h"
#include "testsupport/vcl/press.h"

namespace paydesk::testing {
namespace {

constexpr const char* HiddenSeen = "隐藏";
constexpr const char* NoModule = "对不起，您无权进入该模块！";

class PayMenus : public PayDeskFixture {
protected:
    static bool Reachable(TMainForm& main, const std::string& name) {
        return testsupport::MenuItemReachable(main.MenuItem(name), main.MainMenu1->Items());
    }

    // Runs a click and tells what it showed; windows it opened are closed again.
    std::string Seen(TMainForm& main, const std::function<void()>& click) {
        return testsupport::SeenOfClick(main, dialogs_, click);
    }

    std::string SeenOfItem(TMainForm& main, const std::string& name) {
        if (!Reachable(main, name)) return HiddenSeen;
        return Seen(main, [&] { main.MenuItem(name).Click(); });
    }
};

// What the administrator (A) and the clerk (B) meet: "R" where the command reaches its
// function (not built yet: "功能尚未提供：<function>"), "H" where it is hidden, otherwise the
// text shown.
struct Row {
    const char* Item;
    const char* A;
    const char* B;
};

const std::vector<Row>& SingleCompanyRows() {
    static const std::vector<Row> rows = {
        {"NGZLBDY", "对话框 FormGZLBDY", "对不起,您没有编辑工资类别的权限!"},
        {"NGZLBQH", "对话框 FormGZLBDY", "对不起,您没有编辑工资类别的权限!"},
        {"NUserDefineHZGZ", "对话框 FormGZLBDY", "对不起,您没有编辑工资类别的权限!"},
        {"NRYLBSZ", "窗口 职员类型设置", "对不起,您没有编辑职员类型的权限!"},
        {"NYHXX", "窗口 银行信息设置", "对不起,您没有编辑银行信息的权限!"},
        {"NGZXMDY", "窗口 工资项目设置", "窗口 工资项目设置"},
        {"NGSDY", "窗口 工资项计算规则", "抱歉,您没有进入本模块的权限!"},
        {"NJLBM", "窗口 部门设置", "对不起,您没有编辑部门信息的权限!"},
        {"NGRTJS", "窗口 个人所得税税率设置", "对不起,您没有编辑个人所调税设置的权限!"},
        {"NBMGZXMSZ", "窗口 部门工资项目设置", NoModule},
        {"NZTCS", "请设置当前系统的凭证类型，否则无法进行凭证编制。 + 对话框 FormCSSZ",
         "对不起,您没有账套参数设置的权限!"},
        {"NGZSJBJ", "对话框 FormGzFfbTj", "对话框 FormGzFfbTj"},
        {"NGTSJS", "窗口 个人所得税表", "对不起，您无权进入个人所得税计算"},
        {"NYHDF", "您没有定义银行信息，请先定义银行信息。", NoModule},
        {"NFTLX", "对话框 FormFtlxSet", "您没有查阅分摊类型的权限。"},
        {"NFYFT", "窗口 工资费用分摊", "对不起，您没有查阅工资分摊的权限。"},
        {"NPZX", "窗口 凭证箱", "对不起，您没有查阅凭证箱的权限。"},
        {"NJZ", "对话框 FormClose_Off", "对不起，您没有结账的权限。"},
        {"NUnclose", "H", "H"},
        {"NGZFFB", "对话框 FormGzFfbTj", "对不起，您没有查阅工资发放表的权限。"},
        {"NGZT", "对话框 FormGzTtj", "对不起，您没有查阅工资条的权限。"},
        {"NZGGZMEB", "对话框 FormFQQD", "对不起,您没有计算工资面额的权限!"},
        {"NZYGZTZ", "对话框 FormZyGzTzTj", "对不起，您没有查阅职员工资台账的权限。"},
        {"NYHDFYLB", "H", "H"},
        {"NHZTJ", "窗口 工资汇总统计表", NoModule},
        {"NTSFX", "对话框 FormSQL", "对话框 FormSQL"},
        {"NGZYDFXB", "对话框 FormGZYDFXBTJ", "对不起，您没有查阅工资异动分析表的权限。"},
        {"NGZTJB", "对话框 FormGzFfbTj", "对不起，您没有查阅项目工资统计表的权限。"},
        {"NBMLBGZGC", "对话框 FormGzFfbTj", "对不起，您没有查阅部门类别工资一览表的权限。"},
        {"NBmGzHzb", "对话框 FormGzFfbTj", "对话框 FormGzFfbTj"},
        {"NZyLxGzHzb", "对话框 FormGzFfbTj", "对话框 FormGzFfbTj"},
        {"NXMBMGZDB", "对话框 FormFfndCSTj", "对不起，您没有查阅部门工资构成分析表的权限。"},
        {"NXMFX", "对话框 FormXmBmLbgyfxbTj", "对不起，您没有查阅职员项目工资统计表的权限。"},
        {"NXMBMFX", "对话框 FormFfndCSTj", "对不起，您没有查阅项目部门工资统计表的权限。"},
        {"NBMXM", "H", "H"},
        {"NXMLBFX", "对话框 FormFfndCSTj", "对不起，您没有查阅项目类别工资统计表的权限。"},
        {"NBMGZZZ", "对话框 FormBmGzZzFxbTj", "对不起，您没有查阅部门工资增长分析表的权限。"},
        {"NYSKMDWHZB", "对话框 yskmdwhzbloadForm", "你没有查阅数据表的权限 !"},
        {"NRYBDQKFXB", "对话框 FormRYBDQKFXBTJ", "对不起，您没有查阅人员变动情况分析表的权限。"},
        {"NHZLBGZTJ", "对话框 FormFfndCSTj", "对不起，您没有查阅集团公司类别工资统计表的权限。"},
        {"NGZHZBDB", "对话框 FormGZHZBDBTJ", "对不起，您没有查阅工资汇总变动表的权限。"},
        {"NZYXXBD", "窗口 职员信息变动情况表", NoModule},
        // Without the report login kept in GZsys.ini the designer says where to set it.
        {"NCustomTable", "没有设置自定义帐表的数据库登录，自定义帐表启动失败。请系统管理员为本账套建立报表登录，并填写在客户端设置文件 GZsys.ini 的 [UserReports] 节（Login 和 Password）中。", "对不起，您没有查询自定义账表的权限。"},
        // The group commands wait for a group set.
        {"Nsdgs", "H", "H"},
        {"Ngszl", "H", "H"},
        {"NJTGZXMHZ", "H", "H"},
        {"NJTGZFFHZ", "H", "H"},
        {"N13", "H", "H"},
        {"NCZYGL", "窗口 操作员管理", "对不起，您没有编辑操作员的权限。"},
        {"N18", "对话框 FormChgPassword", "对话框 FormChgPassword"},
        {"NCZRZ", "窗口 操作日志", "窗口 操作日志"},
        {"NSJYRYC", "窗口 数据引入引出", "对不起,您没有引入引出的权限!"},
        {"N24", "对话框 FormExecProgram", "对话框 FormExecProgram"},
        {"N26", "对话框 FormSysOptions", "对话框 FormSysOptions"},
    };
    return rows;
}

std::string FunctionOf(const std::string& caption) {
    const std::size_t key = caption.find("(&");
    return key == std::string::npos ? caption : caption.substr(0, key) + caption.substr(key + 4);
}

TEST_F(PayMenus, EveryCommandReachesItsFunctionOrIsRefusedByTheRights) {
    std::map<std::string, const TMenuEntry*> entries;
    for (const TMenuEntry& entry : MainMenuEntries()) entries[entry.Name] = &entry;
    // Every command that runs an opener has its row.
    std::set<std::string> rows;
    for (const Row& row : SingleCompanyRows()) rows.insert(row.Item);
    for (const TMenuEntry& entry : MainMenuEntries()) {
        if (!entry.Opener) continue;
        EXPECT_TRUE(rows.count(entry.Name)) << entry.Name;
    }

    for (const Operator* who : {&Admin, &Clerk}) {
        TMainForm& main = Login(*who);
        for (const Row& row : SingleCompanyRows()) {
            SCOPED_TRACE(std::string(who->Name) + " " + row.Item);
            std::string expected = who == &Admin ? row.A : row.B;
            if (expected == "H") expected = HiddenSeen;
            if (expected == "R")
                expected = "功能尚未提供：" + FunctionOf(entries.at(row.Item)->Caption);
            EXPECT_EQ(SeenOfItem(main, row.Item), expected);
        }
    }
}

// Every command of the menu reaches its window, or its function is named among the commands not
// built yet in the README ("What the system does not do"), and only then: the administrator
// clicks each one, a command hidden from him counts by its opener.
TEST_F(PayMenus, EveryCommandReachesItsWindowOrIsNamedAsNotBuilt) {
    TMainForm& main = Login(Admin);
    std::vector<testsupport::TMenuCommand> commands;
    for (const TMenuEntry& entry : MainMenuEntries()) {
        if (!entry.Opener) continue;
        testsupport::TMenuCommand c{entry.Name, common::MenuFunctionName(entry.Caption),
                                    HasOpener(entry.Opener), {}};
        if (Reachable(main, entry.Name)) c.Seen = SeenOfItem(main, entry.Name);
        commands.push_back(c);
    }
    const auto unbuilt =
        testsupport::UnbuiltCommands(std::string(TAVO_TESTS_DIR) + "/../../README.md", "paydesk");
    EXPECT_THAT(testsupport::UnbuiltListFaults(commands, unbuilt), ::testing::IsEmpty());
}

// Each shortcut of the desk meets what its menu item meets.
TEST_F(PayMenus, EveryDeskShortcutPassesTheCheckOfItsMenuItem) {
    TMainForm& main = Login(Clerk);
    TFormDesk* desk = main.Desk();
    ASSERT_NE(desk, nullptr);
    const std::pair<const char*, const char*> shortcuts[] = {
        {"GradPan12", "NGZLBDY"}, {"GradPan14", "NRYLBSZ"},
        {"GradPan15", "NYHXX"},   {"GradPan16", "NGZXMDY"},
        {"GradPan17", "NGSDY"},   {"GradPan18", "NJLBM"},
        {"GradPan19", "NGRTJS"},  {"GradPanDWGZXSZ", "NBMGZXMSZ"},
        {"GradPan20", "NZTCS"},   {"GradPan9", "NGZSJBJ"},
        {"GradPan10", "NGTSJS"},  {"GradPan11", "NYHDF"},
        {"GradPan5", "NFTLX"},    {"GradPan8", "NJZ"},
        {"GradPan1", "NGZFFB"},   {"GradPan21", "NHZTJ"}};
    for (auto [shortcut, item] : shortcuts) {
        SCOPED_TRACE(shortcut);
        EXPECT_TRUE(desk->Panel(shortcut).Visible());
        EXPECT_EQ(Seen(main, [&] { desk->Panel(shortcut).Click(); }),
                  Seen(main, [&] { main.MenuItem(item).Click(); }));
    }
    EXPECT_EQ(desk->Shortcuts().size(), 22u);
}

// In a group set the basic data and wage entry wait for a company; the group menu and the
// group reports are offered, the single-company reports are not.
TEST_F(PayMenus, AGroupSetOffersTheGroupCommandsUntilACompanyIsChosen) {
    Sql("update GL_Ztcs set ztlb='G'");
    TMainForm& main = Login(Admin);
    EXPECT_TRUE(Session().gvJTZT);
    for (const char* hidden : {"NRYLBSZ", "NYHXX", "NGZXMDY", "NJLBM", "NGZSJBJ", "NFYFT"})
        EXPECT_EQ(SeenOfItem(main, hidden), HiddenSeen) << hidden;
    for (const char* name : {"GradPan14", "GradPan16", "GradPan9", "GradPan5"})
        EXPECT_FALSE(main.Desk()->Panel(name).Visible()) << name;
    EXPECT_TRUE(main.MenuItem("NJZ").Visible());
    EXPECT_TRUE(main.MenuItem("NJTGS").Visible());
    EXPECT_FALSE(main.MenuItem("NGZFFB").Enabled());
    EXPECT_TRUE(main.MenuItem("NJTGZFFHZ").Enabled());
    EXPECT_FALSE(main.Desk()->Panel("PanelZB").Enabled());

    // A company with categories of its own takes the single-company reports back; a company
    // under it with a category keeps the group reports too.
    Sql("insert into GZ_Gzlb (gsdm, lbdm, lbmc, state, jlrq, jlr) values "
        "('001', '01', '一公司工资', '0', '20010101', 'sa')");
    Session().gvGSDM = "001";
    UpdateGroupReportMenus(main);
    EXPECT_TRUE(main.MenuItem("NGZFFB").Enabled());
    EXPECT_FALSE(main.MenuItem("NJTGZFFHZ").Enabled());
    Sql("insert into GZ_Gzlb (gsdm, lbdm, lbmc, state, jlrq, jlr) values "
        "('001001', '01', '分公司工资', '0', '20010101', 'sa')");
    UpdateGroupReportMenus(main);
    EXPECT_TRUE(main.MenuItem("NGZFFB").Enabled());
    EXPECT_TRUE(main.MenuItem("NJTGZFFHZ").Enabled());
}

// Showing group L closes every window but the desk.
TEST_F(PayMenus, ShowingTheCategoryGroupClosesTheWindowsButTheDesk) {
    TMainForm& main = Login(Admin);
    for (const char* caption : {"一", "二"}) {
        auto* child = new vcl::TForm(&main);
        child->SetCaption(caption);
        child->SetFormStyle(vcl::fsMDIChild);
        child->OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
        child->Show();
    }
    ASSERT_EQ(main.MDIChildCount(), 3);
    ShowFunctionGroup(main, 'L');
    vcl::Application->ProcessMessages();
    ASSERT_EQ(main.MDIChildCount(), 1);
    EXPECT_EQ(main.MDIChildren(0), main.Desk());
}

// 反结账 is shown by the about box's hidden switch for the operator of ID 1 only, and it still
// asks for the right to close.
TEST_F(PayMenus, TheUndoOfTheCloseIsShownByTheSwitchAndChecksTheRightToClose) {
    for (const Operator* who : {&Clerk, &Admin}) {
        SCOPED_TRACE(who->Name);
        TMainForm& main = Login(*who);
        {
            std::unique_ptr<TAboutBox, vcl::FreeDeleter> about(new TAboutBox(&main));
            EXPECT_EQ(about->Caption(), "关于Tavo工资管理系统");
            about->Image1->SimulateMouseDown(vcl::mbLeft, {vcl::ssLeft}, 5, 5);
            EXPECT_FALSE(main.MenuItem("NUnclose").Visible());
            about->Image1->SimulateMouseDown(vcl::mbLeft, {vcl::ssLeft, vcl::ssCtrl}, 5, 5);
        }
        EXPECT_EQ(main.MenuItem("NUnclose").Visible(), who == &Admin);
    }
    // The administrator without the right to close.
    Sql("delete GL_GnQx where UserID=1 and GnID=(select GnID from GL_Gn where "
        "GnScript='(工资)期末结帐')");
    TMainForm& main = Login(Admin);
    main.ToggleUndoClose();
    EXPECT_EQ(SeenOfItem(main, "NUnclose"), "对不起，您没有结账的权限。");
}

TEST_F(PayMenus, TheDeskGroupsOpenAndCloseAndTheDefaultLookIsPlain) {
    TMainForm& main = Login(Admin);
    TFormDesk& desk = *main.Desk();
    common::TGradPan& basic = desk.Panel("PanelJCZL");
    testsupport::Press(&desk.Panel("GradPanJCZL1"));
    EXPECT_TRUE(basic.Visible());
    EXPECT_EQ(basic.Top(), 70);
    testsupport::Press(&desk.Panel("GradPanZB1"));
    EXPECT_FALSE(basic.Visible());
    EXPECT_TRUE(desk.Panel("PanelZB").Visible());
    testsupport::Press(&desk.Panel("GradPanZB1"));
    EXPECT_FALSE(desk.Panel("PanelZB").Visible());

    desk.N3D->Click();
    EXPECT_EQ(desk.Panel("GradPan9").BevelOuter(), vcl::bvRaised);
    desk.NDefault->Click();
    EXPECT_FALSE(desk.N3D->Checked());
    for (common::TGradPan* shortcut : desk.Shortcuts()) {
        EXPECT_EQ(shortcut->Width(), 121);
        EXPECT_EQ(shortcut->Height(), 26);
    }
    // Hiding a header leaves its group as it was.
    desk.ShowItem(1).Click();
    EXPECT_FALSE(desk.Panel("GradPanKP1").Visible());
    EXPECT_FALSE(desk.Panel("PanelGZBJ").Visible());

    // Closing the desk frees it; 功能窗 makes it again.
    desk.Close();
    vcl::Application->ProcessMessages();
    EXPECT_EQ(main.Desk(), nullptr);
    main.SpeedItem("SpeedItemDesk").Click();
    ASSERT_NE(main.Desk(), nullptr);
    EXPECT_EQ(main.Desk()->Caption(), "我的桌面");
}

}  // namespace
}  // namespace paydesk::testing
