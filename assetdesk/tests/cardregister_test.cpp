/*
 * Drives the card register form through its own controls and compares labels, grid rows, command
 * states and messages with what queries read from the tables. The tests share one path: Open gives
 * the form, Show picks a department and a category, and TabSetSH switches between audited cards
 * (tab 0) and unaudited ones (tab 1). Modal dialogs are scripted with dialogs_.OnModal or
 * dialogs_.Answer, which must be set before the click that opens the dialog. Changes made by
 * audit, un-audit and delete are then checked in the database, not just on the form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "assetdesk/register/cardview.h"
#include "assetdesk/register/formkpdjbnew.h"
#include "assetdesk/register/formkpfind.h"
#include "assetdesk/register/formkpsh.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "cardbooks.h"
#include "printedpages.h"
#include "common/controls/thdbgrid.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

class CardRegister : public CardBooks {};

TEST_F(CardRegister, ListsTheCardsOfADepartmentAndCategoryOnTheirTabs) {
    TForm_KPDJB_new& form = Open();
    EXPECT_EQ(form.ComboBoxBM->Items().Count(), 5);
    EXPECT_EQ(form.ComboBoxBM->Items()[0], "全部部门");
    EXPECT_EQ(form.ComboBoxLB->Items()[2], "02 机器");
    // Sorting by No descending takes the newest log entry, which here is the one left by opening
    // the register with full rights.
    EXPECT_EQ(Scalar("select top 1 rtrim(cznr) from GL_Czrz order by No desc"),
              "卡片登记簿卡片审核");

    Show(form, "01", "全部类别");
    EXPECT_EQ(form.LabelKPNum->Caption(), "卡片数量：10 张");  // 01 and its 0101
    form.N12->Click();                                         // sub-departments no more
    // The count is read again after a refresh. The fall from 10 to 8 is the two cards of 0101,
    // which department 01 no longer brings along.
    form.SpeedItemReF->Click();
    EXPECT_EQ(form.LabelKPNum->Caption(), "卡片数量：8 张");
    Show(form, "01", "01");
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"ZC01", "ZC03", "ZC05", "ZC07"}));

    form.N12->Click();
    Show(form, "03", "全部类别");
    EXPECT_EQ(form.LabelKPNum->Caption(), "卡片数量：0 张");  // audited tab: none of 03's
    form.TabSetSH->SimulateSelectTab(1);
    EXPECT_EQ(form.LabelKPNum->Caption(), "卡片数量：10 张");

    // Both boxes on "all": the list stays as it was.
    Show(form, "全部部门", "全部类别");
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "为避免网络的数据传输量太大,不能显示所有卡片,请选择分类");
    // Still the ten unaudited cards of department 03 from the step before: the refusal shows its
    // message and does not empty the list.
    EXPECT_EQ(form.ClientDataSet_KPdata.RecordCount(), 10);
    form.Close();
}

// A category over all departments larger than the list's packets: the count is of every card
// at once, the rows come as the grid scrolls, and scrolled to its end the grid has shown every
// card of the tab in the list's order; a print has every card too.
TEST_F(CardRegister, ALongListComesAsTheGridScrollsAndCountsEveryCard) {
    // Adds 1200 audited cards of category 01 in department 02. Pass 7, for example, gives number
    // 107 and code ZD0007; the zero padding keeps the codes at one width. Numbers start at 101,
    // above those of the cards already there, and end at 1300. With the ten audited cards the
    // books already hold in this category, the tab has 1210.
    Sql("declare @i int select @i = 1\n"
        "while @i <= 1200 begin\n"
        "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, ksrq, bzpz, ysh, "
        "shr, yzx, bmdm, bmmc, yz, ljzj, jczl, yjnx, yyyf, gzldw) values (' ', 100 + @i, 'ZD' + "
        "right('0000' + convert(varchar(4), @i), 4), '01', '房屋', '资产', 2, '录入员', "
        "'20010305', '19990101', '0', '1', '审核员', '0', '02', '部门', 1000, 0, 0.05, 10, 0, "
        "'小时')\n"
        "select @i = @i + 1\nend");
    TForm_KPDJB_new& form = Open();
    Show(form, "全部部门", "01");
    EXPECT_EQ(form.LabelKPNum->Caption(), "卡片数量：1210 张");
    data::TClientDataSet& list = form.ClientDataSet_KPdata;
    EXPECT_LT(list.RecordCount(), 1210);  // the first packet only
    vcl::TScrollBar* bar = form.THDBGrid_KPDJByes->RecordScrollBar();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> seen;
    // The current row is read before the grid is scrolled, so the first card is recorded too. The
    // bound stops the loop after 1211 passes if the end is never reached; seen then holds one
    // entry too many and the comparison below fails instead of the test hanging.
    for (int lines = 0; !list.Eof() && lines <= 1210; ++lines) {
        seen.push_back(std::string(base::Trim(list.FieldByName("gddm").AsString())));
        bar->SimulateScroll(vcl::scLineDown);
    }
    EXPECT_EQ(list.RecordCount(), 1210);
    std::vector<std::string> expected;
    for (const std::string& code :
         Rows("select rtrim(gddm) from FA_KP where lbdm='01' and ysh='1' order by kpbh"))
        expected.push_back(code);
    // Comparing whole vectors catches a skipped card, a repeated one and a wrong order at packet
    // borders, which a count alone would miss.
    EXPECT_EQ(seen, expected);
    // A print takes every row, though the list has fetched one packet.
    Show(form, "全部部门", "01");
    // The print check means something only if the list is back to a partial fetch. Scrolling had
    // loaded all 1210 rows, so the list is shown afresh and this precondition is asserted.
    ASSERT_LT(list.RecordCount(), 1210);
    ChoosePdfPrinter();
    // The preview must not be modal, or the press below would not return while it is open and the
    // pages could not be read.
    form.FormPrint_KPDJB->Printer().SetPreviewFormModal(false);
    testsupport::Press(form.Speed_priview);
    // The last card's number, 1300, is printed on one of the pages.
    bool lastCard = false;
    // The number of pages is not known beforehand: the loop ends at the first page for which
    // PageTexts returns nothing. The flag is only ever turned on, so a later page cannot undo a
    // match.
    for (int page = 1;; ++page) {
        const std::vector<std::string> drawn = PageTexts(*form.FormPrint_KPDJB, page);
        if (drawn.empty()) break;
        for (const std::string& text : drawn) lastCard = lastCard || base::Trim(text) == "1300";
    }
    ClosePreview(*form.FormPrint_KPDJB);
    EXPECT_TRUE(lastCard);
    // Printing fetched the remaining rows into the same dataset the grid uses, so the list is now
    // complete as well.
    EXPECT_EQ(list.RecordCount(), 1210);
    // The other tab counts its own cards, from the server as well.
    form.TabSetSH->SimulateSelectTab(1);
    EXPECT_EQ(form.LabelKPNum->Caption(), "卡片数量：5 张");
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"ZC21", "ZC23", "ZC25", "ZC27", "ZC29"}));
    form.Close();
}

// The commands each tab and state leaves enabled: show, audit, un-audit, delete.
TEST_F(CardRegister, CommandStatesFollowTheTabAndTheRows) {
    TForm_KPDJB_new& form = Open();
    struct TState {
        const char* step;
        std::function<void()> action;
        bool show, audit, unaudit, del;
    };
    // The steps build on each other and run on one form, so their order matters. Department 02 has
    // no unaudited cards and 03 no audited ones, which gives the two empty tabs. The show command
    // stays on once a row has been clicked, even across tab changes, while delete needs a clicked
    // row on the unaudited tab and goes off again on leaving it.
    const std::vector<TState> states = {
        {"opened", [] {}, false, false, false, false},
        {"audited tab with rows", [&] { Show(form, "02", "全部类别"); }, false, false, true, false},
        {"row clicked", [&] { testsupport::ClickCell(*form.THDBGrid_KPDJByes); }, true, false, true,
         false},
        {"unaudited tab, none", [&] { form.TabSetSH->SimulateSelectTab(1); }, true, false, false,
         false},
        {"unaudited with rows", [&] { Show(form, "03", "全部类别"); }, true, true, false, false},
        {"unaudited row clicked", [&] { testsupport::ClickCell(*form.THDBGrid_KPDJByes); }, true,
         true, false, true},
        {"back to audited", [&] { form.TabSetSH->SimulateSelectTab(0); }, true, false, false,
         false},
    };
    for (const TState& s : states) {
        s.action();
        // Two controls stand for each command and must agree; the step name in the failure text
        // tells which row of the table broke.
        EXPECT_EQ(form.Speed_KP->Enabled(), s.show) << s.step;
        EXPECT_EQ(form.NP_KP->Enabled(), s.show) << s.step;
        EXPECT_EQ(form.Speed_check->Enabled(), s.audit) << s.step;
        EXPECT_EQ(form.N_SH->Enabled(), s.audit) << s.step;
        EXPECT_EQ(form.Speed_Uncheck->Enabled(), s.unaudit) << s.step;
        EXPECT_EQ(form.NP_XS->Enabled(), s.unaudit) << s.step;
        EXPECT_EQ(form.Speed_del->Enabled(), s.del) << s.step;
        EXPECT_EQ(form.N_del->Enabled(), s.del) << s.step;
    }
    form.Close();
}

TEST_F(CardRegister, AuditsFiveCardsWithTheirSystemRowsAndTakesOneBack) {
    TForm_KPDJB_new& form = Open();
    Show(form, "03", "全部类别");
    form.TabSetSH->SimulateSelectTab(1);
    // The five new assets are the rows of category 01 and 02 numbered 21 to 25: pick them.
    data::TClientDataSet& list = form.ClientDataSet_KPdata;
    for (list.First(); !list.Eof(); list.Next()) {
        const std::string code(base::Trim(list.FieldByName("gddm").AsString()));
        // The codes have the same length, so string order equals number order and "ZC25" is a
        // valid upper limit. Selection applies to the dataset's current row, which is why the loop
        // moves the dataset itself.
        if (code <= "ZC25") form.THDBGrid_KPDJByes->SelectedRows().SetCurrentRowSelected(true);
    }
    // With rows selected, the dialog is expected to open on choice 1 and to count just the five
    // selected cards, not the ten on the tab.
    dialogs_.OnModal("FormKPSH", [&](vcl::TCustomForm& dialog) {
        auto& audit = dynamic_cast<TFormKPSH&>(dialog);
        EXPECT_EQ(audit.RadioGroupFW->ItemIndex(), 1);
        EXPECT_EQ(audit.LabelKPnum->Caption(), "5");
        audit.ButtonOK->Click();
        EXPECT_EQ(audit.Memo->Lines().Count(), 5);
        EXPECT_EQ(audit.Memo->Lines()[0], "固定资产(ZC21):已审核");
        // After a run the OK button is off, so the same dialog cannot audit its cards a second
        // time.
        EXPECT_FALSE(audit.ButtonOK->Enabled());
        audit.Buttonexit->Click();
    });
    form.Speed_check->Click();
    EXPECT_EQ(Scalar("select count(*) from FA_KP where ysh='1' and gddm between 'ZC21' and 'ZC25'"),
              "5");
    // An audit is more than the ysh flag: FA_BDD and FA_GZL are expected to hold rows for the
    // audited cards too. ZC24 and ZC25 serve as samples of these extra rows.
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where bdlx='1'"), "5");
    EXPECT_EQ(Scalar("select bdhnr from FA_BDD where bdlx='L' and gddm='ZC24'"), "50.00");
    EXPECT_EQ(Scalar("select gzdw from FA_GZL where gddm='ZC25' and kjnd='2001'"), "小时");
    EXPECT_EQ(form.LabelKPNum->Caption(), "卡片数量：5 张");  // reloaded: five left unaudited

    // The administrator audited them; he may take back his own work only with the option.
    Session().FblAuditOwn = true;
    form.TabSetSH->SimulateSelectTab(0);
    LocateFirst(form, "ZC24");
    form.THDBGrid_KPDJByes->SelectedRows().SetCurrentRowSelected(true);
    dialogs_.OnModal("FormKPXS", [&](vcl::TCustomForm& dialog) {
        auto& unaudit = dynamic_cast<TFormKPXS&>(dialog);
        EXPECT_EQ(unaudit.RadioGroupFW->ItemIndex(), 1);
        unaudit.ButtonOK->Click();
        EXPECT_EQ(unaudit.Memo->Lines().Count(), 1);
        EXPECT_EQ(unaudit.Memo->Lines()[0], "固定资产(ZC24):已消审");
    });
    form.Speed_Uncheck->Click();
    EXPECT_EQ(Scalar("select ysh from FA_KP where gddm='ZC24'"), "0");
    // The un-audit has to remove the FA_BDD rows of the card, including the 'L' row checked above,
    // as well as reset its flag.
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where gddm='ZC24'"), "0");
    form.Close();
}

TEST_F(CardRegister, DeletingClosesTheNumbersUpAndAFailureLeavesThemAsTheyWere) {
    TForm_KPDJB_new& form = Open();
    Show(form, "03", "01");
    form.TabSetSH->SimulateSelectTab(1);
    LocateFirst(form, "ZC27");
    testsupport::ClickCell(*form.THDBGrid_KPDJByes);
    dialogs_.Answer(vcl::mrYes);
    form.Speed_del->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "确定删除该固定资产卡片吗？");
    EXPECT_EQ(Scalar("select count(*) from FA_KP where gddm='ZC27'"), "0");
    // The books started with 30 cards. Removing number 27 moves the higher ones down by one, so
    // ZC28 goes from 28 to 27 and the highest number from 30 to 29. Number 1 lies below the gap
    // and must still occur exactly once.
    EXPECT_EQ(Scalar("select max(kpbh) from FA_KP"), "29");
    EXPECT_EQ(Scalar("select gddm from FA_KP where kpbh=27"), "ZC28");
    EXPECT_EQ(Scalar("select count(*) from FA_KP where kpbh=1"), "1");

    // An audit copy that refuses its update undoes the whole delete, and it is told.
    Sql("create trigger KpBakRefuses on FA_KpBak for update as raiserror('refused', 16, 1)");
    LocateFirst(form, "ZC29");
    testsupport::ClickCell(*form.THDBGrid_KPDJByes);
    dialogs_.Answer(vcl::mrYes);
    form.Speed_del->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, NoDatabaseText);
    EXPECT_EQ(Scalar("select count(*) from FA_KP where gddm='ZC29'"), "1");
    // A committed delete would have closed the numbers up to 28. The unchanged 29, with ZC29 still
    // present, shows that deletion and renumbering were undone together.
    EXPECT_EQ(Scalar("select max(kpbh) from FA_KP"), "29");
    form.Close();
}

TEST_F(CardRegister, AnOperatorWhoOnlyBrowsesIsRefusedTheChanges) {
    // The rights are withdrawn before the form opens, because the log entry written on opening
    // depends on them too: it reads 卡片查阅 at the end, where the first test finds 卡片登记簿卡片审核.
    for (int right : {43, 45, 46}) Session().FunctionRights.at(right) = false;
    TForm_KPDJB_new& form = Open();
    Show(form, "03", "全部类别");
    form.TabSetSH->SimulateSelectTab(1);
    testsupport::ClickCell(*form.THDBGrid_KPDJByes);
    form.Speed_check->Click();
    form.Speed_del->Click();
    form.TabSetSH->SimulateSelectTab(0);
    Show(form, "02", "全部类别");
    form.Speed_Uncheck->Click();
    std::vector<std::string> texts = Texts();
    // One refusal per click, in click order: audit, delete, un-audit. The commands can be clicked
    // without the right; the check comes on the click, before a dialog or a question appears.
    EXPECT_EQ(texts, (std::vector<std::string>{"对不起，您无权审核和编制凭证。",
                                               "对不起，您无权删除固定资产卡片。",
                                               "对不起，您无权销审。"}));
    EXPECT_EQ(Scalar("select top 1 rtrim(cznr) from GL_Czrz order by No desc"), "卡片查阅");
    form.Close();
}

}  // namespace
}  // namespace assetdesk::testing

namespace assetdesk::testing {
namespace {

TEST_F(CardRegister, PicturesOfTheRegisterTheFindAndTheAuditDialogs) {
    const char* shots = std::getenv("TAVO_SCREENSHOTS");
    if (!shots) GTEST_SKIP() << "TAVO_SCREENSHOTS names the folder of the pictures";
    const std::string folder(shots);
    TForm_KPDJB_new& form = Open();
    Show(form, "03", "全部类别");
    form.TabSetSH->SimulateSelectTab(1);
    vcl::GrabToPng(form, folder + "/card-register.png");
    // The grid's rows carry ink below the header.
    EXPECT_GT(InkedPixels(folder + "/card-register.png", 0, 120, 900, 200), 1000);
    dialogs_.OnModal("FormKPSH", [&](vcl::TCustomForm& dialog) {
        auto& audit = dynamic_cast<TFormKPSH&>(dialog);
        // Run the audit first, so that the picture shows the dialog with its result lines.
        audit.ButtonOK->Click();
        audit.Show();
        vcl::GrabToPng(audit, folder + "/card-audit.png");
        EXPECT_GT(InkedPixels(folder + "/card-audit.png", 8, 182, 404, 104), 300);
    });
    form.Speed_check->Click();
    dialogs_.OnModal("FormKPFind", [&](vcl::TCustomForm& dialog) {
        auto& find = dynamic_cast<TFormKPFind&>(dialog);
        // The search field is chosen by its text, which keeps the test independent of the order of
        // the box's entries.
        find.ComboBoxXM->SetItemIndex(find.ComboBoxXM->Items().IndexOf("固定资产名称"));
        find.EditValue->SetText("资产2");
        find.CheckBox1->SetChecked(true);
        find.Buttonfind->Click();
        find.Show();
        vcl::GrabToPng(find, folder + "/card-find.png");
        EXPECT_GT(InkedPixels(folder + "/card-find.png", 8, 150, 314, 130), 300);
        find.Button2->Click();
    });
    form.SpeedItemfind->Click();
    form.Close();
}

}  // namespace
}  // namespace assetdesk::testing
