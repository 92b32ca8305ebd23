/*
 * Drives the form that gives a department its depreciation account and checks the outcome in the
 * database as well as in the controls. The fixture loads departments, accounts and cards with SQL,
 * logs in and grants two function rights. A test then clicks a department code, presses modify,
 * types an account and presses save. The account, card and state rows are condensed into short
 * strings, so one comparison shows both what changed and what had to stay. Replies to questions
 * are queued before the click that raises them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "assetdesk/codes/formbmdykm.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"
#include "platform/vcl/dialogs.h"
#include "printedpages.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;
using testsupport::Press;

// Departments 001 (with 00101 and 00102, of which 00102 has its own account) and 002, two
// accounts of the company, and three cards of the subtree of 001: one without an account, one
// with 00102's and one with an account of its own.
const char* Departments = R"(
update GL_Ztcs set bmbmfa='3-2-2'
delete PUBBMXX
delete FA_BMZJ
delete FA_Kp
insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('001', ' ', '总部''O', '0')
insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('00101', ' ', '一车间', '0')
insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('00102', ' ', '二车间', '2')
insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('002', ' ', '库房', '0')
insert into GL_Kmxx (gsdm, kmdm, kmmc, kmmx, syzt) values (' ', '9901', '折旧''甲', '1', '1')
insert into GL_Kmxx (gsdm, kmdm, kmmc, kmmx, syzt) values (' ', '9902', '折旧乙', '1', '1')
insert into FA_BMZJ (gsdm, bmdm, kmdm) values (' ', '00102', '9902')
)";

// An empty account becomes an SQL null, not '', so that CardAccounts can tell a card without an
// account from one that was blanked. The arguments enter the statement unescaped and must not
// contain a single quote.
std::string Card(int number, const std::string& dept, const std::string& account) {
    const std::string n = std::to_string(number);
    return "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, "
           "bmdm, zjkmdm) values (' ', " +
           n + ", 'K" + n + "', '01', '房屋', '楼', 1, '录入员', '20010301', '0', '1', '" + dept +
           "', " + (account.empty() ? "null" : "'" + account + "'") + ")\n";
}

class DeptAccounts : public AssetDeskFixture {
public:
    void SetUp() override {
        Sql(Departments);
        // Card 3 carries 9903, which no FA_BMZJ row holds, so saves for 001 must leave it alone.
        Sql(Card(1, "00101", "") + Card(2, "00102", "9902") + Card(3, "001", "9903"));
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        // Right 4 enables modifying and right 5 lets the window open for viewing; the rights test
        // withdraws them one after the other.
        Session().FunctionRights.at(4) = true;
        Session().FunctionRights.at(5) = true;
        // Drops what the start reported, so that Texts() holds only the messages of the test
        // itself.
        dialogs_.ClearMessages();
    }
    // Each department's account, or "-" without a row.
    std::string Accounts() {
        std::string text;
        for (const char* dept : {"001", "00101", "00102", "002"}) {
            // The aggregate returns one row even when nothing matches, and isnull then turns its
            // null into "-".
            const std::string account =
                Scalar(std::string("select isnull(max(kmdm), '-') from FA_BMZJ where bmdm='") +
                       dept + "'");
            text += std::string(dept) + "=" + account + " ";
        }
        return text;
    }
    // Prints null as "N" and a blanked account as nothing, so a blanked card 1 gives " 9902 9903"
    // with a leading space.
    std::string CardAccounts() {
        return Scalar("select isnull(rtrim(zjkmdm),'N') from FA_Kp where kpbh=1") + " " +
               Scalar("select isnull(rtrim(zjkmdm),'N') from FA_Kp where kpbh=2") + " " +
               Scalar("select isnull(rtrim(zjkmdm),'N') from FA_Kp where kpbh=3");
    }
    // One digit per department in the order 001, 00101, 00102, 002; the fixture starts at "0020".
    std::string States() {
        std::string text;
        for (const char* dept : {"001", "00101", "00102", "002"})
            text += Scalar(std::string("select syzt from PUBBMXX where bmdm='") + dept + "'");
        return text;
    }
};

TEST_F(DeptAccounts, SavingAnAccountReachesTheSubtreeAndItsCards) {
    TFormBMDYKM form(nullptr);
    // The caption follows bmbmfa: 3 digits, then 2, then 2, so 00101 lies one level below 001.
    EXPECT_EQ(form.LabelRule->Caption(), "部门代码分级：3-2-2");
    form.ClickCode("001");
    EXPECT_EQ(form.EditBMMC->Text(), "总部'O");
    EXPECT_EQ(form.ComboEditZJKM->Text(), "");
    EXPECT_FALSE(form.ComboEditZJKM->Enabled());

    // An account the company lacks is refused and nothing is written.
    Press(form.SpeedItemModify);
    ASSERT_TRUE(form.Modified());
    form.ComboEditZJKM->SetText("9999");
    Press(form.SpeedItemSave);
    // A refusal keeps the form in edit mode, which is why the next account is typed without
    // pressing modify again.
    EXPECT_TRUE(form.Modified());
    EXPECT_EQ(Accounts(), "001=- 00101=- 00102=9902 002=- ");

    form.ComboEditZJKM->SetText("9901");
    Press(form.SpeedItemSave);
    EXPECT_FALSE(form.Modified());
    // 00101 had no row and takes over 9901 from 001, while 00102 keeps its own 9902 and 002 lies
    // outside the subtree.
    EXPECT_EQ(Accounts(), "001=9901 00101=9901 00102=9902 002=- ");
    // Only card 1, which had no account, is filled.
    EXPECT_EQ(CardAccounts(), "9901 9902 9903");
    EXPECT_EQ(States(), "1120");  // the frozen 00102 keeps its state
    EXPECT_EQ(form.ComboEditZJKM->Text(), "9901 折旧'甲");
    EXPECT_EQ(form.DBTreeBMXX->Selected()->Text(), "001 总部'O");

    // A cancelled change leaves the rows; clearing the account removes the department's row
    // and blanks the cards that carried it.
    Press(form.SpeedItemModify);
    form.ComboEditZJKM->SetText("9902");
    Press(form.SpeedItemQX);
    EXPECT_EQ(Accounts(), "001=9901 00101=9901 00102=9902 002=- ");
    EXPECT_EQ(form.ComboEditZJKM->Text(), "9901 折旧'甲");
    Press(form.SpeedItemModify);
    form.ComboEditZJKM->SetText("");
    Press(form.SpeedItemSave);
    // Clearing does not travel down the tree as setting did: 00101 keeps the 9901 it received from
    // 001.
    EXPECT_EQ(Accounts(), "001=- 00101=9901 00102=9902 002=- ");
    // Card 1 belongs to 00101, yet it is blanked, because it carried the cleared 9901 and lies in
    // the subtree of 001.
    EXPECT_EQ(CardAccounts(), " 9902 9903");
    // 001 falls back from 1 to 0, while 00101 still has an account and stays at 1.
    EXPECT_EQ(States(), "0120");
    EXPECT_THAT(Texts(), ElementsAre("折旧科目：9999不存在，请重新输入。"));
    testsupport::KeepPicture(form, "fa-depts-bmdykm.png");
}

TEST_F(DeptAccounts, AFailedStatementLeavesEveryRowAsItWas) {
    // Makes the card update of the save fail inside the database. The constraint can be added
    // because the cards hold null, 9902 and 9903, and a check lets null pass.
    Sql("alter table FA_Kp add constraint CK_NoFailAccount check (zjkmdm <> '9901')");
    TFormBMDYKM form(nullptr);
    form.ClickCode("001");
    Press(form.SpeedItemModify);
    form.ComboEditZJKM->SetText("9901");
    Press(form.SpeedItemSave);
    EXPECT_THAT(Texts(), ElementsAre("存盘失败，请重试!"));
    // Account rows, cards and states are all compared, since a save that undid only the failing
    // statement would leave some of them changed.
    EXPECT_EQ(Accounts(), "001=- 00101=- 00102=9902 002=- ");
    EXPECT_EQ(CardAccounts(), "N 9902 9903");
    EXPECT_EQ(States(), "0020");
    // Zero shows that the failed save left no transaction open on this connection.
    EXPECT_EQ(Scalar("select @@trancount"), "0");
    // Unlike a refused entry, a failed save ends the edit mode and shows the stored account again,
    // which is empty here.
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(form.ComboEditZJKM->Text(), "");
}

TEST_F(DeptAccounts, AnUnknownUseStateIsRefusedBeforeAnyUpdate) {
    // The account typed below exists, so the state 7 is the only reason for the refusal.
    Sql("update PUBBMXX set syzt='7' where bmdm='002'");
    TFormBMDYKM form(nullptr);
    form.ClickCode("002");
    Press(form.NModifyAccount);  // the pop-up menu's item presses the same command
    form.ComboEditZJKM->SetText("9901");
    Press(form.SpeedItemSave);
    EXPECT_THAT(Texts(), ElementsAre("部门：002的使用状态不正确，不能保存。"));
    EXPECT_EQ(Accounts(), "001=- 00101=- 00102=9902 002=- ");
    EXPECT_EQ(States(), "0027");
    // The entry stays open for correction, as it does after an unknown account.
    EXPECT_TRUE(form.Modified());
}

TEST_F(DeptAccounts, LeavingTheDepartmentAsksAndTheRightsRule) {
    TFormBMDYKM form(nullptr);
    form.ClickCode("001");
    Press(form.SpeedItemModify);
    form.ComboEditZJKM->SetText("9902");
    // The question comes up inside ClickCode, so its answer has to be waiting beforehand.
    dialogs_.Answer(vcl::mrOk);
    form.ClickCode("002");  // saved; 001 stays selected
    EXPECT_EQ(Accounts(), "001=9902 00101=9902 00102=9902 002=- ");
    EXPECT_EQ(form.EditBMDM->Text(), "001");
    Press(form.SpeedItemModify);
    form.ComboEditZJKM->SetText("9901");
    dialogs_.Answer(vcl::mrCancel);
    form.ClickCode("002");  // dropped
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(form.EditBMDM->Text(), "002");
    EXPECT_EQ(Accounts(), "001=9902 00101=9902 00102=9902 002=- ");
    // Both questions name 001, the department being left, not 002, the one clicked.
    EXPECT_THAT(Texts(), ElementsAre("是否保存部门：001对应的折旧科目？",
                                     "是否保存部门：001对应的折旧科目？"));

    Session().FunctionRights.at(4) = false;
    // A new form is built after the right is gone; it still shows the account but offers neither
    // way to change it.
    TFormBMDYKM viewer(nullptr);
    viewer.ClickCode("001");
    EXPECT_FALSE(viewer.SpeedItemModify->Enabled());
    EXPECT_FALSE(viewer.NModifyAccount->Enabled());
    EXPECT_EQ(viewer.ComboEditZJKM->Text(), "9902 折旧乙");

    dialogs_.ClearMessages();
    Session().FunctionRights.at(5) = false;
    // Taken before the opener runs, so that an equal count afterwards proves no window was opened.
    const int open = app_->MainForm()->MDIChildCount();
    RunOpener("OpenDeptDepreciationAccounts", "部门对应折旧科目设置");
    EXPECT_THAT(Texts(), ElementsAre("对不起！您没有编辑和查阅部门对应折旧科目信息的权限。"));
    EXPECT_EQ(app_->MainForm()->MDIChildCount(), open);
}

// The list of departments with their accounts names each department once, though another
// company has a department and an account of the same codes.
TEST_F(DeptAccounts, TheListPrintsTheCompanysDepartmentsOnce) {
    // Repeats 00102 and 9902 under company X; matching by code without the company would list the
    // department twice.
    Sql("insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('00102', 'X', '外公司', '0')\n"
        "insert into GL_Kmxx (gsdm, kmdm, kmmc, kmmx, syzt) values ('X', '9902', '外科目', '1', "
        "'1')");
    ChoosePdfPrinter();
    TFormBMDYKM form(nullptr);
    common::TFormPrint& engine = form.ListPrint().Engine();
    // A modal preview would hold up the click below until it was closed, and the pages could not
    // be read.
    engine.Printer().SetPreviewFormModal(false);
    form.SpeedItemPreview->Click();
    const std::vector<std::string> texts = PageTexts(engine, 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "00102"), 1);
    EXPECT_THAT(texts, ::testing::Contains(std::string("二车间")));
    EXPECT_THAT(texts, ::testing::Contains(std::string("折旧乙")));
    EXPECT_THAT(texts, ::testing::Contains(std::string("部门对应折旧科目设置")));
    EXPECT_THAT(texts, ::testing::Not(::testing::Contains(std::string("外公司"))));
    // The engine is reached through the form, so the preview is closed while the form still
    // exists.
    ClosePreview(engine);
}

}  // namespace
}  // namespace assetdesk::testing
