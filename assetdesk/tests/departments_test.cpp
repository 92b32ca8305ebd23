/*
 * Drives the department window TFormJLBM and its staff editor over database tables: a test seeds
 * rows with Sql, builds the window, presses its commands, then compares tables, captions and
 * message texts. The window is built after the seeding, and rows changed by SQL later need a
 * refresh or a new selection before the window is used again. Answers to questions and scripts for
 * modal windows go into dialogs_ before the press that brings them up, because the press returns
 * after the modal window has closed. Messages pile up until they are cleared, so an exact
 * comparison covers everything since the last ClearMessages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assetdesk/codes/codelistprint.h"
#include "assetdesk/codes/codetreemenu.h"
#include "assetdesk/codes/formbjzyxx.h"
#include "assetdesk/codes/formeditbmfjcode.h"
#include "assetdesk/codes/formjlbm.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/formfind.h"
#include "common/controls/formpfilter.h"
#include "common/controls/smaskedit.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/tests/filterdialogscript.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "printedpages.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;
using testsupport::Press;

// A command of the department window's menus, found by name.
vcl::TMenuItem* Item(TFormJLBM& form, const char* name) {
    // The cast gives null for an unknown name and also for a component that is not a menu item.
    return dynamic_cast<vcl::TMenuItem*>(form.FindComponent(name));
}

// The scheme 3-2-2 makes codes of 3, 5 or 7 digits valid, as in 001, 00101 and 0010101. The tables
// emptied here are the ones whose whole contents the tests list or count.
const char* EmptyBooks = R"(
update GL_Ztcs set bmbmfa='3-2-2'
delete PUBBMXX
delete PUBZYXX
delete FA_BMZJ
delete FA_Kp
delete FA_Zjfp
)";

// Returns the statement without running it; the closing newline lets several be joined into one
// Sql call. The default company is a single blank, the one Codes asks for. State 0 is unused and 1
// is used; the delete test also has 2, which bars deletion as well.
std::string Dept(const std::string& code, const std::string& name, const char* state = "0",
                 const std::string& company = " ") {
    // The name and company are quoted, so a name like 库房'东 works. Code and state are pasted in as
    // they are and must hold no apostrophe.
    return "insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('" + code + "', " +
           base::QuotedStr(company) + ", " + base::QuotedStr(name) + ", '" + state + "')\n";
}

// The company is fixed to the blank one, and so are the category 群众 and the post 职员. The
// key-stepping test relies on that post when it expects a cancelled edit to go back to 职员.
std::string Staff(const std::string& code, const std::string& name, const std::string& dept,
                  const char* state = "0") {
    return "insert into PUBZYXX (zydm, gsdm, zyxm, bmdm, zylb, zw, syzt) values ('" + code +
           "', ' ', " + base::QuotedStr(name) + ", '" + dept + "', '群众', '职员', '" + state +
           "')\n";
}

// A card of a company whose department and using department are a department of the name.
std::string Card(int number, const std::string& company, const std::string& dept,
                 const std::string& name) {
    // The number is both the card's kpbh and the tail of its asset code, so card 3 gets K3, the
    // code the rename test uses in its FA_Zjfp row.
    const std::string n = std::to_string(number);
    return "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, "
           "bmdm, bmmc, sybmdm, sybm) values (" +
           base::QuotedStr(company) + ", " + n + ", 'K" + n +
           "', '01', '房屋', '楼', 1, '录入员', '20010301', '0', '1', '" + dept + "', " +
           base::QuotedStr(name) + ", '" + dept + "', " + base::QuotedStr(name) + ")\n";
}

// Gives each test empty department books and a fresh login. A test adds its own rows before it
// builds a window.
class Departments : public AssetDeskFixture {
public:
    void SetUp() override {
        // Runs before the login, so whatever the session reads of the books at its start is
        // already the 3-2-2 scheme.
        Sql(EmptyBooks);
        Login();
    }
    // The administrator logged in with the four department rights.
    void Login() {
        // The login window is modal, so its answers have to be scripted before Start shows it.
        ScriptLogin(Admin);
        // A fatal assertion leaves just this function. Called from SetUp it still keeps the test
        // body from running, since googletest skips the body after a fatal failure there.
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        // The rights are set on the running session, so they have to follow Start. The opener test
        // takes them away again.
        for (int right : {6, 7, 8, 9}) Session().FunctionRights.at(right) = true;
        // Drops whatever the login reported, so that tests compare only the messages they cause.
        dialogs_.ClearMessages();
    }
    // The trimmed codes of a table's rows of the company, in order, joined by ",".
    std::string Codes(const std::string& table, const std::string& column = "bmdm") {
        // The codes sort as text, which puts a parent right before its branch: 001, 00101, 002.
        // The trim removes the padding of fixed-width columns, and a table without rows gives an
        // empty string.
        std::string codes;
        for (const std::string& row : Rows("select rtrim(" + column + ") from " + table +
                                           " where gsdm=' ' order by " + column))
            codes += (codes.empty() ? "" : ",") + row;
        return codes;
    }
};

// The save checks of a new department in their order, each with its message.
TEST_F(Departments, AddRefusesInTheCheckOrderThenSavesAsTyped) {
    // This row supplies both duplicates tried below, the taken code 002 and the taken name 库房.
    Sql(Dept("002", "库房"));
    TFormJLBM form(nullptr);
    EXPECT_EQ(form.LabelBMFJ->Caption(), "部门分级：3-2-2");
    struct Case {
        const char* code;
        const char* name;
        const char* message;
    };
    // Each entry breaks a single rule. "0011" has 4 digits where 3-2-2 allows 3, 5 or 7; "00101"
    // has a valid length but its parent 001 does not exist yet; the last two collide with 002 库房,
    // first by code and then by name.
    const Case cases[] = {
        {"", "甲", "部门代码不满足分级方案：3-2-2，请重新输入。"},
        {"0011", "甲", "部门代码不满足分级方案：3-2-2，请重新输入。"},
        {"00101", "甲", "请输入00101部门代码的上级代码。"},
        {"001", " ", "请输入部门名称。"},
        {"002", "甲", "该部门代码已经存在，请重新输入。"},
        {"001", "库房", "部门名称不能重复，请重新输入。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs_.ClearMessages();
        Press(form.NAddDept);
        form.EditBMDM->SetText(c.code);
        form.EditBMMC->SetText(c.name);
        Press(form.BitBtnOk);
        EXPECT_EQ(Codes("PUBBMXX"), "002");  // refused: nothing written
        EXPECT_THAT(Texts(), ElementsAre(c.message));
        // A refusal keeps the window in the entry, so the loop has to cancel it before the next
        // department can be started.
        EXPECT_EQ(form.Mode(), TFormJLBM::TMode::Add);
        // Cancelling an entry with typed text asks first. The Yes is queued before the press, and
        // the question's text is cleared at the top of the next round.
        dialogs_.Answer(vcl::mrYes);
        Press(form.BitBtnCancel);
    }
    EXPECT_EQ(Codes("PUBBMXX"), "002");

    // The last cancel of the loop left its question among the messages, and the check for no
    // messages further down needs them gone.
    dialogs_.ClearMessages();
    Press(form.NAddDept);
    form.EditBMDM->SetText("001");
    form.EditBMMC->SetText("总部'O 中心");
    form.EditDHHM->SetText("010_88");
    Press(form.BitBtnOk);
    // A new row gets state 0 and an Xgr_ID of -1, which takes two characters and so needs the
    // width 2 in str. The apostrophe in the name and the underscore in the telephone number must
    // arrive unchanged.
    EXPECT_EQ(Scalar("select rtrim(bmmc)+'|'+rtrim(tel)+'|'+syzt+'|'+str(Jlr_ID,1)+'|'+"
                     "str(Xgr_ID,2) from PUBBMXX where bmdm='001'"),
              "总部'O 中心|010_88|0|1|-1");
    EXPECT_EQ(form.Mode(), TFormJLBM::TMode::Add);  // ready for the next department
    // The same code was refused in the loop for want of its parent. It is accepted now because 001
    // was saved just before.
    form.EditBMDM->SetText("00101");
    form.EditBMMC->SetText("一车间");
    Press(form.BitBtnOk);
    EXPECT_EQ(Codes("PUBBMXX"), "001,00101,002");
    // Nothing was typed since the last save, so this cancel asks nothing; the empty message list
    // below confirms it.
    Press(form.BitBtnCancel);
    EXPECT_EQ(form.Mode(), TFormJLBM::TMode::Browse);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    ASSERT_NE(form.DBTreeBMXX->FindNode("00101"), nullptr);
    // A node's text is the code, a blank and the name.
    EXPECT_EQ(form.DBTreeBMXX->FindNode("001")->Text(), "001 总部'O 中心");

    // A modification that is cancelled leaves the row.
    form.ClickCode("00101");
    Press(form.NModifyDept);
    // The code is locked while a department is modified; the name stays open to change.
    EXPECT_TRUE(form.EditBMDM->ReadOnly());
    form.EditBMMC->SetText("改掉");
    dialogs_.Answer(vcl::mrNo);
    Press(form.BitBtnCancel);
    EXPECT_EQ(form.Mode(), TFormJLBM::TMode::Modify);  // No keeps the entry
    dialogs_.Answer(vcl::mrYes);
    Press(form.BitBtnCancel);
    EXPECT_EQ(Scalar("select bmmc from PUBBMXX where bmdm='00101'"), "一车间");
    // The box goes back to the stored name along with the row staying as it was.
    EXPECT_EQ(form.EditBMMC->Text(), "一车间");
}

// A rename rewrites the copies of the name for the company's department only.
TEST_F(Departments, ARenameReachesCardsDepreciationRowsAndPayroll) {
    // Department 001 of company X shares code and name with ours, so an update that left out the
    // company would show up in card 3 and in the X rows. Card 2 and bmmc04 hold another
    // department's name and must stay, even though bmmc04 sits in the same row as a copy that
    // changes.
    Sql(Dept("001", "旧名", "1") + Dept("002", "别的") + Dept("001", "旧名", "0", "X") +
        Card(1, " ", "001", "旧名") + Card(2, " ", "002", "别的") + Card(3, "X", "001", "旧名") +
        "insert into FA_Zjfp (gsdm, gddm, kjnd, bmmc03, bmmc04) values (' ', 'K1', '2001', "
        "'旧名', '别的')\n"
        "insert into FA_Zjfp (gsdm, gddm, kjnd, bmmc03) values ('X', 'K3', '2001', '旧名')\n"
        "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) values "
        "(' ', '01', '在职', '001', '旧名', '1', '干部', 'A01', '张三', 'ZS')\n");
    TFormJLBM form(nullptr);
    form.ClickCode("001");
    // Department 001 is in state 1. That bars its deletion, as the delete test shows, but not its
    // renaming.
    EXPECT_TRUE(form.THBevelSY->Visible());
    Press(form.NModifyDept);
    // The apostrophe has to survive each statement that writes a copy, not just the one for the
    // department itself.
    form.EditBMMC->SetText("新名'引");
    Press(form.BitBtnOk);
    // Fatal on purpose: if the save had been refused, the comparisons below would all fail for
    // that one reason.
    ASSERT_EQ(form.Mode(), TFormJLBM::TMode::Browse);  // saved, the entry left
    // The rename must leave the state at 1.
    EXPECT_EQ(Scalar("select rtrim(bmmc)+'|'+syzt from PUBBMXX where gsdm=' ' and bmdm='001'"),
              "新名'引|1");
    EXPECT_EQ(Scalar("select rtrim(bmmc)+'|'+rtrim(sybm) from FA_Kp where kpbh=1"),
              "新名'引|新名'引");
    EXPECT_EQ(Scalar("select rtrim(bmmc)+'|'+rtrim(sybm) from FA_Kp where kpbh=2"), "别的|别的");
    EXPECT_EQ(Scalar("select rtrim(bmmc) from FA_Kp where kpbh=3"), "旧名");
    // Within one row the columns are treated separately: bmmc03 held the old name and changes,
    // bmmc04 held 别的 and stays.
    EXPECT_EQ(Scalar("select rtrim(bmmc03)+'|'+rtrim(bmmc04) from FA_Zjfp where gsdm=' '"),
              "新名'引|别的");
    EXPECT_EQ(Scalar("select rtrim(bmmc03) from FA_Zjfp where gsdm='X'"), "旧名");
    EXPECT_EQ(Scalar("select bmmc from PUBBMXX where gsdm='X'"), "旧名");
    EXPECT_EQ(Scalar("select bmmc from GZ_Zyxx where zydm='A01'"), "新名'引");
    EXPECT_EQ(form.DBTreeBMXX->FindNode("001")->Text(), "001 新名'引");
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());

    // A failing copy leaves the department and every copy with the old name, and says so.
    Sql("alter table FA_Zjfp add constraint CK_NoBadName check (bmmc03 <> '坏名')");
    // The names now in FA_Zjfp satisfy the new constraint, so it can be added, and the one name it
    // rejects is 坏名. The update of that table therefore fails while those of the department and
    // the cards could succeed alone.
    Press(form.NModifyDept);
    form.EditBMMC->SetText("坏名");
    Press(form.BitBtnOk);
    EXPECT_THAT(Texts(), ElementsAre("存盘失败，请重试。"));
    EXPECT_EQ(form.Mode(), TFormJLBM::TMode::Modify);
    // The department and the card still have the earlier name, so the save works as a whole or not
    // at all.
    EXPECT_EQ(Scalar("select bmmc from PUBBMXX where gsdm=' ' and bmdm='001'"), "新名'引");
    EXPECT_EQ(Scalar("select rtrim(bmmc) from FA_Kp where kpbh=1"), "新名'引");
    // Zero means the failed save ended its transaction and left none open on the connection.
    EXPECT_EQ(Scalar("select @@trancount"), "0");
    // The failed entry is still open, so it has to be given up before the next modification can
    // start.
    dialogs_.Answer(vcl::mrYes);
    Press(form.BitBtnCancel);

    // With the database's own rename trigger the window leaves the copies to it.
    Sql("create trigger TG_PUBBMXX_FAKP on PUBBMXX for update as declare @unused int");
    // The trigger just created does nothing but declare a variable. A card that keeps its old name
    // therefore proves that the window left the copies alone, since no trigger would have changed
    // them either.
    Press(form.NModifyDept);
    form.EditBMMC->SetText("第三名");
    Press(form.BitBtnOk);
    ASSERT_EQ(form.Mode(), TFormJLBM::TMode::Browse);  // saved, the entry left
    EXPECT_EQ(Scalar("select bmmc from PUBBMXX where gsdm=' ' and bmdm='001'"), "第三名");
    EXPECT_EQ(Scalar("select rtrim(bmmc) from FA_Kp where kpbh=1"), "新名'引");
}

// A set without some of the tables that copy the name renames the copies it has.
TEST_F(Departments, ARenameSkipsTheTablesTheSetLacks) {
    Sql(Dept("001", "旧名", "1") + Card(1, " ", "001", "旧名") +
        "drop table FA_Zjfp\ndrop table GZ_Gz\n");
    // A new login, whose server session meets the set without them.
    app_.reset();
    // The order matters: the old application goes first, then its session, and the new application
    // has to exist before Login uses app_.
    ResetSession();
    app_ = std::make_unique<TAssetDeskApp>();
    // Login starts the new application and also grants the function rights again, which belong to
    // the session.
    Login();
    TFormJLBM form(nullptr);
    form.ClickCode("001");
    Press(form.NModifyDept);
    form.EditBMMC->SetText("新名");
    Press(form.BitBtnOk);
    ASSERT_EQ(form.Mode(), TFormJLBM::TMode::Browse);  // saved, the entry left
    // The absent tables are passed over silently; a failed save would have shown a message here.
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Scalar("select rtrim(bmmc)+'|'+rtrim(sybm) from FA_Kp where kpbh=1"), "新名|新名");
    EXPECT_EQ(Scalar("select bmmc from PUBBMXX where gsdm=' ' and bmdm='001'"), "新名");
}

// The branch 001 has two subordinates, one with a staff member and one with an account row, while
// 002 has both of its own and must survive. Deletion is tried against three obstacles first, then
// with No and finally with Yes.
TEST_F(Departments, DeleteRemovesTheBranchItsStaffAndAccountsUnlessInUse) {
    Sql(Dept("001", "总部") + Dept("00101", "一车间") + Dept("00102", "二车间") +
        Dept("002", "库房") + Staff("A01", "张三", "00101") + Staff("A02", "李四", "002") +
        "insert into FA_BMZJ (gsdm, bmdm, kmdm) values (' ', '00102', '1502')\n"
        "insert into FA_BMZJ (gsdm, bmdm, kmdm) values (' ', '002', '1502')\n");
    TFormJLBM form(nullptr);
    struct Refusal {
        const char* setup;
        const char* undo;
        const char* message;
    };
    // Each setup places one obstacle on a branch that could otherwise be deleted: on the
    // department itself, on a subordinate, on a staff member of a subordinate. Its undo removes
    // it, so the next message has a single cause.
    const Refusal refusals[] = {
        {"update PUBBMXX set syzt='1' where bmdm='001'",
         "update PUBBMXX set syzt='0' where bmdm='001'", "指定部门已经使用或冻结，不能被删除。"},
        {"update PUBBMXX set syzt='2' where bmdm='00102'",
         "update PUBBMXX set syzt='0' where bmdm='00102'",
         "下级部门中有已经使用或冻结的部门，不能被删除。"},
        {"update PUBZYXX set syzt='1' where zydm='A01'",
         "update PUBZYXX set syzt='0' where zydm='A01'",
         "指定部门中有已经使用或被冻结的职员，不能被删除。"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        Sql(r.setup);
        // The state was changed by SQL, outside the window, so the list is read again before 001
        // is selected.
        Press(form.SpeedItemRefresh);
        form.ClickCode("001");
        dialogs_.ClearMessages();
        Press(form.NDeleteDept);
        // Exactly one message means that the checks run before the question; a refused deletion is
        // not offered for confirmation.
        EXPECT_THAT(Texts(), ElementsAre(r.message));
        Sql(r.undo);
    }
    Press(form.SpeedItemRefresh);
    form.ClickCode("001");
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrNo);
    Press(form.NDeleteDept);
    // Answering No keeps the whole branch.
    EXPECT_EQ(Codes("PUBBMXX"), "001,00101,00102,002");
    dialogs_.Answer(vcl::mrYes);
    Press(form.NDeleteDept);
    // The question appears twice because messages were not cleared between the No and the Yes.
    EXPECT_THAT(Texts(), ElementsAre("当前部门及其所有下级部门将被彻底删除，确定继续吗？",
                                     "当前部门及其所有下级部门将被彻底删除，确定继续吗？"));
    EXPECT_EQ(Codes("PUBBMXX"), "002");
    // A01 belonged to 00101, not to 001 itself, so the staff of subordinates goes with the branch.
    // The same holds for the account row of 00102 below.
    EXPECT_EQ(Codes("PUBZYXX", "zydm"), "A02");
    EXPECT_EQ(Codes("FA_BMZJ"), "002");
    EXPECT_EQ(form.DBTreeBMXX->FindNode("001"), nullptr);
}

// One editor window is taken through a refused, a corrected and a completed save, then reopened to
// save on closing. The second half checks deletion from the staff list.
TEST_F(Departments, TheStaffEditorAddsModifiesAndRefuses) {
    Sql(Dept("001", "总部") + Dept("00101", "一车间") + Staff("A01", "张三", "001"));
    TFormJLBM form(nullptr);
    form.ClickCode("00101");
    dialogs_.OnModal("FormBJZYXX", [this](vcl::TCustomForm& f) {
        auto& editor = dynamic_cast<TFormBJZYXX&>(f);
        // A new record starts with the department selected in the tree, and this prefilled value
        // does not count as a change.
        EXPECT_EQ(editor.SMaskEditBMDM->Text(), "00101");
        EXPECT_FALSE(editor.Dirty());
        EXPECT_EQ(editor.EditSFZH->MaxLength(), 18) << "the national identity number fits";
        // A01 works in 001, while this record is for 00101, so a staff code must be unique across
        // departments.
        editor.EditZYDM->SetText("A01");
        editor.EditZYXM->SetText("O'王五");
        editor.EditZW->SetText("技术员");
        Press(editor.BitBtnConfirm);  // the code is taken
        EXPECT_TRUE(editor.Dirty());
        editor.EditZYDM->SetText("B01");
        // The code is free now, so the unknown department 009 is the one thing left to refuse.
        editor.SMaskEditBMDM->SetText("009");
        Press(editor.BitBtnConfirm);
        EXPECT_TRUE(editor.Dirty());
        editor.SMaskEditBMDM->SetText("00101");
        // Confirming saves but leaves the editor open. The record is then an existing one without
        // changes, which is why closing it afterwards asks nothing.
        Press(editor.BitBtnConfirm);
        EXPECT_FALSE(editor.Dirty());
        EXPECT_FALSE(editor.NewRecord());
        testsupport::KeepPicture(editor, "fa-depts-bjzyxx.png");
        editor.SetModalResult(vcl::mrOk);
    });
    Press(form.SpeedItemAdd);
    EXPECT_THAT(Texts(), ElementsAre("该职员已经存在。", "输入的部门代码不存在，请重新输入。"));
    // The value OWW in zjm comes from the name O'王五: the letter O stays, the apostrophe is
    // dropped, and 王 (wang) and 五 (wu) give a W each. The category 群众 was never typed, so it is
    // the editor's default.
    EXPECT_EQ(Scalar("select rtrim(zyxm)+'|'+rtrim(zjm)+'|'+rtrim(bmdm)+'|'+rtrim(zw)+'|'+"
                     "rtrim(zylb)+'|'+syzt+'|'+str(jlr_id,1) from PUBZYXX where zydm='B01'"),
              "O'王五|OWW|00101|技术员|群众|0|1");
    EXPECT_EQ(form.Staff().RecordCount(), 1);  // the staff of 00101

    dialogs_.OnModal("FormBJZYXX", [](vcl::TCustomForm& f) {
        auto& editor = dynamic_cast<TFormBJZYXX&>(f);
        // The list of 00101 holds one row, so the editor opens on B01.
        EXPECT_EQ(editor.EditZYXM->Text(), "O'王五");
        EXPECT_TRUE(editor.EditZYDM->ReadOnly());
        editor.EditZW->SetText("工程师");
        editor.EditSFZH->SetText("11010519491231002X");
        editor.SetModalResult(vcl::mrOk);  // closing asks; Yes saves
    });
    dialogs_.ClearMessages();
    // Closing with changes asks, and Yes must save them, since the script itself presses no
    // confirm button.
    dialogs_.Answer(vcl::mrYes);
    Press(Item(form, "NStaffModify"));
    EXPECT_THAT(Texts(), ElementsAre("职员信息内容已发生变化，退出前是否保存？"));
    // The saved change sets xgr_id to 1, and the number keeps all 18 characters with its closing
    // X.
    EXPECT_EQ(Scalar("select rtrim(zw)+'|'+str(xgr_id,1)+'|'+sfzh from PUBZYXX where zydm='B01'"),
              "工程师|1|11010519491231002X");

    // A used staff member stays; another is deleted after the question.
    Sql("update PUBZYXX set syzt='1' where zydm='B01'");
    // Selecting 001 reads the list again, so it includes the state just set by SQL.
    form.ClickCode("001");
    dialogs_.ClearMessages();
    form.Staff().First();
    // The list of 001 also holds the staff of its subordinate: A01 of 001 and B01 of 00101. They
    // stand in code order, so Last is the used B01 and First is A01.
    ASSERT_EQ(form.Staff().RecordCount(), 2);
    form.Staff().Last();
    Press(form.SpeedItemDelete);
    form.Staff().First();
    dialogs_.Answer(vcl::mrYes);
    Press(form.SpeedItemDelete);
    // The used B01 is refused without a question; A01 brings the question and goes with the queued
    // Yes.
    EXPECT_THAT(Texts(),
                ElementsAre("指定职员已经使用，不能被删除。", "当前职员将被删除，确定继续吗？"));
    EXPECT_EQ(Codes("PUBZYXX", "zydm"), "B01");
    testsupport::KeepPicture(form, "fa-depts-jlbm.png");
}

TEST_F(Departments, TheCodeSchemeChangesOnlyWithoutDepartments) {
    Sql(Dept("001", "总部"));
    TFormJLBM form(nullptr);
    Press(form.NScheme);
    // With a department present the command ends in this message; no editor script is queued at
    // this point.
    EXPECT_THAT(Texts(), ElementsAre("部门已建立,不能修改部门分级代码"));
    Sql("delete PUBBMXX");
    // The rows were deleted by SQL, so the window has to read the list again before the scheme can
    // be opened.
    Press(form.SpeedItemRefresh);
    dialogs_.OnModal("FormEditBMFJcode", [](vcl::TCustomForm& f) {
        auto& editor = dynamic_cast<TFormEditBMFJcode&>(f);
        // The length is the sum of the levels, 3+2+2 = 7. SpinEdits counts from zero, so index 2
        // is the third level and index 3 the unused fourth, which shows 0.
        EXPECT_EQ(editor.LabelScheme->Caption(), "3-2-2");
        EXPECT_EQ(editor.LabelLength->Caption(), "7");
        EXPECT_EQ(editor.SpinEdits[2]->Value(), 2);
        EXPECT_EQ(editor.SpinEdits[3]->Value(), 0);
        editor.SpinEdits[3]->SetFocus();
        editor.SpinEdits[3]->SetValue(6);  // 13 digits: not taken
        EXPECT_EQ(editor.LabelScheme->Caption(), "3-2-2");
        // 3+2+2+4 = 11 digits are accepted, where the 13 of 3+2+2+6 left the scheme as it was.
        editor.SpinEdits[3]->SetValue(4);
        EXPECT_EQ(editor.LabelScheme->Caption(), "3-2-2-4");
        EXPECT_EQ(editor.LabelLength->Caption(), "11");
        testsupport::KeepPicture(editor, "fa-depts-bmfjcode.png");
        editor.SpinEdits[1]->SetFocus();
        // A zero ends the scheme at that level, so just the 3 remains. The later boxes keep their
        // values, and giving the second level a 3 brings them back as 3-3-2-4.
        editor.SpinEdits[1]->SetValue(0);
        EXPECT_EQ(editor.LabelScheme->Caption(), "3");
        editor.SpinEdits[1]->SetValue(3);
        Press(editor.BitBtnOk);
    });
    Press(form.NScheme);
    // The new scheme must reach the table, the running session and the window's label.
    EXPECT_EQ(Scalar("select bmbmfa from GL_Ztcs"), "3-3-2-4");
    EXPECT_EQ(Session().GszDeptCodeRule, "3-3-2-4");
    EXPECT_EQ(form.LabelBMFJ->Caption(), "部门分级：3-3-2-4");
}

TEST_F(Departments, TheOpenerChecksTheFourRights) {
    const int before = app_->MainForm()->MDIChildCount();  // the desk
    for (int right : {6, 7, 8, 9}) Session().FunctionRights.at(right) = false;
    RunOpener("OpenDepartments", "部门设置");
    EXPECT_THAT(Texts(), ElementsAre("对不起,你没有没有编辑部门信息的权限。"));
    EXPECT_EQ(app_->MainForm()->MDIChildCount(), before);
    // One right of the four is enough to open the window, but it does not bring the others: adding
    // a department stays disabled below.
    Session().FunctionRights.at(9) = true;
    RunOpener("OpenDepartments", "部门设置");
    // The second call must find the window already open, so the count of children rises by one.
    RunOpener("OpenDepartments", "部门设置");
    EXPECT_EQ(app_->MainForm()->MDIChildCount(), before + 1);
    auto* open = dynamic_cast<TFormJLBM*>(app_->MainForm()->FindMDIChild(TFormJLBM::Caption));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->NAddDept->Enabled());
}

TEST_F(Departments, TheDepartmentListPrintsAfterTheSetUpWithStatesAsWords) {
    // 001 names A01 as fzrdm; the printed list has to show the person's name 张三 for it.
    Sql(Dept("001", "总部", "1") + Dept("002", "库房'东") + Staff("A01", "张三", "001") +
        "update PUBBMXX set fzrdm='A01' where bmdm='001'\n");
    ChoosePdfPrinter();
    TFormJLBM form(nullptr);
    common::TFormPrint& engine = form.DepartmentPrint().Engine();
    // With a modal preview the click would not return until it was closed. This way it stays open
    // while the pages are read.
    engine.Printer().SetPreviewFormModal(false);
    // The page set-up comes up before the preview and has to be accepted for the printing to go
    // on.
    dialogs_.OnModal("FormPageSet", [](vcl::TCustomForm& f) { f.SetModalResult(vcl::mrOk); });
    auto* preview = dynamic_cast<vcl::TMenuItem*>(form.FindComponent("NDeptPreview"));
    ASSERT_NE(preview, nullptr);
    preview->Click();
    const std::vector<std::string> texts = PageTexts(engine, 1);
    // The states 1 and 0 appear as 已使用 and 未使用. The apostrophe in 库房'东 is there to show that it
    // passes through the print unharmed.
    for (const char* text : {"部门信息表", "负责人姓名", "张三", "已使用", "未使用", "库房'东"})
        EXPECT_THAT(texts, ::testing::Contains(std::string(text))) << text;
    // The preview is still open at this point and is closed while the form and its print engine
    // exist.
    ClosePreview(engine);
}

// Page Down and Page Up step to the next and the previous record, Ctrl+End and Ctrl+Home go to the
// ends. A changed record blocks the stepping until it is confirmed or cancelled.
TEST_F(Departments, TheStaffEditorStepsByKeysOnlyWhileTheRecordIsUnchanged) {
    Sql(Dept("001", "总部") + Staff("A01", "张三", "001") + Staff("A02", "李四", "001") +
        Staff("A03", "王五", "001"));
    TFormJLBM form(nullptr);
    form.ClickCode("001");
    form.Staff().First();
    dialogs_.OnModal("FormBJZYXX", [this](vcl::TCustomForm& f) {
        auto& editor = dynamic_cast<TFormBJZYXX&>(f);
        EXPECT_EQ(editor.EditZYDM->Text(), "A01");
        EXPECT_FALSE(editor.BitBtnPrior->Enabled());
        editor.SimulateKeyDown(vcl::VK_NEXT, {});
        EXPECT_EQ(editor.EditZYDM->Text(), "A02");
        editor.SimulateKeyDown(vcl::VK_END, {vcl::ssCtrl});
        EXPECT_EQ(editor.EditZYDM->Text(), "A03");
        EXPECT_FALSE(editor.BitBtnNext->Enabled());
        // This change makes the record dirty, so the Page Up that follows is refused and A03
        // stays.
        editor.EditZW->SetText("主任");
        editor.SimulateKeyDown(vcl::VK_PRIOR, {});
        EXPECT_EQ(editor.EditZYDM->Text(), "A03");
        dialogs_.Answer(vcl::mrYes);
        editor.SimulateKeyDown('C', {vcl::ssCtrl});  // cancel editing
        EXPECT_FALSE(editor.Dirty());
        // Cancelling brings back the stored post, the one that Staff writes.
        EXPECT_EQ(editor.EditZW->Text(), "职员");
        editor.SimulateKeyDown(vcl::VK_HOME, {vcl::ssCtrl});
        EXPECT_EQ(editor.EditZYDM->Text(), "A01");
        // The record is unchanged again, so Escape leaves without a question, as the two messages
        // compared below show.
        editor.SimulateKeyDown(vcl::VK_ESCAPE, {});
    });
    Press(Item(form, "NStaffModify"));
    dialogs_.OnModal("FormFind", [](vcl::TCustomForm& f) {
        auto& find = dynamic_cast<common::TFormFind&>(f);
        find.ComboBoxDM->SetText("A02");
        find.BitBtnFind->Click();
        find.SetModalResult(vcl::mrCancel);
    });
    form.SpeedItemFind->Click();
    // Finding a code moves the staff list to its row. The field may be padded to its column's
    // width, so just the first three characters are compared.
    EXPECT_EQ(form.Staff().FieldByName("zydm").AsString().substr(0, 3), "A02");
    EXPECT_THAT(Texts(), ElementsAre("当前职员已发生变化，请先确认或取消编辑结果。",
                                     "职员信息已发生变化，确实要放弃当前编辑结果吗？"));
    EXPECT_EQ(Scalar("select zw from PUBZYXX where zydm='A03'"), "职员");
}

// The table is dropped after the login, so the failure arises when the window reads its staff.
TEST_F(Departments, AWindowWhoseStaffCannotBeReadDoesNotOpen) {
    Sql("drop table PUBZYXX");
    const int open = app_->MainForm()->MDIChildCount();
    RunOpener("OpenDepartments", "部门设置");
    // Handles queued messages before the children are counted, so that a window released through
    // the queue is no longer among them.
    vcl::Application->ProcessMessages();
    EXPECT_THAT(Texts(), ElementsAre("打开数据表出错，请重试。"));
    EXPECT_EQ(app_->MainForm()->MDIChildCount(), open);
}

TEST_F(Departments, TheStaffListIsFilteredAndRestored) {
    Sql(Dept("001", "总部") + Staff("A01", "张三", "001") + Staff("A02", "O'王五", "001") +
        Staff("A03", "王六", "001"));
    TFormJLBM form(nullptr);
    form.ClickCode("001");
    EXPECT_EQ(form.THDBGridZYXX->Columns().Count(), 10);
    EXPECT_EQ(form.THDBGridZYXX->Columns().Items(1)->Title().Caption(), "职员姓名");
    // The condition matches anywhere in the name: 王 finds 王六 and also O'王五, where it is not the
    // first character, but not 张三.
    common::testing::AnswerFilterWithLike(dialogs_, "职员姓名", "王");
    form.SpeedItemFilter->Click();
    EXPECT_EQ(form.Staff().RecordCount(), 2);
    // A filtered list can still be edited, and restoring it below brings the third row back.
    EXPECT_TRUE(form.SpeedItemDelete->Enabled());
    testsupport::KeepPicture(form, "fa-depts-jlbm-filtered.png");
    form.SpeedItemRestore->Click();
    EXPECT_EQ(form.Staff().RecordCount(), 3);
}

// The identity-number box takes what its column holds: the 18-digit national number in a set
// made now, the old 15 digits where an earlier set's column was never widened.
TEST_F(Departments, TheIdentityNumberBoxTakesWhatItsColumnHolds) {
    Sql(Dept("001", "总部"));
    // The order of the cases matters, since the change to the column is not taken back. PUBZYXX
    // has no rows here, so narrowing it to 15 cuts nothing off.
    const std::pair<const char*, int> cases[] = {{"", 18},
                                                 {"alter table PUBZYXX alter column sfzh char(15) not null", 15}};
    for (const auto& [change, length] : cases) {
        SCOPED_TRACE(length);
        if (*change) ServerSql(change);
        // The window is built anew after the column was changed, so each round meets the column as
        // it is then.
        TFormJLBM form(nullptr);
        form.ClickCode("001");
        // Stays 0 if the editor never opens, so that case fails the comparison as well.
        int shown = 0;
        dialogs_.OnModal("FormBJZYXX", [&](vcl::TCustomForm& f) {
            shown = dynamic_cast<TFormBJZYXX&>(f).EditSFZH->MaxLength();
            f.SetModalResult(vcl::mrCancel);
        });
        Press(form.SpeedItemAdd);
        EXPECT_EQ(shown, length);
    }
}

}  // namespace
}  // namespace assetdesk::testing
