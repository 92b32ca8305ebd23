#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/formdesk.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/shell/mainmenu.h"
#include "common/desk/mainwindow.h"
#include "assetdeskfixture.h"
#include "platform/base/strutils.h"
#include "testsupport/unbuiltcommands.h"
#include "testsupport/vcl/commandeffects.h"

namespace assetdesk::testing {
namespace {

// The code tables the windows and the upgrade tidy read, emptied of the set's presets.
const char* AssetTables = R"(
delete FA_Syzk
delete FA_Zjfs
delete FA_Kp
delete FA_Gdlb
delete FA_Zjff
delete FA_Yslb
delete FA_Bmzj
)";

// What the operator meets on a command: "隐藏" when he cannot reach it, the refusal when the
// command refuses, else what its opener showed (its message, window or dialog).
constexpr const char* HiddenSeen = "隐藏";

// Clerk's rights besides the card items' view right and the operation log of the fixture: the
// view of categories, the depreciation run and allocation, the general ledger, the company
// records and the mail.
constexpr int ClerkRights[] = {3, 18, 19, 57, 58, 65, 86};

class MenuCommands : public AssetDeskFixture {
public:
    void SetUp() override {
        Sql(AssetTables);
        std::string grants = EveryFunctionRight(1);
        for (int i : ClerkRights) grants += FunctionRightGrant(2, FunctionRightName(i));
        Sql(grants);
    }

    // Whether the user can reach the item: it and every menu above it shown and enabled.
    static bool Reachable(TMainForm& main, const std::string& name) {
        return testsupport::MenuItemReachable(main.MenuItem(name), main.MainMenu1->Items());
    }

    // Runs a click and tells what it showed; windows it opened are closed again.
    std::string Seen(TMainForm& main, const std::function<void()>& click) {
        return testsupport::SeenOfClick(main, dialogs_, click, {"FormUpdateRevise"});
    }

    std::string SeenOfItem(TMainForm& main, const std::string& name) {
        if (!Reachable(main, name)) return HiddenSeen;
        return Seen(main, [&] { main.MenuItem(name).Click(); });
    }
};

// One row of a table: the command, the rights its opener checks, and what operators A (every
// right) and B (Clerk's few) see: "R" where the command reaches its opener, "H" where it is
// hidden, otherwise the refusal.
struct Row {
    const char* Item;
    const char* Rights;
    const char* A;
    const char* B;
};

bool Matches(const std::string& expected, const std::string& seen) {
    if (expected == "H") return seen == HiddenSeen;
    if (expected == "R") return seen != HiddenSeen && seen.rfind("对不起", 0) != 0;
    return seen == expected;
}

void CheckTable(MenuCommands& test, const std::vector<Row>& rows, const char* title,
                const std::function<void()>& prepare) {
    std::vector<std::string> seenA, seenB;
    for (const Operator* who : {&Admin, &Clerk}) {
        prepare();
        TMainForm& main = test.Login(*who);
        for (const Row& row : rows)
            (who == &Admin ? seenA : seenB).push_back(test.SeenOfItem(main, row.Item));
    }
    std::printf("%s\n%-14s | %-12s | %s | %s\n", title, "item", "rights", "A (系统管理员)",
                "B (李会计)");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        std::printf("%-14s | %-12s | %s | %s\n", row.Item, row.Rights, seenA[i].c_str(),
                    seenB[i].c_str());
        EXPECT_TRUE(Matches(row.A, seenA[i])) << row.Item << " A: " << seenA[i];
        EXPECT_TRUE(Matches(row.B, seenB[i])) << row.Item << " B: " << seenB[i];
    }
}

// The whole tree of commands in a single-company account set of enterprise accounting.
const std::vector<Row> SingleCompanyRows = {
    {"NJLBM", "6-9", "R", "对不起,你没有没有编辑部门信息的权限。"},
    {"NBMZJ", "4,5", "R", "对不起！您没有编辑和查阅部门对应折旧科目信息的权限。"},
    {"Nlbsz", "2,3", "R", "R"},
    {"NZJFS", "12,13", "R", "对不起，您没有编辑和查阅增减方式的权限。"},
    {"NSYZK", "14,15", "R", "对不起，您没有编辑和查阅使用状况的权限。"},
    {"NZJDY", "10,11", "R", "对不起，您没有编辑和查阅折旧方法的权限。"},
    {"NGDZCDMSetup", "16", "R", "对不起，您没有定义帐套参数的权限。"},
    {"NZTCS", "16,17", "R", "对不起，您没有编辑和查阅账套参数的权限。"},
    {"NKPXM", "0,1", "R", "R"},
    {"NKPYS", "21", "R", "对不起,你没有查阅卡片样式的权限。"},
    {"NLabelYS", "21", "R", "对不起,你没有查阅卡片样式的权限。"},
    {"NYSKPLR", "38,39", "R", "对不起，您无权进行原始资产录入操作。"},
    {"NKPAdd", "40-42", "R", "对不起，您无权进行资产增加操作。"},
    {"P1", "38,40", "R", "对不起，您无权录入资产卡片，不能保存。"},
    {"n31", "40-42", "R", "对不起，您无权进行资产增加操作。"},
    {"NKPChange", "47-50", "R", "对不起，您无权进入资产变动单元。"},
    {"N26", "38", "R", "对不起，您无权进行原始资产录入操作。"},
    {"N36", "47", "R", "对不起，您无权进入资产变动单元。"},
    {"NGZL", "55,56", "R", "对不起，您无权进行工作量操作。"},
    {"NKPDJB", "43-45", "R", "对不起，您无权进入卡片登记簿。"},
    {"NKpbddjb", "-", "R", "R"},
    {"N29", "-", "H", "H"},
    {"NZJJS", "57", "R", "R"},
    {"NZJDJB", "59", "R", "对不起,您没有查询折旧登记簿的权限。"},
    {"NZJFPB", "58", "R", "R"},
    {"NYMJZ", "80", "R", "对不起,您没有期末结帐的权限。"},
    {"N20", "80", "H", "H"},
    {"NPZCL", "62", "R", "对不起,您没有编制凭证的权限。"},
    {"NPZNotePad", "61", "R", "对不起,您没有查阅凭证箱的权限。"},
    {"NZJYC", "82", "R", "对不起，你没有预测折旧计算的权限。"},
    {"NZZ", "65", "R", "R"},
    {"NYWMXZ", "63", "R", "对不起,您没有查询固定资产业务明细帐的权限。"},
    {"NFLMXZ", "64", "R", "对不起,您没有查询固定资产分类明细帐的权限。"},
    {"NJZGCFX", "68", "R", "对不起,您没有查询固定资产价值构成分析表的权限。"},
    {"NBMGC", "69", "R", "对不起,您没有查询固定资产部门构成一览表的权限。"},
    {"Nsyzkylb", "71", "R", "对不起,您没有查询固定资产使用状况一览表的权限。"},
    {"NLBGC", "70", "R", "对不起,您没有查询固定资产类别构成一览表的权限。"},
    {"N_MXYLB", "-", "R", "R"},
    {"N23", "88", "R", "对不起,您没有查询固定资产使用部门构成一览表的权限。"},
    {"NYSDataYLB", "-", "H", "H"},
    {"Nzjylb", "67", "R", "对不起,您没有查询固定资产及折旧一览表的权限。"},
    {"Nzjjsmxb", "66", "R", "对不起,您没有查询固定资产折旧计提明细表的权限。"},
    {"N30", "-", "R", "R"},
    {"NSyqk", "72", "R", "对不起,您没有查询固定资产使用情况统计表的权限。"},
    {"NZJQK", "75", "R", "对不起,您没有查询固定资产增减情况统计表的权限。"},
    {"N", "89", "R", "对不起,您没有查询固定资产累计平均统计表的权限。"},
    {"N21", "90", "R", "对不起,您没有查询固定资产计提时间统计表的权限。"},
    {"N24", "93", "R", "对不起,您没有查询固定资产注销情况统计表的权限。"},
    {"N25", "91", "R", "对不起,您没有查询固定资产完成折旧计提情况统计表的权限。"},
    {"N33", "-", "R", "R"},
    {"N44", "-", "R", "R"},
    {"N34", "-", "R", "R"},
    {"N41", "-", "R", "R"},
    {"N42", "-", "R", "R"},
    {"N43", "92", "R", "对不起,您没有查询固定资产类别汇总统计表的权限。"},
    {"N49", "-", "R", "R"},
    {"N61", "-", "R", "R"},
    {"N59", "73", "R", "对不起,您没有查询固定资产类别年度统计表的权限。"},
    {"NZDYZB", "79", "R", "对不起，你没有操作自定义帐表的权限。"},
    {"Nsdgs", "-", "H", "H"},
    {"Ngsdy", "18,19", "H", "H"},
    {"NjtgsInOut", "83", "H", "H"},
    {"NJTGSZDYZB", "79", "H", "H"},
    {"NMail", "86", "R", "R"},
    {"NCZYGL", "85", "R", "对不起，您没有编辑操作员的权限。"},
    {"NChangePassword", "-", "R", "R"},
    {"NCZRZ", "84", "R", "R"},
    {"NDataInOut", "83", "R", "对不起,你没有引入引出的权限。"},
    {"N2", "2", "R", "对不起，您没有编辑资产类别的权限。"},
    {"N45", "-", "R", "R"},
    {"NExec", "-", "R", "R"},
    {"NOption", "-", "R", "R"},
};

TEST_F(MenuCommands, EveryCommandOfASingleCompanySetReachesItsOpenerOrIsRefusedByTheRights) {
    CheckTable(*this, SingleCompanyRows, "single-company set", [] {});
}

// Every command of the menu reaches its window, or its function is named among the commands not
// built yet in the README ("What the system does not do"), and only then: the administrator of
// a single-company set clicks each one, a command hidden there counts by its opener.
TEST_F(MenuCommands, EveryCommandReachesItsWindowOrIsNamedAsNotBuilt) {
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
        testsupport::UnbuiltCommands(std::string(TAVO_TESTS_DIR) + "/../../README.md", "assetdesk");
    EXPECT_THAT(testsupport::UnbuiltListFaults(commands, unbuilt), ::testing::IsEmpty());
}

// A group account set: the group menu is offered and the single company's work is not.
TEST_F(MenuCommands, AGroupSetOffersTheGroupCommandsByTheRights) {
    const std::vector<Row> rows = {
        {"Nsdgs", "81", "R", "对不起，您没有设定当前公司的权限。"},
        {"Ngsdy", "18,19", "R", "R"},
        {"NjtgsInOut", "83", "R", "对不起,你没有引入引出的权限。"},
        {"N39", "-", "R", "R"},
        {"Njtlbtj", "76", "R", "对不起,您没有查询集团公司类别汇总统计表的权限。"},
        {"Njtzjtj", "78", "R", "对不起,您没有查询集团公司增减方式汇总表的权限。"},
        {"Njtflzj", "73", "R", "对不起,您没有查询公司汇总固定资产分类折旧一览表的权限。"},
        {"Njtsyyl", "74", "R", "对不起,您没有查询公司汇总固定资产使用状况一览表的权限。"},
        {"Njtsytj", "77", "R", "对不起,您没有查询集团公司使用状况汇总表的权限。"},
        {"N22", "-", "R", "R"},
        {"N46", "-", "R", "R"},
        {"N51", "-", "R", "R"},
        {"N53", "76", "R", "对不起,您没有查询固定资产类别年度统计表的权限。"},
        {"N47", "-", "R", "R"},
        {"NJTGSZDYZB", "79", "R", "对不起，你没有操作自定义帐表的权限。"},
        {"Nlbsz", "2,3", "H", "H"},
        {"NKPAdd", "40-42", "H", "H"},
        {"NZJJS", "57", "H", "H"},
        {"NYMJZ", "80", "R", "对不起,您没有期末结帐的权限。"},
        {"NZZ", "65", "H", "H"},
        // The first showing's pass by database kind has the last word on the tidy.
        {"N2", "2", "R", "对不起，您没有编辑资产类别的权限。"},
        {"NZDYZB", "79", "H", "H"},
    };
    CheckTable(*this, rows, "group set", [this] { Sql("update GL_ZTCS set ztlb='G'"); });
}

// Each shortcut of the desk clicks its menu item: it meets the item's opener and right check.
TEST_F(MenuCommands, EveryDeskShortcutPassesTheCheckOfItsMenuItem) {
    for (const Operator* who : {&Admin, &Clerk}) {
        TMainForm& main = Login(*who);
        TFormDesk* desk = main.Desk();
        ASSERT_NE(desk, nullptr);
        int checked = 0;
        for (const TFormDesk::TCategory& category : TFormDesk::Categories())
            for (const TFormDesk::TShortcut& shortcut : category.Shortcuts) {
                SCOPED_TRACE(std::string(who->Name) + " " + shortcut.Caption);
                ASSERT_TRUE(desk->Panel(shortcut.Name).Visible());
                const std::string byMenu = SeenOfItem(main, shortcut.MenuItem);
                const std::string byDesk = Seen(main, [&] { desk->Panel(shortcut.Name).Click(); });
                EXPECT_EQ(byDesk, byMenu);
                EXPECT_NE(byDesk, HiddenSeen);
                ++checked;
            }
        EXPECT_EQ(checked, 24);
    }
    // Clerk's 卡片增加 is refused by the desk as by the menu.
    TMainForm& main = *app_->MainForm();
    EXPECT_EQ(Seen(main, [&] { main.Desk()->Panel("GradPan13").Click(); }),
              "对不起，您无权进行资产增加操作。");
}

// The depreciation run does not start once the month's depreciation voucher is made.
TEST_F(MenuCommands, TheDepreciationRunWaitsForNoVoucher) {
    TMainForm& main = Login(Admin);
    EXPECT_EQ(SeenOfItem(main, "NZJJS"), "对话框 FormInputGZL");
    Sql("update FA_RQ set zjpz='1'");
    EXPECT_EQ(SeenOfItem(main, "NZJJS"), "本月已编制凭证,不能再计算折旧。");
}

}  // namespace
}  // namespace assetdesk::testing
