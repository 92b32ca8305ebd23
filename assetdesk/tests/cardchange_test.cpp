/*
 * Exercises the form on which the changes of a single card are entered, saved, audited and
 * deleted. The helpers act as a user would: they choose the card through the tree, open the grid's
 * in-place editor, pick or type a value and answer the picker dialog. The tests then compare the
 * grid's cells, the messages shown and the rows of FA_Bdd and FA_Kp. The form reads a card when
 * its category is listed, so data changed by SQL must be followed by ShowCard before it counts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "assetdesk/cardforms/formkpchange.h"
#include "assetdesk/cards/cardaudit.h"
#include "assetdesk/session/sessioncards.h"
#include "cardbooks.h"
#include "common/controls/dbtree.h"
#include "common/controls/popuplistbox.h"
#include "common/controls/wgridinplaceedit.h"
#include "common/controls/wstringgrid.h"
#include "common/pickers/formselectbm.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"
#include "testsupport/tempfolder.h"

namespace assetdesk::testing {
namespace {

using Form = Tform_KPchange;

// The register's books with real names on the cards, the departments' accounts, the change
// rights; the operator may audit what he entered.
class CardChange : public CardBooks {
public:
    // Adds to the base books what the change kinds read: a state, a way of acquisition, a using
    // department and amounts. The salvage of 50 agrees with the rate 0.05 on a value of 1000. The
    // base SetUp must come first, as it empties and refills FA_Kp.
    void SetUp() override {
        CardBooks::SetUp();
        Sql("update FA_Kp set bmmc='行政部' where bmdm in ('01', '0101')\n"
            "update FA_Kp set bmmc='生产部' where bmdm='02'\n"
            "update FA_Kp set bmmc='销售部' where bmdm='03'\n"
            "update FA_Kp set zkmc='在用', zkdm='1001', zjfs='直接购入', sybm='生产部', "
            "sybmdm='02', yynx=26, jcz=50, jz=1000, gzzl=0, ljgzl=0, gdsl=1, jzzbj=0\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '01', '550201')\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '02', '4105')\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '03', '550101')");
        // The rights test shows their use: with 50 alone the form opens for viewing, while adding,
        // deleting and auditing are refused.
        for (int right : {47, 48, 49, 50}) Session().FunctionRights.at(right) = true;
        Session().FblAuditOwn = true;
        dialogs_.ClearMessages();
    }
    // Hides the Open of the base class, which opens the register instead. A second call while the
    // window is open gives the same form.
    Form& Open() {
        app_->MainForm()->MenuItem("NKPChange").Click();
        auto* form = dynamic_cast<Form*>(app_->MainForm()->FindMDIChild("form_KPchange"));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    // The category's cards listed afresh, the card of the code made current.
    static void ShowCard(Form& form, const std::string& lbdm, const std::string& gddm) {
        // The other category is selected first so that the second selection is a real change, even
        // when the wanted category was already current. Without it the list could keep values from
        // before a test's SQL.
        form.DBTree_LB->SetSelected(form.DBTree_LB->FindNode(lbdm == "01" ? "02" : "01"));
        form.DBTree_LB->SetSelected(form.DBTree_LB->FindNode(lbdm));
        data::TClientDataSet& list = form.ClientDataSet_KPdata;
        // Returning at the match leaves the data set on that record, and this is what makes the
        // card current.
        for (list.First(); !list.Eof(); list.Next())
            if (base::Trim(list.FieldByName("gddm").AsString()) == gddm) return;
        FAIL() << "no card " << gddm;
    }
    // Row and column are set before F2, since the key opens the editor on the current cell.
    static common::TWGridInplaceEdit& Editor(Form& form, int col, int row) {
        common::TWStringgrid* grid = form.WStringgrid_BD;
        grid->SetFocus();
        grid->SetRow(row);
        grid->SetCol(col);
        grid->SimulateKeyDown(vcl::VK_F2);
        auto* editor = static_cast<common::TWGridInplaceEdit*>(grid->InplaceEditor());
        // Throws because a function that returns a reference can't use the fatal ASSERT macros,
        // which need a void return.
        if (!editor) throw std::runtime_error("no editor");
        return *editor;
    }
    // The kind chosen from the kind column's list of the last row.
    static void PickKind(Form& form, const std::string& name) {
        // A row just added is the last one, so the helpers for picking, typing and reading all
        // address RowCount() - 1.
        const int row = form.WStringgrid_BD->RowCount() - 1;
        common::TWGridInplaceEdit& editor = Editor(form, Form::colKind, row);
        editor.DropDown();
        vcl::TStrings& items = editor.List().Items();
        int at = -1;
        for (int i = 0; i < items.Count(); ++i)
            if (items[i] == name) at = i;
        // An index of -1 means that the kind isn't offered; the test must stop here rather than
        // select it.
        ASSERT_GE(at, 0) << name;
        // The selection also sets off the checks of the kind, so refusal messages appear during
        // this call and not at the save.
        editor.List().SimulateSelect(at);
    }
    // Typed into a cell of the last row, Return ending the edit.
    static void TypeCell(Form& form, int col, const std::string& text) {
        const int row = form.WStringgrid_BD->RowCount() - 1;
        common::TWGridInplaceEdit& editor = Editor(form, col, row);
        // The old text is cleared directly, but the new one goes in key by key, so that the
        // editor's filter takes part: typing 12a0 leaves 120.
        editor.SetText("");
        editor.SimulateTyping(text);
        editor.SimulateKeyPress('\r');
    }
    // A cell's ellipsis answered with the node of the code.
    void PickCell(Form& form, int col, const std::string& code) {
        // The answer is prepared before the ellipsis is clicked, because that click opens the
        // picker. The code is captured by value, so the handler doesn't depend on this call's
        // argument.
        dialogs_.OnModal("FormSelectBM", [code](vcl::TCustomForm& shown) {
            auto& picker = dynamic_cast<common::TFormSelectBM&>(shown);
            picker.DBTreeBM->SimulateSelect(picker.DBTreeBM->FindNode(code));
            picker.ButtonOk->Click();
        });
        const int row = form.WStringgrid_BD->RowCount() - 1;
        Editor(form, col, row).Button().Click();
    }
    std::string Cell(Form& form, int col) {
        return form.WStringgrid_BD->Cells(col, form.WStringgrid_BD->RowCount() - 1);
    }
    // The columns are pasted into the query as they stand, so a case may pass an expression such
    // as a convert or two joined columns, as long as it yields one value.
    std::string Card(const std::string& gddm, const std::string& columns) {
        return Scalar("select " + columns + " from FA_Kp where gddm='" + gddm + "'");
    }
};

// Takes one card, ZC02, through fifteen kinds of change, each added, saved and audited before the
// next. Each round starts from the card the previous ones left behind.
TEST_F(CardChange, EveryKindIsAddedSavedAndAuditedIntoItsCard) {
    struct TCase {
        const char* kind;
        const char* before;  // as the row shows it
        const char* typed;   // typed after value, or empty
        const char* picked;  // the code picked for the after value (or the reason)
        const char* card;    // the card's column after the audit
        // The text as SQL converts the column, with its decimals: a quantity of 3 comes back as
        // 3.00000.
        const char* expected;
    };
    // The order of the cases matters. The rise leaves 1500, which the reduction shows as its
    // before value and turns into 1200; the salvage of 60.00 and the rate of 0.03333 are computed
    // from that 1200. The removal stands last because it writes the card off.
    const std::vector<TCase> cases = {
        {"数量变动", "1", "3", "", "convert(varchar,gdsl)", "3.00000"},
        {"原值增加", "1000.00", "1500", "", "convert(varchar,yz)", "1500.00"},
        {"原值减少", "1500.00", "1200", "", "convert(varchar,yz)", "1200.00"},
        {"部门转移", "行政部", "", "02", "rtrim(bmdm)+rtrim(bmmc)", "02生产部"},
        {"使用状况变动", "在用", "", "1002", "rtrim(zkdm)", "1002"},
        {"折旧方法变动", "平均年限法（一）", "", "05", "convert(varchar,zjff)", "5"},
        {"使用部门变动", "生产部", "", "03", "rtrim(sybmdm)", "03"},
        {"使用年限变动", "10", "12", "", "convert(varchar,yjnx)", "12"},
        {"累计折旧变动", "0.00", "100", "", "convert(varchar,ljzj)", "100.00"},
        {"工作总量变动", "0.00", "5000", "", "convert(varchar,gzzl)", "5000.00"},
        {"资产类别变动", "机器", "", "01", "rtrim(lbdm)", "01"},
        // The new category brought its salvage: 5% of 1,200.00.
        {"净残值变动", "60.00", "40", "", "convert(varchar,jcz)", "40.00"},
        // The salvage set the rate: 40 of 1,200.00.
        {"净残值率变动", "0.03333", "0.04", "", "convert(varchar,jczl)", "0.04"},
        {"减值准备", "0.00", "30", "", "convert(varchar,jzzbj)", "30.00"},
        {"资产减少", "1200.00", "", "2001", "yzx", "1"},
    };
    Form& form = Open();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The card is found in its category of the moment.
        ShowCard(form, Card("ZC02", "rtrim(lbdm)"), "ZC02");
        dialogs_.ClearMessages();
        ASSERT_TRUE(form.Speed_add->Enabled());
        form.Speed_add->Click();
        EXPECT_TRUE(form.speed_save->Enabled());
        PickKind(form, c.kind);
        EXPECT_EQ(Cell(form, Form::colKind), c.kind);
        EXPECT_EQ(Cell(form, Form::colBefore), c.before);
        EXPECT_EQ(Cell(form, Form::colAudit), "未审核");
        EXPECT_EQ(Cell(form, Form::colDate), "20010320");
        if (*c.typed) TypeCell(form, Form::colAfter, c.typed);
        // A removal has no after value to pick; its code goes into the reason column.
        if (std::string(c.kind) == "资产减少")
            PickCell(form, Form::colReason, c.picked);
        else if (*c.picked)
            PickCell(form, Form::colAfter, c.picked);
        form.speed_save->Click();
        // The records of earlier rounds are audited by now, so the highest number still at ysh '0'
        // belongs to the row just saved. With no such row max yields NULL, which the next line
        // takes as a failed save and reports with the messages shown.
        const std::string stored = Scalar(
            "select convert(varchar,max(bddbh)) from FA_Bdd where gddm='ZC02' and ysh='0'");
        ASSERT_NE(stored, "NULL") << "saved: " << ::testing::PrintToString(Texts());
        // Makes the saved row the one that the audit button works on.
        form.RowClicked(form.WStringgrid_BD->RowCount() - 1);
        ASSERT_TRUE(form.Speed_check->Enabled());
        if (std::string(c.kind) == "资产减少") {
            // A removal waits for the month's depreciation voucher.
            dialogs_.ClearMessages();
            // The first click must be refused and leave the record at '0'. Only after the
            // statement below sets the voucher flag does the click shared by all kinds succeed.
            form.Speed_check->Click();
            EXPECT_EQ(Texts().back(), stored + "号变动记录:本月没有计提折旧,不能审核减少变动");
            EXPECT_EQ(Scalar("select ysh from FA_Bdd where bddbh=" + stored), "0");
            Sql("update FA_Rq set zjpz='1'");
        }
        form.Speed_check->Click();
        EXPECT_EQ(Scalar("select ysh from FA_Bdd where bddbh=" + stored), "1")
            << ::testing::PrintToString(Texts());
        EXPECT_EQ(Card("ZC02", c.card), c.expected);
        // A card that left the category listed leaves the list with it.
        if (form.Card().gddm == "ZC02") {
            EXPECT_EQ(form.WStringgrid_BD->Cells(Form::colAudit,
                                                 form.WStringgrid_BD->RowCount() - 1),
                      "已审核");
        }
    }
    // The card written off in the month is still listed, and takes no change more.
    EXPECT_EQ(form.Card().gddm, "ZC02");
    // The audited removal set yzx to '1', so the add button now answers with a message.
    dialogs_.ClearMessages();
    form.Speed_add->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"该资产已注销,不能作变动"});
}

// The audit is called directly, without the register form. ReadCard fills the card that AuditCard
// then works from, so it has to succeed first.
TEST_F(CardChange, TheSystemsNewAssetRecordIsNotAChangeRow) {
    // Card 21 audited as a new asset brings its kind '1' record along.
    TSessionCards cards;
    TAuditCard card;
    TCardAudit audit(cards.Context());
    ASSERT_TRUE(audit.ReadCard("ZC21", card));
    audit.AuditCard(card);
    // Proves that the record exists; otherwise an empty grid below would show nothing about its
    // being left out.
    EXPECT_EQ(Scalar("select count(*) from FA_Bdd where gddm='ZC21' and bdlx='1'"), "1");
    Form& form = Open();
    ShowCard(form, "01", "ZC21");
    EXPECT_TRUE(form.WStringgrid_BD->IsRowEmpty(1));
    // Two rows are the heading and one empty row, which is how the grid looks for a card without
    // changes.
    EXPECT_EQ(form.WStringgrid_BD->RowCount(), 2);
}

// Each round plants one obstacle, adds a row and picks a kind, then compares the messages and what
// is left in the row. The planted records use number 900, so that the clean-up can find them.
TEST_F(CardChange, KindsAreRefusedByTheirChecksAndTheRowsTheyWaitFor) {
    struct TCase {
        const char* setup;  // statements before the card is shown
        const char* card;
        const char* kind;
        std::vector<std::string> messages;
        const char* kept;  // the kind cell after the refusal
    };
    // The planted records dated February bring the message about auditing the earlier change
    // first, those dated March the one about changes pending in the period. The last field differs
    // too: some refusals clear the kind, others leave its name standing.
    const std::vector<TCase> cases = {
        {"insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
         "values (' ', 900, 'ZC02', 'J', '1000', '900', '', '20010215', 'x', '0', '0')",
         "ZC02", "原值增加", {"在原值增加变动记录审核之前，不能增加新的变动记录。"}, ""},
        {"insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
         "values (' ', 900, 'ZC02', 'N', '10', '12', '', '20010215', 'x', '0', '0')",
         "ZC02", "使用年限变动", {"在使用年限变动变动记录审核之前，不能增加新的变动记录。"},
         "使用年限变动"},
        {"insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
         "values (' ', 900, 'ZC02', 'Y', '01', '02', '', '20010305', 'x', '0', '0')",
         "ZC02", "净残值变动", {"该资产本期间存在未审核变动，不能再做其他变动"}, ""},
        // A pending removal blocks every other change, and so does a record not yet audited
        // that holds a blank.
        {"insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
         "values (' ', 900, 'ZC02', '2', '1000', '0', '出售', '20010310', 'x', '0', '0')",
         "ZC02", "净残值变动", {"该资产本期间存在未审核变动，不能再做其他变动"}, ""},
        {"insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
         "values (' ', 900, 'ZC02', 'Y', '01', '02', '', '20010305', 'x', '0', ' ')",
         "ZC02", "净残值变动", {"该资产本期间存在未审核变动，不能再做其他变动"}, ""},
        {"update FA_Gdlb set jtss='0' where lbdm='02'", "ZC02", "折旧方法变动",
         {"计提属性为不提折旧时,不能进行折旧变动。"}, ""},
        {"update FA_Rq set zjpz='1'", "ZC02", "使用状况变动", {"已制做凭证，不能进行此项变动。"},
         "使用状况变动"},
        {"update FA_Kp set ksrq='20010210' where gddm='ZC02'", "ZC02", "累计折旧变动",
         {"上月新增资产不能作累计折旧变动"}, ""},
        {"", "ZC02", "减值准备", {"减值准备变动前如果没有计提本月折旧，请先计提本月折旧。"},
         "减值准备"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The obstacle is set before the form is opened and the card listed, so that both see it.
        if (*c.setup) Sql(c.setup);
        Form& form = Open();
        ShowCard(form, "02", c.card);
        dialogs_.ClearMessages();
        form.Speed_add->Click();
        PickKind(form, c.kind);
        EXPECT_EQ(Texts(), c.messages);
        EXPECT_EQ(Cell(form, Form::colKind), c.kept);
        // The before cell must be blank even where the kind's name stays. The impairment kind is
        // left out: its message doesn't stop the row, as the first test saves one before the
        // month's voucher is made.
        if (!c.messages.empty() && std::string(c.kind) != "减值准备") {
            EXPECT_EQ(Cell(form, Form::colBefore), "") << "the row is emptied";
        }
        // An enabled save button means an unsaved row, for which the form asks before closing. The
        // answer must be waiting before the exit is clicked.
        if (form.speed_save->Enabled()) dialogs_.Answer(vcl::mrYes);  // the unsaved row is given up
        form.N_exit->Click();
        // Lets the closing finish before the next round opens the form again.
        vcl::Application->ProcessMessages();
        // Undoes every setup at once, whichever one was used. A new case that alters something
        // else needs its reset here, or the rounds after it start from changed books.
        Sql("delete FA_Bdd where bddbh=900\nupdate FA_Gdlb set jtss='1'\nupdate FA_Rq set zjpz='0'\n"
            "update FA_Kp set ksrq='19990101' where gddm='ZC02'");
    }
}

// The cards last ten years, or 120 months. At 119 months used the last month is running, and at
// 120 the life is over. With method 6 the limit is the last two years: 97 months leave 23 and are
// refused, while 96 leave exactly 24 and are accepted.
TEST_F(CardChange, AddingIsRefusedForCardsAtTheEndOfTheirLife) {
    struct TCase {
        const char* update;
        const char* message;
    };
    const std::vector<TCase> cases = {
        {"yyyf=119", "该资产的使用期已进入最后一个月,不能增加新的变动"},
        {"yyyf=120", "逾龄资产不能进行变动操作"},
        {"yyyf=97, zjff=6", "双倍余额递减法折旧时,剩余使用年限最后两年之中,不能进行业务变动。"},
    };
    Form& form = Open();
    for (const TCase& c : cases) {
        Sql(std::string("update FA_Kp set ") + c.update + " where gddm='ZC02'");
        // Lists the cards again after the update; the form stays open through all the cases and
        // would otherwise judge the old values.
        ShowCard(form, "02", "ZC02");
        dialogs_.ClearMessages();
        form.Speed_add->Click();
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.update;
        EXPECT_FALSE(form.speed_save->Enabled()) << c.update;
        // Resets the method as well as the months, because the third case changes both.
        Sql("update FA_Kp set yyyf=0, zjff=2 where gddm='ZC02'");
    }
    // 24 months left on the double-declining method: a row may be added.
    Sql("update FA_Kp set yyyf=96, zjff=6 where gddm='ZC02'");
    // The card is listed once more, so that the 96 months are what the add button judges.
    ShowCard(form, "02", "ZC02");
    dialogs_.ClearMessages();
    form.Speed_add->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_TRUE(form.speed_save->Enabled());
}

// Follows one row from a refused save over a corrected one to its deletion. A rise to 800 from
// 1000 is accepted while typing and refused at the save.
TEST_F(CardChange, ARowIsRefusedAtItsSaveAndAnUnauditedOneDeleted) {
    Form& form = Open();
    ShowCard(form, "02", "ZC02");
    form.Speed_add->Click();
    PickKind(form, "原值增加");
    TypeCell(form, Form::colAfter, "800");
    dialogs_.ClearMessages();
    form.speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"变动后原值不能小于变动前原值,请重新输入。"});
    EXPECT_EQ(Cell(form, Form::colAfter), "") << "the cell refused is emptied";
    // The refusal must come before anything is written.
    EXPECT_EQ(Scalar("select count(*) from FA_Bdd where gddm='ZC02'"), "0");
    // Letters never reach the after value of an amount.
    TypeCell(form, Form::colAfter, "12a0");
    EXPECT_EQ(Cell(form, Form::colAfter), "120");
    TypeCell(form, Form::colAfter, "1200");
    form.speed_save->Click();
    // The record holds the amounts as plain text, 1000 and 1200, without the separators and
    // decimals of the grid, and starts with ysh '0'.
    EXPECT_EQ(Scalar("select rtrim(bdqnr)+'/'+rtrim(bdhnr)+'/'+ysh from FA_Bdd where gddm='ZC02'"),
              "1000/1200/0");
    // Row 0 is the heading, so 1 is the saved change. It is clicked first because the delete
    // button acts on the chosen row.
    form.RowClicked(1);
    ASSERT_TRUE(form.Speed_del->Enabled());
    form.Speed_del->Click();
    EXPECT_EQ(Scalar("select count(*) from FA_Bdd where gddm='ZC02'"), "0");
    // Deleting the only change leaves an empty row in the grid, not a grid with just its heading.
    EXPECT_TRUE(form.WStringgrid_BD->IsRowEmpty(1));
}

// Starts without any of the four rights, where the menu item gives a message and opens no window.
// Right 50 is then given back alone, and the writing commands must each refuse.
TEST_F(CardChange, TheRightsGuardTheFormAndItsCommands) {
    for (int right : {47, 48, 49, 50}) Session().FunctionRights.at(right) = false;
    app_->MainForm()->MenuItem("NKPChange").Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"对不起，您无权进入资产变动单元。"});
    EXPECT_EQ(app_->MainForm()->FindMDIChild("form_KPchange"), nullptr);
    // Viewing only: the records are shown, nothing is written.
    Session().FunctionRights.at(50) = true;
    // An unaudited record is planted, so that deleting and auditing have something they could act
    // on and the refusals come from the missing rights.
    Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 903, 'ZC02', 'A', '0.05', '0.04', '', '20010305', '录入员', '0', '0')");
    Form& form = Open();
    // Comparing addresses shows that the menu item brings back the open window and doesn't create
    // a second one.
    EXPECT_EQ(&Open(), &form) << "one window";
    ShowCard(form, "02", "ZC02");
    EXPECT_EQ(form.WStringgrid_BD->Cells(Form::colNumber, 1), "903");
    dialogs_.ClearMessages();
    form.Speed_add->Click();
    form.RowClicked(1);
    form.Speed_del->Click();
    form.Speed_check->Click();
    // One message for each click, in the order add, delete, audit; choosing the row adds none.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"对不起，您无权资产变动。", "对不起，您无权删除资产变动。",
                                                 "对不起，您无权审核资产变动。"}));
    EXPECT_EQ(Scalar("select ysh from FA_Bdd where bddbh=903"), "0");
}

// N16 turns the form to the joint lookup, in which a department and a category are combined. From
// then on the trees just fill the two boxes, and SpeedItemRF fetches the list.
TEST_F(CardChange, TheJointLookupListsTheCardsOfADepartmentAndACategory) {
    // Card 14 fits both conditions, so its absence from the result can come only from its being
    // written off.
    Sql("update FA_Kp set yzx='1', zxrq='20010310' where gddm='ZC14'");
    Form& form = Open();
    EXPECT_FALSE(form.SpeedItemRF->Enabled());
    form.N16->Click();
    EXPECT_TRUE(form.PanelCombos->Visible());
    // Pressed before anything is chosen, the button must ask for a department or category.
    form.SpeedItemRF->Click();
    EXPECT_EQ(Texts().back(), "请选择部门或类别");
    // The trees only choose the boxes' items now.
    form.PageControl_BD->SimulateSelectTab(1);
    form.DBTree_BM->SetSelected(form.DBTree_BM->FindNode("02"));
    form.PageControl_BD->SimulateSelectTab(0);
    form.DBTree_LB->SetSelected(form.DBTree_LB->FindNode("02"));
    EXPECT_EQ(form.ComboBoxBM->Text(), "02 生产部");
    EXPECT_EQ(form.ComboBoxLB->Text(), "02 机器");
    // Nothing may be listed before the button is pressed. Active is asked first, so that the count
    // isn't read from a closed data set.
    EXPECT_FALSE(form.ClientDataSet_KPdata.Active() && form.ClientDataSet_KPdata.RecordCount() > 0);
    form.SpeedItemRF->Click();
    std::vector<std::string> listed;
    for (form.ClientDataSet_KPdata.First(); !form.ClientDataSet_KPdata.Eof();
         form.ClientDataSet_KPdata.Next())
        listed.push_back(std::string(base::Trim(form.ClientDataSet_KPdata.FieldByName("gddm").AsString())));
    // Cards 12 to 20 of even number are the machines of 02; 14, written off, is not listed.
    EXPECT_EQ(listed, (std::vector<std::string>{"ZC12", "ZC16", "ZC18", "ZC20"}));
}

// Checks the grid twice, by its cell texts and in a picture of the form, with two audited records
// and one still open.
TEST_F(CardChange, TheChangeFormIsDrawnWithRowsOfSeveralKinds) {
    // Stored values differ from those shown: the amount 1000 appears as 1,000.00, and the
    // department codes 02 and 01 appear as names.
    Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh, sxr) "
        "values (' ', 901, 'ZC02', 'Z', '800', '1000', '', '20010110', '录入员', '0', '1', '审核员')\n"
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh, sxr) "
        "values (' ', 902, 'ZC02', 'Y', '02', '01', '', '20010210', '录入员', '0', '1', '审核员')\n"
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 903, 'ZC02', 'A', '0.05', '0.04', '', '20010305', '录入员', '0', '0')");
    testsupport::TempFolder folder;
    const char* shots = std::getenv("TAVO_SCREENSHOTS");
    // The picture is written even when no folder is given, because the checks below read it back.
    const std::string file = std::string(shots ? shots : folder.Path()) + "/card-change.png";
    Form& form = Open();
    // A fixed size keeps the positions measured below, and the strip 700 wide and 80 high, from
    // depending on a default size.
    form.SetBounds(0, 0, 960, 600);
    ShowCard(form, "02", "ZC02");
    common::TWStringgrid* grid = form.WStringgrid_BD;
    // The heading and the three records planted above.
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(Form::colKind, 1), "原值增加");
    EXPECT_EQ(grid->Cells(Form::colAfter, 1), "1,000.00");
    EXPECT_EQ(grid->Cells(Form::colBefore, 2), "生产部");
    EXPECT_EQ(grid->Cells(Form::colAfter, 2), "行政部");
    EXPECT_EQ(grid->Cells(Form::colAudit, 3), "未审核");
    EXPECT_TRUE(grid->IsRowReadOnly(1));
    EXPECT_FALSE(grid->IsRowReadOnly(3));
    vcl::GrabToPng(form, file);
    const vcl::TRect audited = grid->CellRect(Form::colBefore, 1);
    const vcl::TPoint screen = grid->ClientToScreen(vcl::TPoint{0, 0});
    const vcl::TPoint corner = form.ClientToScreen(vcl::TPoint{0, 0});
    // CellRect counts from the grid's corner but the picture from the form's. Taking both corners
    // to screen coordinates and subtracting gives the grid's offset within the form, however
    // deeply the grid is nested.
    const vcl::TPoint origin{screen.X - corner.X, screen.Y - corner.Y};
    vcl::TPicture picture;
    picture.LoadFromFile(file);
    // Audited rows stand on their light cyan.
    const vcl::TColor c = picture.Bitmap().Canvas().Pixels(origin.X + audited.Left + 3,
                                                            origin.Y + audited.Top + 3);
    // The mask drops the top byte of the colour. A TColor holds blue, green and red from high to
    // low, so FFFF80 is full blue and green with half red.
    EXPECT_EQ(c & 0xFFFFFF, 0xFFFF80) << std::hex << c;
    // The cyan of the audited rows is too light for InkedPixels to count, so the number stands for
    // the texts and lines drawn on it.
    EXPECT_GT(InkedPixels(file, origin.X, origin.Y, 700, 80), 500) << "the rows' texts";
}

}  // namespace
}  // namespace assetdesk::testing
