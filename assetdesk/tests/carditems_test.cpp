/*
 * Drives the card item window through its own controls and then reads the database, to see that
 * the item table FA_Kpjg and the columns of FA_Kp and FA_KpBak change together. The fixture signs
 * on, grants two rights, stores two cards and then builds the form; a test turns to the user page,
 * types an entry, saves it and compares rows, column types and messages. Texts() keeps collecting
 * messages and questions until ClearMessages, so a check at the end of a test covers its earlier
 * presses too. An answer to a question has to be queued in dialogs_ before the press that raises
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "assetdesk/codes/formkpxm.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/session/session.h"
#include "assetdeskfixture.h"
#include "common/print/preview/wpagelist.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;
using testsupport::Press;

// The card items of the account set with fixed assets, with two cards of the company and the
// rights of the card items.
class CardItems : public AssetDeskFixture {
public:
    CardItems() : AssetDeskFixture(ServerLink::Plain) {}
    // The order counts: the books' month is set before the sign-on, the session exists before its
    // rights are changed, and the cards and rights are in place before the form is built.
    void SetUp() override {
        // The books in their first month, January 2001, as the dates of these tests expect.
        Sql("update FA_rq set rq='20010101'");
        ScriptLogin(Admin, "20010115");
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->Show();
        Session().FunctionRights.at(0) = true;
        Session().FunctionRights.at(1) = true;
        Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh) "
            "values (' ', 1, 'A1', '01', '房屋', '办公楼', 1, '张三', '20010301', '0', '0') "
            "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh) "
            "values (' ', 2, 'A2', '01', '房屋', '仓库', 1, '张三', '20010301', '0', '0')");
        // The form has no owner, so form_ alone frees it.
        form_.reset(new TFormKpxm(nullptr));
        // Drops what the sign-on and start may have said, so that Texts() begins empty for the
        // test body.
        dialogs_.ClearMessages();
    }
    // Frees the form while the fixture's application is still alive.
    void TearDown() override { form_.reset(); }

    // The column's type on a card table as "type(length)" or "type(prec,scale)"; "" without it.
    std::string ColumnType(const std::string& table, const std::string& column) {
        // Numeric columns are described by precision and scale, the others by their length in
        // bytes, so an integer reads as "int(4)". A missing column or table gives no row. The
        // names are pasted into the statement as they are, so pass plain identifiers.
        return Scalar(
            "select t.name + '(' + case when t.name in ('numeric','decimal') then "
            "convert(varchar, c.prec) + ',' + convert(varchar, c.scale) else "
            "convert(varchar, c.length) end + ')' from syscolumns c, systypes t "
            "where c.id = object_id('" +
            table + "') and c.name = '" + column + "' and t.usertype = c.usertype");
    }
    void UserPage() { form_->PageControlGDX->SimulateSelectTab(1); }
    // Adds an item as the operator types it.
    void Add(const std::string& name, int type, int length, int decimals = 0) {
        // The type is the index in the combo box; the tests below get a text column for 0, a date
        // for 1, a number with decimals for 2 and an integer for 3. Nothing is checked here, so a
        // refused entry is still open when this returns.
        UserPage();
        Press(form_->SpeedItemAdd);
        form_->EditXMMC->SetText(name);
        // The type is chosen before the sizes because the two spin edits are filled just when they
        // are enabled for it. A date or integer therefore ignores the length passed in.
        form_->ComboBoxSJLX->SimulateSelect(type);
        if (form_->RxSpinEditZDCD->Enabled()) form_->RxSpinEditZDCD->SetValue(length);
        if (form_->RxSpinEditXSWS->Enabled()) form_->RxSpinEditXSWS->SetValue(decimals);
        Press(form_->SpeedItemSave);
    }
    // Presses 保存 and says whether the entry was saved and closed.
    bool PressSave() {
        // A refusal or a cancelled question keeps the entry open and gives false. A failed
        // statement closes the entry as well, so a test of that case has to read the tables
        // instead.
        Press(form_->SpeedItemSave);
        return !form_->EntryPending();
    }
    void Select(const std::string& name) {
        const int index = form_->ListBoxZDYX->Items().IndexOf(name);
        // ASSERT leaves this helper but not the test that called it: with an unknown name nothing
        // is selected, the test is marked failed, and the caller's next lines still run.
        ASSERT_GE(index, 0) << name;
        form_->ListBoxZDYX->SimulateSelect(index);
    }

    // Tests that change rights or item rows replace the form with reset(new ...). The new form is
    // built before the old one is freed, so two exist for a moment.
    std::unique_ptr<TFormKpxm, vcl::FreeDeleter> form_;
};

// The built-in page is the one shown at first, with its first item selected. The user page of a
// fresh account set is empty, so its name field is too.
TEST_F(CardItems, OpenWithTheBuiltInItemsAndNoUserItems) {
    EXPECT_EQ(form_->ListBoxGDX->Items().Count(), 54);
    EXPECT_EQ(form_->ListBoxGDX->Items()[0], "公司代码");
    EXPECT_EQ(form_->EditXMMC->Text(), "公司代码");
    EXPECT_EQ(form_->ListBoxZDYX->Items().Count(), 0);
    EXPECT_FALSE(form_->SpeedItemAdd->Enabled()) << "the built-in page takes no entry";
    UserPage();
    EXPECT_TRUE(form_->SpeedItemAdd->Enabled());
    EXPECT_EQ(form_->EditXMMC->Text(), "");
}

// A new item's row and its column on both card tables, the existing cards kept; a wider
// length, then the drop, each seen in the database; and the audit copy takes the new column.
TEST_F(CardItems, AnItemAddsWidensAndDropsItsColumnOnBothCardTables) {
    // The single quote and the double quotes in the name must come through the statements
    // unchanged, in the insert as well as in the later change and delete.
    Add("O'Ne \"备注\"说明", 0, 10);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_FALSE(form_->EntryPending());
    // The fields are joined with bars so that one query checks the whole row; rtrim keeps trailing
    // padding out of the comparison.
    EXPECT_EQ(Scalar("select rtrim(name)+'|'+rtrim(FName)+'|'+FType+'|'+convert(varchar,FLen)+"
                     "'|'+gdyn from FA_Kpjg where xmdm=55"),
              "O'Ne \"备注\"说明|gd1|C|10|0");
    EXPECT_EQ(ColumnType("FA_Kp", "gd1"), "char(10)");
    EXPECT_EQ(ColumnType("FA_KpBak", "gd1"), "char(10)");
    EXPECT_EQ(Scalar("select count(*) from FA_Kp where gddm in ('A1', 'A2')"), "2");
    EXPECT_THAT(form_->ListBoxZDYX->Items().ToVector(), ElementsAre("O'Ne \"备注\"说明"));

    // The value is stored before the column is widened, so that reading it back afterwards proves
    // the change kept the data.
    Sql("update FA_Kp set gd1 = '朝南 3 层' where kpbh = 1");
    Select("O'Ne \"备注\"说明");
    Press(form_->SpeedItemModify);
    // Modifying a text item leaves its length open, while the name is locked and decimals do not
    // apply to the type.
    EXPECT_FALSE(form_->EditXMMC->Enabled());
    EXPECT_FALSE(form_->RxSpinEditXSWS->Enabled());
    form_->RxSpinEditZDCD->SetValue(30);
    EXPECT_TRUE(PressSave());
    // A new text column is char, but a changed one comes back as varchar: char(10) set to 30
    // becomes varchar(30) on both tables.
    EXPECT_EQ(ColumnType("FA_Kp", "gd1"), "varchar(30)");
    EXPECT_EQ(ColumnType("FA_KpBak", "gd1"), "varchar(30)");
    EXPECT_EQ(Scalar("select FLen from FA_Kpjg where xmdm=55"), "30");
    EXPECT_EQ(Scalar("select gd1 from FA_Kp where kpbh = 1"), "朝南 3 层");

    // The audit copy carries every listed column, the new one too.
    Sql("update FA_Kp set ysh = '1' where kpbh = 1");
    // The update goes straight to the database without any form code, so the row in FA_KpBak is
    // made by the database itself when ysh becomes '1'. It must know the new column to carry its
    // value over.
    EXPECT_EQ(Scalar("select rtrim(gdmc)+'|'+rtrim(gd1) from FA_KpBak where kpbh = 1"),
              "办公楼|朝南 3 层");

    Select("O'Ne \"备注\"说明");
    // Queued ahead of the press, because the delete asks before it drops a column.
    dialogs_.Answer(vcl::mrOk);
    Press(form_->SpeedItemDelete);
    EXPECT_THAT(Texts(), ElementsAre("该卡片项目已有数据,是否删除该卡片项目?"));
    // An empty type means the column is gone. The item row goes with it, while both cards stay.
    EXPECT_EQ(ColumnType("FA_Kp", "gd1"), "");
    EXPECT_EQ(ColumnType("FA_KpBak", "gd1"), "");
    EXPECT_EQ(Scalar("select count(*) from FA_Kpjg where xmdm=55"), "0");
    EXPECT_EQ(Scalar("select count(*) from FA_Kp"), "2");
    EXPECT_EQ(form_->ListBoxZDYX->Items().Count(), 0);
    Sql("update FA_Kp set ysh = '1' where kpbh = 2");
    // Auditing the second card after the drop shows that the copy no longer refers to the removed
    // column; otherwise the update would fail or leave no row.
    EXPECT_EQ(Scalar("select rtrim(gdmc) from FA_KpBak where kpbh = 2"), "仓库");
}

// Each type gives its column; the number after the last user item's column is skipped while
// the card table has it; the next item number follows the company's highest.
TEST_F(CardItems, EachTypeGetsItsColumnAndTheNextFreeNumber) {
    // Takes gd2 on the card table after the form was built, so the form has to look at the table
    // when it saves. The three items then get gd1, gd3 and gd4.
    Sql("alter table FA_Kp add gd2 char(4)");
    Add("购置日期", 1, 0);
    Add("台数", 3, 0);
    Add("面积", 2, 10, 5);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    // A date is kept as eight characters, an integer as a four-byte int, and a number with the
    // length and decimals that were typed.
    EXPECT_EQ(ColumnType("FA_Kp", "gd1"), "char(8)");
    EXPECT_EQ(ColumnType("FA_Kp", "gd3"), "int(4)");
    EXPECT_EQ(ColumnType("FA_KpBak", "gd4"), "numeric(10,5)");
    // "56gd38" reads as item number 56, column gd3 and length 8. The item number rises by one per
    // item even where a column number is skipped, and the listed length 8 is not the four bytes of
    // the int column.
    EXPECT_EQ(Scalar("select convert(varchar,xmdm)+rtrim(FName)+convert(varchar,FLen) from "
                     "FA_Kpjg where name='台数'"),
              "56gd38");

    // Dates and integers keep their length; numbers change length and decimals.
    Select("台数");
    // The press is refused with a message and opens no entry, so there is nothing to cancel before
    // the next selection.
    Press(form_->SpeedItemModify);
    EXPECT_FALSE(form_->EntryPending());
    Select("面积");
    Press(form_->SpeedItemModify);
    form_->RxSpinEditZDCD->SetValue(14);
    form_->RxSpinEditXSWS->SetValue(3);
    Press(form_->SpeedItemSave);
    EXPECT_EQ(ColumnType("FA_KpBak", "gd4"), "numeric(14,3)");
    EXPECT_THAT(Texts(), ElementsAre("日期型或整数型项目,不能修改"));
}

// One entry to type and what should come of it. The id becomes part of the test's name, so it must
// be unique and made of letters and digits.
struct EntryCase {
    const char* id;
    const char* name;
    int type;
    int length;
    int decimals;
    // Tested by its first character, so it must not be null.
    const char* message;  // "" when the entry saves
    // What the decimals field holds after a refusal; it is not looked at when the entry saves.
    int decimalsShown;
};

// Runs the whole CardItems setup afresh for each case, so an entry saved by one case cannot
// disturb another.
class CardItemChecks : public CardItems, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CardItemChecks, RefuseWithTheirMessagesInOrder) {
    const EntryCase& c = GetParam();
    // An existing user item for the duplicate name check. It goes in behind the form's back, so
    // the form is built again to start from a table that has it.
    Sql("insert into FA_Kpjg (gsdm, name, xmdm, FName, FType, FLen, FDec, gdyn) values "
        "(' ', 'Gd备用', 90, 'gdx', 'C', 5, 0, '0')");
    form_.reset(new TFormKpxm(nullptr));
    Add(c.name, c.type, c.length, c.decimals);
    if (*c.message) {
        EXPECT_THAT(Texts(), ElementsAre(c.message));
        EXPECT_TRUE(form_->EntryPending());
        // Too many decimals are cut to the highest number allowed, half the length rounded down: 5
        // decimals with length 9 leave 4 in the field. The other refusals leave the typed number
        // alone.
        EXPECT_EQ(form_->RxSpinEditXSWS->Value(), c.decimalsShown);
    } else {
        EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
        EXPECT_FALSE(form_->EntryPending());
    }
}

// The cases sit on both sides of each limit: 28 and 29 for numbers, 255 and 256 for text, 5
// decimals of 10 and of 9. Number29 has just 2 decimals, so the length rule alone can refuse it. A
// name of blanks counts as empty, and "gD备用" equals "Gd备用" because case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Entries, CardItemChecks,
    ::testing::Values(EntryCase{"NoName", "  ", 0, 5, 0, "请输入项目名称。", 0},
                      EntryCase{"SameNameOtherCase", "gD备用", 0, 5, 0,
                                "项目名称不能重复，请重新输入。", 0},
                      EntryCase{"NoLength", "x", 0, 0, 0, "数据长度应大于零，请重新输入。", 0},
                      EntryCase{"Number29", "x", 2, 29, 2, "数据长度不能大于28，请重新输入。", 2},
                      EntryCase{"Number28", "x", 2, 28, 14, "", 14},
                      EntryCase{"Text256", "x", 0, 256, 0, "数据长度不能大于255，请重新输入。", 0},
                      EntryCase{"Text255", "x", 0, 255, 0, "", 0},
                      EntryCase{"Decimals5Of9", "x", 2, 9, 5,
                                "小数位数长度不能大于数据长度的1/2，请重新输入。", 4},
                      EntryCase{"Decimals5Of10", "x", 2, 10, 5, "", 5}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.id); });

// A column that only the audited copy has is skipped; a failed statement is told and leaves
// the item table and the card tables as they were.
TEST_F(CardItems, AFailedChangeIsToldAndLeavesItemsAndColumnsInStep) {
    Sql("alter table FA_KpBak add gd1 char(3)");
    Add("车牌号", 0, 12);
    // gd1 is free on FA_Kp but taken on FA_KpBak, and a new column needs the same name on both, so
    // the item moves on to gd2.
    EXPECT_EQ(Scalar("select rtrim(FName) from FA_Kpjg where name='车牌号'"), "gd2");
    EXPECT_EQ(ColumnType("FA_Kp", "gd1"), "");

    // With the second card table gone, adding a column to both cannot succeed. The next name would
    // be gd3, so its absence from FA_Kp and the missing item row show that no half of the change
    // remains.
    Sql("drop table FA_KpBak");
    Add("发动机号", 0, 20);
    EXPECT_THAT(Texts(), ElementsAre("存盘失败，请重试!"));
    // A failed save closes the entry, unlike a refused one, and the list goes back to what is
    // stored.
    EXPECT_FALSE(form_->EntryPending());
    EXPECT_EQ(Scalar("select count(*) from FA_Kpjg where name='发动机号'"), "0");
    EXPECT_EQ(ColumnType("FA_Kp", "gd3"), "");
    EXPECT_THAT(form_->ListBoxZDYX->Items().ToVector(), ElementsAre("车牌号"));
}

// A shorter length is asked about when values are longer: cancelled nothing changes, with OK
// the values are cut; a number whose digits would not fit is refused.
TEST_F(CardItems, AShorterColumnHoldingLongerValuesIsAskedAbout) {
    Add("备注", 0, 20);
    Add("面积", 2, 10, 2);
    // Ten letters for the text column, and a number with five digits before the decimal point.
    Sql("update FA_Kp set gd1 = 'ABCDEFGHIJ', gd2 = 12345.5 where kpbh = 1");
    Select("备注");
    Press(form_->SpeedItemModify);
    form_->RxSpinEditZDCD->SetValue(4);
    // Cancelling keeps the entry open with its new length, so the next save asks the same question
    // again without another press of the modify button.
    dialogs_.Answer(vcl::mrCancel);
    EXPECT_FALSE(PressSave());
    EXPECT_TRUE(form_->EntryPending());
    EXPECT_EQ(ColumnType("FA_Kp", "gd1"), "char(20)");
    dialogs_.Answer(vcl::mrOk);
    EXPECT_TRUE(PressSave());
    EXPECT_EQ(ColumnType("FA_Kp", "gd1"), "varchar(4)");
    // Cutting keeps the front of the value: four of the ten letters remain.
    EXPECT_EQ(Scalar("select gd1 from FA_Kp where kpbh = 1"), "ABCD");

    Select("面积");
    Press(form_->SpeedItemModify);
    // Length 6 with 2 decimals leaves four digits before the point, and 12345.5 needs five, so
    // this is refused outright with no question to answer. Length 8 leaves six digits and saves
    // without a message.
    form_->RxSpinEditZDCD->SetValue(6);
    EXPECT_FALSE(PressSave());
    EXPECT_EQ(ColumnType("FA_Kp", "gd2"), "numeric(10,2)");
    form_->RxSpinEditZDCD->SetValue(8);
    EXPECT_TRUE(PressSave());
    EXPECT_EQ(ColumnType("FA_Kp", "gd2"), "numeric(8,2)");
    EXPECT_EQ(Scalar("select gd2 from FA_Kp where kpbh = 1"), "12345.50");
    // The number in each text is the new length that was asked for. The question appears twice,
    // once for the cancelled save and once for the confirmed one.
    EXPECT_THAT(Texts(),
                ElementsAre("该卡片项目已有长于4的数据，缩短后将截去超出部分，是否继续？",
                            "该卡片项目已有长于4的数据，缩短后将截去超出部分，是否继续？",
                            "该卡片项目已有超出6位的数值，不能缩短。"));
}

// The menu entries are looked up once and watched through the whole test, so they must be updated
// in place as the page and the entry change.
TEST_F(CardItems, TheMenuEntriesFollowThePageAndTheEntry) {
    vcl::TMenuItem* run = form_->MainMenu1->Items()->Find("执行(&R)");
    ASSERT_TRUE(run);
    vcl::TMenuItem* add = run->Find("增加项目(&A)");
    vcl::TMenuItem* save = run->Find("保存(&S)");
    // On the built-in page the entry is hidden, not just disabled; on the user page save is
    // visible to the test as disabled until an entry is open.
    EXPECT_FALSE(add->Visible()) << "hidden on the built-in page";
    UserPage();
    EXPECT_TRUE(add->Visible());
    EXPECT_TRUE(add->Enabled());
    EXPECT_FALSE(save->Enabled());
    add->Click();
    EXPECT_TRUE(form_->EntryPending());
    EXPECT_TRUE(save->Enabled());
    // Printing is shut off while an entry is open.
    EXPECT_FALSE(form_->MainMenu1->Items()->Find("文件(&F)")->Find("打印(&P)")->Enabled());
    form_->EditXMMC->SetText("菜单项");
    form_->RxSpinEditZDCD->SetValue(4);
    // Saves through the popup menu, and the save entry of the main menu must follow. The type
    // stays at what a new entry starts with.
    form_->PopupMenu1->Items()->Find("保存项目(&S)")->Click();
    EXPECT_EQ(Scalar("select count(*) from FA_Kpjg where name='菜单项'"), "1");
    EXPECT_FALSE(save->Enabled());
}

TEST_F(CardItems, WithoutTheDefineRightTheListOnlyShows) {
    // The first right allows defining items. The form is built again after the change, so that it
    // starts without it.
    Session().FunctionRights.at(0) = false;
    form_.reset(new TFormKpxm(nullptr));
    UserPage();
    EXPECT_FALSE(form_->SpeedItemAdd->Enabled());
    EXPECT_FALSE(form_->SpeedItemDelete->Enabled());
    // Now both rights are off, and OpenCardItems answers with a message. With the second right
    // alone the form above could still show the list.
    Session().FunctionRights.at(1) = false;
    OpenCardItems();
    EXPECT_THAT(Texts(), ElementsAre("对不起，您没有编辑和查阅卡片项目的权限。"));
}

TEST_F(CardItems, AnEntryPendingIsSavedOrDroppedWhenThePageTurns) {
    UserPage();
    // The form has to be visible before the focus checks, since a hidden window cannot take the
    // focus.
    form_->Show();
    Press(form_->SpeedItemAdd);
    EXPECT_TRUE(form_->EditXMMC->Focused());
    form_->EditXMMC->SimulateKeyDown(vcl::VK_RETURN, {});
    EXPECT_TRUE(form_->ComboBoxSJLX->Focused()) << "Return goes on to the type";
    form_->EditXMMC->SetText("保管人");
    form_->RxSpinEditZDCD->SetValue(8);
    // Turning the page with an entry open asks whether to save it. OK stores the item and lets the
    // page turn.
    dialogs_.Answer(vcl::mrOk);
    form_->PageControlGDX->SimulateSelectTab(0);
    EXPECT_EQ(form_->PageControlGDX->ActivePage(), form_->TabSheetGDX);
    EXPECT_EQ(Scalar("select count(*) from FA_Kpjg where name='保管人'"), "1");
    UserPage();
    Press(form_->SpeedItemAdd);
    form_->EditXMMC->SetText("弃用");
    // Cancel here drops the entry, whereas Cancel on the question about shortening a column keeps
    // it open.
    dialogs_.Answer(vcl::mrCancel);
    form_->PageControlGDX->SimulateSelectTab(0);
    EXPECT_EQ(Scalar("select count(*) from FA_Kpjg where name='弃用'"), "0");
    EXPECT_FALSE(form_->EntryPending());
    EXPECT_THAT(Texts(), ElementsAre("是否保存项目：保管人？", "是否保存项目：弃用？"));
}

TEST_F(CardItems, TheItemListPrintsWithTypesAndKindsInWords) {
    Add("O'Ne \"备注\"说明", 0, 10);
    // A modal preview would hold the click until someone closed it. Without it the click returns
    // and the pages can be read, but the preview form stays and is freed at the end.
    form_->FormPrintKPXM->Printer().SetPreviewFormModal(false);
    form_->SpeedItemPreview->Click();
    common::TWPrinter& printer = form_->FormPrintKPXM->Printer();
    ASSERT_TRUE(printer.PageList());
    std::vector<std::string> texts;
    // Pages are numbered from 1.
    for (int n = 1; n <= printer.PageList()->Count(); ++n) {
        const common::TWPagePicture page = *printer.GetPage(n);
        for (const common::TPageCall& call : page.Calls())
            if (!call.Text.empty()) texts.push_back(call.Text);
    }
    // The table keeps types as codes such as C, while the print spells them out. The user item is
    // added first so that a row of the non-built-in kind, with its column gd1, is there to print.
    for (const char* text :
         {"卡片项目定义", "项目名称", "是否固定项", "公司代码", "gsdm", "字符型", "整型", "数值型",
          "日期型", "固定项", "非固定项", "O'Ne \"备注\"说明", "gd1", "打印人:系统管理员"})
        EXPECT_THAT(texts, ::testing::Contains(text)) << text;
    if (common::TWPreviewFrm* preview = printer.PreviewForm()) vcl::Free(preview);
}

TEST_F(CardItems, PictureOfTheWindow) {
    Add("使用年限（年）", 3, 0);
    Add("O'Neil \"备注\"", 0, 40);
    form_->Show();
    // Selecting an item fills the fields, so the picture shows them in use.
    Select("O'Neil \"备注\"");
    const testsupport::Picture picture = testsupport::GrabPicture(*form_, "card-items.png");
    // A window inside the main window is grabbed with its frame.
    EXPECT_GE(picture.Width, form_->ClientWidth());
    EXPECT_GE(picture.Height, form_->ClientHeight());
    EXPECT_GT(picture.InkedPixels(), 200) << "the list and its Chinese names are drawn";
}

}  // namespace
}  // namespace assetdesk::testing
