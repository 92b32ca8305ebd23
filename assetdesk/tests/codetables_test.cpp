/*
 * Drives the windows for usage states, change ways and asset categories by pressing their buttons,
 * then checks the result in three places: the rows read back by SQL, the enabled state of the
 * commands, and the message texts collected by the fixture. Most tests build a form directly; one
 * goes through the openers to see the windows share the main form. The usage state and way forms
 * write their system rows when they are built, so row counts start at 7 and 15 rather than 0.
 * Session rights and settings are shared state, and tests that change them do so before the form
 * is built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assetdesk/codes/formsyzk.h"
#include "assetdesk/codes/formzclb.h"
#include "assetdesk/codes/formzjfs.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/printer.h"
#include "printedpages.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;
using testsupport::Press;

// The set's code tables emptied of their presets, and no cards.
const char* CodeTables = R"(
delete FA_Syzk
delete FA_Zjfs
delete FA_Kp
)";

// The category table with two methods and two card styles.
const char* CategoryTables = R"(
delete FA_Gdlb
delete FA_Zjff
delete FA_Yslb
)";
// Held apart from the emptying script so that a test can run with no presets at all. Method codes
// start at 0 and style codes at 1, so choosing index 1 in both lists stores method 1 but style 2.
const char* CategoryPresets = R"(
insert into FA_Zjff (gsdm, zjffdm, zjffmc) values (' ', 0, '不提折旧')
insert into FA_Zjff (gsdm, zjffdm, zjffmc) values (' ', 1, '平均年限法')
insert into FA_Yslb values (' ', 1, '通用样式')
insert into FA_Yslb values (' ', 2, '房屋样式')
)";

// A card A1 of the company with a category, a usage state and a way.
std::string Card(const std::string& lbdm, const std::string& zkdm, const std::string& zjfs) {
    // Card number 1 and code A1 are fixed, so two calls describe the same card. The zjfs argument
    // takes the name of a way, not its code, while lbdm and zkdm take codes. Callers pass "99"
    // where the category does not matter. The arguments go through QuotedStr because a name may
    // hold an apostrophe.
    return "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, "
           "zkdm, zjfs) values (' ', 1, 'A1', " +
           base::QuotedStr(lbdm) + ", '其它', '办公楼', 1, '录入员', '20010301', '0', '1', " +
           base::QuotedStr(zkdm) + ", " + base::QuotedStr(zjfs) + ")";
}


// Starts the application on emptied code tables with the rights of both tables granted. A test
// that needs fewer rights takes them away again itself.
class CodeTables : public AssetDeskFixture {
public:
    void SetUp() override {
        // Inside the class the plain name means the class itself, so the script string has to be
        // reached by its full path.
        Sql(::assetdesk::testing::CodeTables);
        ScriptLogin(Admin);
        // A fatal failure here also keeps gtest from running the test body, so no test goes on to
        // use a main form that never started.
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        GrantCodeTableRights(true);
        // Cleared last, so that Texts() in a test holds only the messages the test itself caused.
        dialogs_.ClearMessages();
    }
    // The edit and view rights of usage states (14, 15) and ways (12, 13).
    static void GrantCodeTableRights(bool on) {
        // Edit and view rights move together; with both off the opener refuses the window.
        // Withdrawing only the edit right is done by index in the test that needs it. The at()
        // call throws on an index outside the table instead of writing past it.
        for (int right : {12, 13, 14, 15}) Session().FunctionRights.at(right) = on;
    }
};

// State 1 is already there when the form is built, so the form adds only the system rows that are
// lacking.
TEST_F(CodeTables, UsageStatesOpenWithTheirSystemRowsAndGiveNextCodes) {
    Sql("insert into FA_Syzk values (' ', '1', '使用', '1', '0')");
    TFormSYZK form(nullptr);
    EXPECT_EQ(Scalar("select count(*) from FA_Syzk"), "7");
    EXPECT_EQ(Scalar("select jtzj from FA_Syzk where zkdm='1'"), "1");  // kept as it was
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    // The text joins the depreciation flag 1, the marker 0 of a system row, and the name.
    EXPECT_EQ(Scalar("select jtzj+zdy+zkmc from FA_Syzk where zkdm='1003'"), "10经营性停用");
    // A child code is the parent's code plus three digits, one above the highest in use. State 1
    // has 1001 to 1004, so 1005 follows; state 2 has no child and begins at 2001; the top level
    // holds 1 to 3 and gives 4. Those are the seven system rows.
    EXPECT_EQ(form.NextChildCode("1"), "1005");
    EXPECT_EQ(form.NextChildCode("2"), "2001");
    EXPECT_EQ(form.NextChildCode(""), "4");
}

TEST_F(CodeTables, UsageStateAddModifyCancelAndSaveWriteTheRowsAsTyped) {
    TFormSYZK form(nullptr);
    form.ClickCode("1");
    Press(form.SpeedItemAdd);
    ASSERT_TRUE(form.EntryPending());
    EXPECT_EQ(form.EditCode->Text(), "1005");
    EXPECT_FALSE(form.EditCode->Enabled());
    // The apostrophe shows that the name survives being written into an SQL statement.
    form.EditName->SetText("O'Brien 封存");
    Press(form.SpeedItemSave);
    EXPECT_FALSE(form.EntryPending());
    // The first 1 is the depreciation choice, which the new entry had without a click, and the
    // second marks a row added by the user.
    EXPECT_EQ(Scalar("select rtrim(zkmc)+'|'+jtzj+zdy from FA_Syzk where zkdm='1005'"),
              "O'Brien 封存|11");
    EXPECT_EQ(form.Tree->Selected()->Text(), "1005 O'Brien 封存");

    // A modification that is cancelled leaves the row; one that is saved changes it.
    Press(form.SpeedItemModify);
    form.EditName->SetText("改掉");
    Press(form.SpeedItemQX);
    // Cancelling has to restore both sides: the row keeps its name, and the edit box goes back
    // from the typed text to the stored one.
    EXPECT_EQ(Scalar("select rtrim(zkmc) from FA_Syzk where zkdm='1005'"), "O'Brien 封存");
    EXPECT_EQ(form.EditName->Text(), "O'Brien 封存");
    Press(form.SpeedItemModify);
    form.EditName->SetText("长期停用");
    form.RadioButtonNo->SetChecked(true);
    Press(form.SpeedItemSave);
    EXPECT_EQ(Scalar("select rtrim(zkmc)+jtzj from FA_Syzk where zkdm='1005'"), "长期停用0");
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

// Each refusal keeps the entry open, so the same entry can be corrected and saved without starting
// over.
TEST_F(CodeTables, UsageStateRefusalsLeaveTheEntryPending) {
    TFormSYZK form(nullptr);
    form.ClickCode("2");
    Press(form.SpeedItemAdd);
    EXPECT_EQ(form.EditCode->Text(), "2001");
    Press(form.SpeedItemSave);  // no name
    form.EditName->SetText("备用");
    form.RadioButtonYes->SetChecked(true);
    Press(form.SpeedItemSave);  // only states below 1 depreciate
    EXPECT_TRUE(form.EntryPending());
    // The refusal itself switched the choice to No, which is why the next press of Save succeeds
    // with nothing else changed.
    EXPECT_TRUE(form.RadioButtonNo->Checked());
    Press(form.SpeedItemSave);
    EXPECT_EQ(Scalar("select jtzj from FA_Syzk where zkdm='2001'"), "0");

    form.ClickCode("1001");
    EXPECT_FALSE(form.SpeedItemModify->Enabled());  // a system row
    EXPECT_FALSE(form.SpeedItemDelete->Enabled());
    // Codes have two levels, one digit and then four. 1001 is already on the second, so Add gives
    // a message and opens no entry.
    Press(form.SpeedItemAdd);
    EXPECT_FALSE(form.EntryPending());
    EXPECT_THAT(Texts(), ElementsAre("使用状况名称不能为空。",
                                     "使用状况:备用不属于:“使用”，其计提属性只能定义为:“否”",
                                     "该代码已是明细代码，不能增加子代码。"));
}

TEST_F(CodeTables, DeletingAStateRemovesItsBranchUnlessCardsCarryIt) {
    // The card carries 4002, not 4, so the refusal to delete 4 shows that the whole branch is
    // searched for use.
    Sql("insert into FA_Syzk values (' ', '4', '待处理', '0', '1') "
        "insert into FA_Syzk values (' ', '4001', '待报废', '0', '1') "
        "insert into FA_Syzk values (' ', '4002', '待出售', '0', '1') " +
        Card("99", "4002", ""));
    TFormSYZK form(nullptr);
    form.ClickCode("4");
    Press(form.SpeedItemDelete);
    EXPECT_EQ(Scalar("select count(*) from FA_Syzk where zkdm like '4%'"), "3");
    EXPECT_THAT(Texts(), ElementsAre("使用状况：4已被卡片使用，您不能删除。"));

    Sql("delete from FA_Kp");
    dialogs_.ClearMessages();
    // One answer is queued, for the next question only. The later confirmations have no queued
    // answer and go through as accepted.
    dialogs_.Answer(vcl::mrCancel);
    Press(form.SpeedItemDelete);
    EXPECT_EQ(Scalar("select count(*) from FA_Syzk where zkdm like '4%'"), "3");
    form.ClickCode("4002");
    Press(form.SpeedItemDelete);  // confirmed: the button reaches the delete
    EXPECT_EQ(Scalar("select count(*) from FA_Syzk where zkdm like '4%'"), "2");
    // So does the 执行 menu's 删除 item, and the tree's pop-up item.
    auto item = [&form](const char* name) {
        return dynamic_cast<vcl::TMenuItem*>(form.FindComponent(name));
    };
    form.ClickCode("4001");
    ASSERT_TRUE(item("NPopupDelete")->Enabled());
    item("NPopupDelete")->Click();
    EXPECT_EQ(Scalar("select count(*) from FA_Syzk where zkdm like '4%'"), "1");
    form.ClickCode("4");
    ASSERT_TRUE(item("NDelete")->Enabled());
    EXPECT_EQ(item("NDelete")->Caption(), "删除状况(&D)");
    item("NDelete")->Click();
    EXPECT_EQ(Scalar("select count(*) from FA_Syzk where zkdm like '4%'"), "0");
    // Only the seven system rows remain once the branch under 4 is gone.
    EXPECT_EQ(Scalar("select count(*) from FA_Syzk"), "7");
    // The first question is the cancelled one, so 4 is asked about twice. The refusal over the
    // card asked nothing.
    EXPECT_THAT(Texts(), ElementsAre("确实要删除使用状况方式：4 待处理吗？",
                                     "确实要删除使用状况方式：4002 待出售吗？",
                                     "确实要删除使用状况方式：4001 待报废吗？",
                                     "确实要删除使用状况方式：4 待处理吗？"));
    EXPECT_EQ(form.Tree->FindNode("4"), nullptr);
}

// Opened with only the right to look, the window changes no row: its commands are off, in the
// tool bar and the menus, and their keys do nothing.
TEST_F(CodeTables, UsageStatesOpenedWithOnlyTheViewRightChangeNothing) {
    Sql("insert into FA_Syzk values (' ', '4', '待处理', '0', '1')");
    // The view right, 15, stays on. The right is withdrawn before the form is built.
    Session().FunctionRights.at(14) = false;  // edit
    TFormSYZK form(nullptr);
    form.Show();
    auto item = [&form](const char* name) {
        return dynamic_cast<vcl::TMenuItem*>(form.FindComponent(name));
    };
    // The root, a system row and a user's row are tried in turn, because with the edit right they
    // offer different commands.
    for (const char* code : {"", "1", "4"}) {
        SCOPED_TRACE(code);
        form.ClickCode(code);
        for (vcl::TButton* command : {form.SpeedItemAdd, form.SpeedItemModify,
                                      form.SpeedItemDelete, form.SpeedItemSave})
            EXPECT_FALSE(command->Enabled()) << command->Name();
        for (const char* name : {"NAdd", "NDelete", "NModify", "NSave", "NPopupAdd",
                                 "NPopupDelete", "NPopupModify", "NPopupSave"})
            EXPECT_FALSE(item(name)->Enabled()) << name;
        for (char key : {'A', 'D', 'E', 'S'}) form.Tree->SimulateKeyDown(key, {vcl::ssCtrl});
        EXPECT_FALSE(form.EntryPending());
        EXPECT_FALSE(form.EditName->Enabled());
    }
    // Seven system rows and the user's row 4.
    EXPECT_EQ(Scalar("select count(*) from FA_Syzk"), "8");
    EXPECT_EQ(Scalar("select rtrim(zkmc) from FA_Syzk where zkdm='4'"), "待处理");
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

// A way must name an existing ledger account before it can be saved. System ways accept an account
// but no new name, and ways found on cards cannot be deleted.
TEST_F(CodeTables, WaysCheckTheirAccountAndKeepSystemNames) {
    Sql("insert into GL_Kmxx (gsdm, kmdm, kmmc, kmmx, syzt) "
        "values (' ', '1501', '固定资产''甲', '1', '1')");
    TFormZJFS form(nullptr);
    EXPECT_EQ(Scalar("select count(*) from FA_Zjfs where zdy='0'"), "15");
    form.ClickCode("1");
    Press(form.SpeedItemAdd);
    EXPECT_EQ(form.EditCode->Text(), "1007");
    form.EditName->SetText("调拨 'A'");
    // Three saves of one entry: the first has no account, the second an unknown one, and the third
    // is accepted. The two refusals leave the entry pending.
    Press(form.SpeedItemSave);
    form.ComboEditKMDM->SetText("9999");
    Press(form.SpeedItemSave);
    form.ComboEditKMDM->SetText("1501");
    Press(form.SpeedItemSave);
    // The account's name is copied from the ledger into the way's row, apostrophe included.
    EXPECT_EQ(Scalar("select rtrim(zjfs)+'|'+rtrim(kmdm)+'|'+rtrim(kmmc)+'|'+zdy from FA_Zjfs "
                     "where zjdm='1007'"),
              "调拨 'A'|1501|固定资产'甲|1");
    EXPECT_THAT(Texts(),
                ElementsAre("请输入对应入帐科目。", "对应入帐科目9999不存在，请重新输入。"));

    // A system way gets an account but keeps its name.
    dialogs_.ClearMessages();
    form.ClickCode("1001");
    EXPECT_FALSE(form.SpeedItemDelete->Enabled());
    Press(form.SpeedItemModify);
    EXPECT_FALSE(form.EditName->Enabled());
    EXPECT_TRUE(form.ComboEditKMDM->Enabled());
    form.ComboEditKMDM->SetText("1501");
    Press(form.SpeedItemSave);
    // Name, account 1501 and marker 0 run together: the row has gained an account and is still a
    // system row.
    EXPECT_EQ(Scalar("select rtrim(zjfs)+rtrim(kmdm)+zdy from FA_Zjfs where zjdm='1001'"),
              "直接构入15010");

    // A way that a card carries is not deleted; a first-level way (a system row) cannot be.
    Sql(Card("99", "", "调拨 'A'"));
    form.ClickCode("1007");
    Press(form.SpeedItemDelete);
    form.ClickCode("1");
    EXPECT_FALSE(form.SpeedItemDelete->Enabled());
    // Fifteen system rows and 1007, which the card kept from being deleted.
    EXPECT_EQ(Scalar("select count(*) from FA_Zjfs"), "16");
    EXPECT_THAT(Texts(), ElementsAre("增减方式：调拨 'A'已被卡片使用，您不能删除。"));
    Sql("delete from FA_Kp");
    form.ClickCode("1007");
    Press(form.SpeedItemDelete);
    EXPECT_EQ(Scalar("select count(*) from FA_Zjfs"), "15");
}

// A category is refused while its depreciation attribute and method contradict each other, and a
// category in use accepts neither a child nor a deletion.
TEST_F(CodeTables, CategoriesSaveThroughTheirChecksAndKeepUsedBranches) {
    Sql(CategoryTables);
    Sql(CategoryPresets);
    EXPECT_EQ(Scalar("select count(*) from FA_ZJFF"), "2");
    Session().FunctionRights.at(2) = true;
    TFormZCLB form(nullptr);
    EXPECT_EQ(form.LabelRule->Caption(), "类别代码分级：2-2-2");
    form.ClickCode("");
    Press(form.SpeedItemAdd);
    form.EditCode->SetText("01");
    form.EditName->SetText("房屋 'A' 建筑物");
    form.SpinEditSYNX->SetText("30");
    form.WEditJCZL->SetText("5.0");
    form.EditJLDW->SetText("栋");
    form.ComboBoxJTSX->SetItemIndex(1);
    Press(form.SpeedItemSave);  // the method list still shows "不提折旧"
    ASSERT_TRUE(form.EntryPending());
    form.ComboBoxZJFS->SetItemIndex(1);
    // Index 1 is the second style, whose code is 2; that code, not the index, ends up in the row.
    form.ComboBoxKPYS->SetItemIndex(1);
    Press(form.SpeedItemSave);
    EXPECT_FALSE(form.EntryPending());
    // The rate typed as 5.0 percent is stored as the fraction 0.05. Each str() is given a width
    // that fits its number, since a wider one would pad the text with blanks.
    EXPECT_EQ(Scalar("select rtrim(lbmc)+'|'+str(yjnx,2)+'|'+str(cjl,4,2)+'|'+rtrim(jldw)+'|'+"
                     "jtss+'|'+str(zjff,1)+'|'+str(kpys,1) from FA_Gdlb where lbdm='01'"),
              "房屋 'A' 建筑物|30|0.05|栋|1|1|2");

    // A card below 01 keeps the branch: no sub-category, no delete.
    Sql(Card("01", "", ""));
    form.ClickCode("01");
    Press(form.SpeedItemAdd);
    Press(form.SpeedItemDelete);
    EXPECT_EQ(Scalar("select count(*) from FA_Gdlb"), "1");
    EXPECT_THAT(Texts(),
                ElementsAre(" 计提属性为“提折旧”时，不能选择“不提折旧”。",
                            "该代码已使用，您不能增加子代码。", "类别：01已使用，您不能删除。 "));
    testsupport::KeepPicture(form, "fa-codes-zclb.png");
}

TEST_F(CodeTables, CategoryBoxesCompleteAndFilterWhatIsTyped) {
    Sql(CategoryTables);
    Sql(CategoryPresets);
    Sql("insert into FA_Gdlb (gsdm, lbdm, lbmc, yjnx, jldw, jtss, zjff, kpys) values "
        "(' ', '01', '房屋', 30, '栋', '1', 1, 1)");
    Session().FunctionRights.at(2) = true;
    TFormZCLB form(nullptr);
    form.ClickCode("01");
    EXPECT_FALSE(form.THBevelSY->Visible());
    // The mark for a category in use is worked out when a node is selected, so the test leaves 01
    // and comes back to it after adding the card.
    Sql(Card("01", "", ""));
    form.ClickCode("");
    form.ClickCode("01");
    EXPECT_TRUE(form.THBevelSY->Visible());
    form.ClickCode("");
    EXPECT_FALSE(form.THBevelSY->Visible());

    form.Show();
    Press(form.SpeedItemAdd);
    form.EditCode->SetFocus();
    form.EditCode->SimulateTyping("0a-2");
    // The hyphen is dropped while letters and digits pass, since the hyphen belongs to the code
    // rule and not to a code.
    EXPECT_EQ(form.EditCode->Text(), "0a2");
    // A null message marks a rate that is taken. The shown text is compared only for those rows.
    struct Rate {
        const char* typed;
        const char* shown;  // the text after leaving; "" when refused
        const char* message;
    };
    // Accepted rates gain a missing zero on either side of the point. 99.99 still passes and 100
    // does not, while 1.2.3 fails as a number and gets the other message.
    const Rate rates[] = {
        {".5", "0.5", nullptr},
        {"5.", "5.0", nullptr},
        {"5", "5.0", nullptr},
        {"99.99", "99.99", nullptr},
        {"1.2.3", "", "输入的净残值不正确，请重新输入。"},
        {"100", "", "净残值率应在0%~99%之间。"},
    };
    for (const Rate& r : rates) {
        SCOPED_TRACE(r.typed);
        dialogs_.ClearMessages();
        // The check runs when the focus leaves the box, so every round has to start with the focus
        // in it.
        form.WEditJCZL->SetFocus();
        form.WEditJCZL->SetText(r.typed);
        form.WEditJCZL->SimulateKeyDown(vcl::VK_RETURN);  // on to the next box
        // A rate taken lets the focus go on; a refused one keeps it in the box.
        EXPECT_EQ(form.WEditJCZL->Focused(), r.message != nullptr);
        EXPECT_EQ(form.EditJLDW->Focused(), r.message == nullptr);
        if (r.message) {
            EXPECT_THAT(Texts(), ElementsAre(r.message));
        } else {
            EXPECT_EQ(form.WEditJCZL->Text(), r.shown);
            EXPECT_TRUE(Texts().empty());
        }
    }
}

TEST_F(CodeTables, TheInstitutionEditionHidesTheDepreciationBoxes) {
    Sql(CategoryTables);
    Sql(CategoryPresets);
    // Set before the form is built, because the form chooses its visible boxes while it is being
    // constructed.
    Session().FszAccountingKind = "0";
    TFormZCLB form(nullptr);
    EXPECT_FALSE(form.WEditJCZL->Visible());
    EXPECT_FALSE(form.ComboBoxJTSX->Visible());
    EXPECT_FALSE(form.ComboBoxZJFS->Visible());
    // The remaining boxes sit 32 apart, at 160 and 192, with the hidden ones leaving no gap
    // between them.
    EXPECT_EQ(form.EditJLDW->Top(), 160);
    EXPECT_EQ(form.ComboBoxKPYS->Top(), 192);
    testsupport::KeepPicture(form, "fa-codes-zclb-institution.png");
    // The expectations above do not end the test when they fail, so the session gets its value
    // back in that case too.
    Session().FszAccountingKind = "1";
}

TEST_F(CodeTables, TheMainMenuOpensOneWindowPerTable) {
    GrantCodeTableRights(false);
    RunOpener("OpenUsageStates", "使用状况设置");
    EXPECT_THAT(Texts(), ElementsAre("对不起，您没有编辑和查阅使用状况的权限。"));
    EXPECT_EQ(app_->MainForm()->MDIChildCount(), 1);  // the desk
    dialogs_.ClearMessages();
    GrantCodeTableRights(true);
    RunOpener("OpenUsageStates", "使用状况设置");
    // The second call must find the window already open; a duplicate would make the child count
    // below 4 instead of 3.
    RunOpener("OpenUsageStates", "使用状况设置");
    RunOpener("OpenChangeWays", "增减方式设置");
    TMainForm& main = *app_->MainForm();
    EXPECT_EQ(main.MDIChildCount(), 3);  // the desk and the two tables
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    auto* states = dynamic_cast<TFormSYZK*>(main.FindMDIChild(TFormSYZK::Caption));
    ASSERT_NE(states, nullptr);
    states->ClickCode("1");
    testsupport::KeepPicture(*states, "fa-codes-syzk.png");
    auto* ways = dynamic_cast<TFormZJFS*>(main.FindMDIChild(TFormZJFS::Caption));
    ASSERT_NE(ways, nullptr);
    ways->ClickCode("2001");
    testsupport::KeepPicture(*ways, "fa-codes-zjfs.png");
}

TEST_F(CodeTables, TheListPrintsWithItsTitlesAndTheMenusFollowTheCommands) {
    ChoosePdfPrinter();
    TFormSYZK form(nullptr);
    common::TFormPrint& engine = form.ListPrint().Engine();
    // A modal preview would hold the click until it was closed, and the pages could not be read
    // while it is open.
    engine.Printer().SetPreviewFormModal(false);
    form.SpeedItemPreview->Click();
    const std::vector<std::string> texts = PageTexts(engine, 1);
    for (const char* text : {"使用状况设置", "单位:测试单位", "打印人:系统管理员", "使用状况代码",
                             "是否计提折旧", "1001", "在用", "计提", "不计提", "系统项"})
        EXPECT_THAT(texts, ::testing::Contains(std::string(text))) << text;
    if (common::TWPreviewFrm* preview = engine.Printer().PreviewForm())
        testsupport::KeepPicture(*preview, "fa-codes-print-syzk.png");
    ClosePreview(engine);

    // The menus run the tool bar's commands and are off where they are.
    auto item = [&form](const char* name) {
        return dynamic_cast<vcl::TMenuItem*>(form.FindComponent(name));
    };
    ASSERT_NE(item("NAdd"), nullptr);
    EXPECT_EQ(item("NAdd")->Caption(), "增加状况(&A)");
    EXPECT_EQ(item("NPopupAdd")->Caption(), "增加类别(&A)");
    form.Tree->SimulateSelect(form.Tree->FindNode("2"));
    EXPECT_TRUE(item("NAdd")->Enabled());
    EXPECT_FALSE(item("NSave")->Enabled());
    item("NAdd")->Click();
    EXPECT_TRUE(form.EntryPending());
    EXPECT_TRUE(item("NSave")->Enabled());
    // Printing is off while an entry is pending and the list could differ from what is being
    // typed.
    EXPECT_FALSE(item("NPreview")->Enabled());
    form.EditName->SetText("封存'中");
    form.RadioButtonNo->SetChecked(true);
    // The pop-up item saves an entry that the main menu began, so both menus act on the same
    // pending entry.
    item("NPopupSave")->Click();
    EXPECT_EQ(Scalar("select rtrim(zkmc) from FA_Syzk where zkdm='2001'"), "封存'中");
    EXPECT_FALSE(item("NSave")->Enabled());

    // The tree's order: descending, then ascending again.
    form.PopupMenuTree->ItemDescending->Click();
    vcl::TTreeNode* root = form.Tree->Items().GetFirstNode();
    EXPECT_EQ(root->Item(0)->Text(), "3 不需用");
    EXPECT_TRUE(form.PopupMenuTree->ItemDescending->Checked());
    EXPECT_FALSE(form.PopupMenuTree->ItemAscending->Checked());
    form.PopupMenuTree->ItemAscending->Click();
    EXPECT_EQ(root->Item(0)->Text(), "1 使用");
    form.PopupMenuTree->ItemExpandFirst->Click();
    EXPECT_TRUE(root->Expanded());
    // Only the root is opened; its children stay folded.
    EXPECT_FALSE(root->Item(0)->Expanded());
}

// The category form is used because it adds no system rows of its own, so its list really is
// empty. The preview must then neither open a window nor produce a page.
TEST_F(CodeTables, AnEmptyListPrintsNothing) {
    Sql(CategoryTables);
    TFormZCLB form(nullptr);
    common::TFormPrint& engine = form.ListPrint().Engine();
    engine.Printer().SetPreviewFormModal(false);
    form.SpeedItemPreview->Click();
    EXPECT_EQ(engine.Printer().PreviewForm(), nullptr);
    EXPECT_TRUE(PageTexts(engine, 1).empty());
}

}  // namespace
}  // namespace assetdesk::testing
