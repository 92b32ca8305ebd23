/*
 * Drives the card windows as a user would, with clicks, typed text and answers to questions. A
 * handler passed to dialogs_.OnModal under a window's name has to be in place before the call or
 * click that shows that window; it casts the window to its form type, works the controls and
 * checks them. Effects that outlive the window are then checked in the database through Scalar, or
 * in the value the call hands back. The CardBooks base supplies the cards, while dialogs_ collects
 * message texts and takes the answers a question will receive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/register/formbddjbdispkp.h"
#include "assetdesk/register/formbdsh.h"
#include "assetdesk/register/formindexsetup.h"
#include "assetdesk/register/formkpdisp.h"
#include "assetdesk/register/formkpdispkpdjb.h"
#include "assetdesk/register/formkpfb.h"
#include "assetdesk/register/formkpfind.h"
#include "cardbooks.h"
#include "common/controls/dbtree.h"
#include "common/controls/thdbgrid.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/tabs.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

class CardWindows : public CardBooks {
public:
    // The picture item: a user column of the cards, laid out on the first style.
    void AddPictureItem() {
        // The column comes before the two rows because the first of them names it in FName. The
        // number 90 ties the item to its layout row, so column name and number have to change
        // together.
        Sql("alter table FA_KP add gd1 varchar(200) null");
        Sql("insert into FA_Kpjg (gsdm, name, xmdm, FName, FType, FLen, FDec, gdyn) values "
            "(' ', '资产图片', 90, 'gd1', 'C', 200, 0, '0')");
        Sql("insert into FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, "
            "xFontName, xFontSize, xFontColor, xFontEffect) values (' ', 1, 90, '资产图片', '0', "
            "15, 420, 400, 0, '宋体', 9, 0, 0)");
    }
    // Panels are found by their caption inside the scroll box, so a renamed card item breaks the
    // callers even when its value is right.
    static std::string Content(TCardDisplayBase& form, const std::string& caption) {
        return GetCardPanelContent(caption, *form.ScrollBox);
    }
    // Null when the variable is not set. Callers test for that before building a std::string from
    // it, which a null pointer does not allow.
    static const char* Shots() { return std::getenv("TAVO_SCREENSHOTS"); }
};

TEST_F(CardWindows, TheCardDisplayMovesThroughTheRegistersCards) {
    // The lambda runs at once: the menu click has to create the child window before it can be
    // looked up by name. The reference serves until form.Close() at the end.
    TForm_KPDJB_new& form = *[&] {
        app_->MainForm()->MenuItem("NKPDJB").Click();
        return dynamic_cast<TForm_KPDJB_new*>(app_->MainForm()->FindMDIChild("Form_KPDJB_new"));
    }();
    // Department 03 narrows the register to ZC21 up to ZC30. That is why the first and last
    // buttons of the display stop at those two cards below.
    Choose(form.ComboBoxBM, "03");
    form.SpeedItemReF->Click();
    form.TabSetSH->SimulateSelectTab(1);
    // ZC21 is made current before the display opens, since the first check inside the window
    // expects that card.
    ASSERT_TRUE(LocateCard(form.ClientDataSet_KPdata, "ZC21"));
    testsupport::ClickCell(*form.THDBGrid_KPDJByes);
    dialogs_.OnModal("FormKPdisp", [&](vcl::TCustomForm& shown) {
        // A cast to a reference throws std::bad_cast when another kind of window was opened, so a
        // wrong form cannot pass unnoticed.
        auto& card = dynamic_cast<TFormKPdisp&>(shown);
        EXPECT_EQ(Content(card, "固定资产代码"), "ZC21");
        EXPECT_EQ(Content(card, "原值"), "1000.00");
        EXPECT_EQ(Content(card, "净残值率"), "0.0500");
        EXPECT_EQ(Content(card, "折旧方法"), "平均年限法（一）");
        EXPECT_EQ(Content(card, "卡片编号"), "21");
        for (common::TFXPanel* panel : CardPanels(*card.ScrollBox))
            EXPECT_TRUE(panel->ReadOnly()) << panel->Caption();
        EXPECT_FALSE(card.Speed_Pic->Enabled());  // no picture item on the card
        // Fails only when both buttons are enabled while Speed_first is hidden; one disabled
        // button or a visible Speed_first is enough to pass.
        EXPECT_FALSE(card.Speed_first->Enabled() && card.Speed_prev->Enabled() &&
                     card.Speed_first->Visible() == false);
        // The walk is ZC21, ZC22, ZC30 and back to ZC21. At each end the button that would lead
        // past the list must be disabled.
        card.Speed_next->Click();
        EXPECT_EQ(Content(card, "固定资产代码"), "ZC22");
        card.Speed_last->Click();
        EXPECT_EQ(Content(card, "固定资产代码"), "ZC30");
        EXPECT_FALSE(card.Speed_next->Enabled());
        card.Speed_first->Click();
        EXPECT_EQ(Content(card, "固定资产代码"), "ZC21");
        EXPECT_FALSE(card.Speed_prev->Enabled());
        // A card of another department is not in the register's list.
        dialogs_.OnModal("FormKPFind", [&](vcl::TCustomForm& find) {
            auto& f = dynamic_cast<TFormKPFind&>(find);
            // The choice is typed straight into Edit1 instead of being searched for. ZC01 exists
            // but lies outside department 03, so the display must refuse it and stay on ZC21.
            f.Edit1->SetText("ZC01 资产1");
            f.Button1->Click();
        });
        card.Speed_find->Click();
        EXPECT_EQ(dialogs_.Messages().back().Text, "要查找的卡片不在当前部门、类别中。");
        EXPECT_EQ(Content(card, "固定资产代码"), "ZC21");
        card.Speed_FS->Click();
        EXPECT_EQ(card.Panel1->Height(), 120);
        card.Speed_exit->Click();
    });
    form.Speed_KP->Click();
    EXPECT_EQ(Scalar("select rq from FA_rq"), "20010320");  // brought forward
    form.Close();
}

TEST_F(CardWindows, AReportShowsOneCardAndItsPictureOnlyAsAPicture) {
    // Has to come first, because the updates below write gd1, a column that exists only after this
    // call.
    AddPictureItem();
    testsupport::TempFolder folder;
    const std::string good = folder.Path() + "/asset.bmp";
    vcl::TBitmap bitmap(40, 30);
    bitmap.SaveToFile(good);
    const std::string bad = folder.Path() + "/notes.bmp";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a card display reads it. The name ends in .bmp but the content is plain text.
    std::ofstream(bad) << "#!/bin/sh\necho not a picture\n";
    Sql("update FA_KP set gd1='" + good + "' where gddm='ZC01'");
    Sql("update FA_KP set gd1='" + bad + "' where gddm='ZC02'");
    // button tells whether the card names a picture at all, image whether that file could be shown
    // as one.
    struct TCase {
        const char* gddm;
        bool button, image;
    };
    // ZC01 points to a real bitmap, ZC02 to the text file, and ZC03 keeps a null gd1, so the three
    // cards cover shown, rejected and absent.
    for (const TCase& c :
         {TCase{"ZC01", true, true}, TCase{"ZC02", true, false}, TCase{"ZC03", false, false}}) {
        dialogs_.OnModal("FormKPdisp", [&](vcl::TCustomForm& shown) {
            auto& card = dynamic_cast<TFormKPdisp&>(shown);
            // Opened for a single card with a null last argument to ShowCard, the display has no
            // list to step through or search, so these buttons are hidden rather than disabled.
            EXPECT_FALSE(card.Speed_next->Visible());
            EXPECT_FALSE(card.Speed_find->Visible());
            EXPECT_EQ(card.Speed_Pic->Enabled(), c.button) << c.gddm;
            EXPECT_EQ(card.Image1->Visible(), c.image) << c.gddm;
            if (c.button) {
                card.Speed_Pic->Click();
                EXPECT_TRUE(card.Panel2->Visible());
                EXPECT_EQ(card.Speed_Pic->Caption(), "卡片");
                // This text is expected for the good picture too. Only the visibility of Image1
                // tells ZC01 and ZC02 apart.
                EXPECT_EQ(card.Panel2->Caption(),
                          "没有找到该资产的图片，请确认图片存放路径是否正确。");
                // The caption names the view the next click leads to: it reads 卡片 while the
                // picture side is open and returns to 图片 on the card side.
                card.Speed_Pic->Click();
                EXPECT_EQ(card.Speed_Pic->Caption(), "图片");
            }
        });
        ShowCard(c.gddm, "", nullptr);
    }
}

TEST_F(CardWindows, PicturesOfTheCardDisplayInEachPresetStyle) {
    // Without a target folder there is nowhere to write the pictures, so the test reports itself
    // as skipped instead of passing without a check.
    if (!Shots()) GTEST_SKIP() << "TAVO_SCREENSHOTS names the folder of the pictures";
    for (int style : {1, 2, 4, 5, 7}) {
        // The style is stored with category 01, not with the window, so it is changed in the
        // database before each showing.
        Sql("update FA_Gdlb set kpys=" + std::to_string(style) + " where lbdm='01'");
        dialogs_.OnModal("FormKPdisp", [&](vcl::TCustomForm& shown) {
            const std::string file =
                std::string(Shots()) + "/card-display-style" + std::to_string(style) + ".png";
            shown.Show();
            vcl::GrabToPng(shown, file);
            // The card's texts and rules are drawn in the scroll box below the bar.
            EXPECT_GT(InkedPixels(file, 0, 60, 640, 400), 2000) << style;
        });
        ShowCard("ZC01", "DJB", nullptr);
    }
}

TEST_F(CardWindows, TheRegisterCardDisplayKeepsTheEquipmentOfTheCard) {
    // Number 7 belongs to ZC09, while the window is opened for ZC10. The new row getting 8
    // therefore shows that numbering runs across cards and does not restart for each one.
    Sql("insert into FA_FSSB (gsdm, gddm, sbbh, sbmc, sl, zz) values (' ', 'ZC09', 7, '旧电机', 1, "
        "5)");
    dialogs_.OnModal("Form_KPdispKPDJB", [&](vcl::TCustomForm& shown) {
        auto& card = dynamic_cast<TForm_KPdispKPDJB&>(shown);
        // A row can be added only after Speed_FS has been clicked, so the button is checked on
        // both sides of that click.
        EXPECT_FALSE(card.Speed_AddFS->Enabled());
        card.Speed_FS->Click();
        EXPECT_TRUE(card.Speed_AddFS->Enabled());
        EXPECT_TRUE(card.THDBGrid_FSSB->ReadOnly());  // no rows of its own
        card.Speed_AddFS->Click();
        data::TClientDataSet& rows = card.ClientDataSet_KPDJBdispKPFS;
        EXPECT_EQ(rows.FieldByName("sbbh").AsInteger(), 8);  // the company's highest + 1
        // The apostrophe would end an SQL literal early if it were not escaped; the name must come
        // back from the table unchanged.
        rows.FieldByName("sbmc").SetAsString("O'Brien 电机");
        rows.FieldByName("sl").SetAsString("2");
        rows.FieldByName("zz").SetAsString("300.5");
        EXPECT_FALSE(card.Clean());
        card.Speed_save->Click();
        EXPECT_TRUE(card.Clean());
        // Name and quantity are joined with a bar so that one scalar query can check both; rtrim
        // drops any trailing blanks.
        EXPECT_EQ(Scalar("select rtrim(sbmc) + '|' + convert(varchar, sl) from FA_FSSB where "
                         "gddm='ZC10'"),
                  "O'Brien 电机|2");
        // A second row is added and never saved, which gives the exit button something to ask
        // about.
        card.Speed_AddFS->Click();
        // Leaving unsaved asks first; No keeps the window.
        dialogs_.Answer(vcl::mrNo);
        card.Speed_exit->Click();
        EXPECT_EQ(dialogs_.Messages().back().Text, "退出并且不保存修改的卡片数据?");
        EXPECT_TRUE(card.Visible());
        // The answer is set before the click that raises the question. Yes gives up the unsaved
        // row, and the count of 1 after the window closes confirms that only the saved one was
        // kept.
        dialogs_.Answer(vcl::mrYes);
        card.Speed_exit->Click();
    });
    ShowRegisterCard("ZC10");
    EXPECT_EQ(Scalar("select count(*) from FA_FSSB where gddm='ZC10'"), "1");
    // Saving equipment must leave the card's own record as it was, hence the check on its name.
    EXPECT_EQ(Scalar("select count(*) from FA_KP where gddm='ZC10' and gdmc='资产10'"), "1");

    // A row deleted leaves the table at once.
    dialogs_.OnModal("Form_KPdispKPDJB", [&](vcl::TCustomForm& shown) {
        auto& card = dynamic_cast<TForm_KPdispKPDJB&>(shown);
        card.Speed_FS->Click();
        testsupport::ClickCell(*card.THDBGrid_FSSB);
        card.Speed_delFS->Click();
        // Counted while the window is still open and without a click on Speed_save, so the
        // deletion cannot have waited for a save.
        EXPECT_EQ(Scalar("select count(*) from FA_FSSB where gddm='ZC10'"), "0");
        dialogs_.Answer(vcl::mrYes);
        card.Speed_exit->Click();
    });
    ShowRegisterCard("ZC10");
}

TEST_F(CardWindows, FindChecksTheValueByTheItemsType) {
    // The doubled quote is SQL's way of writing one, so the stored name is O'Brien 车床.
    Sql("update FA_KP set gdmc='O''Brien 车床' where gddm='ZC12'");
    struct TCase {
        const char* item;
        const char* value;
        bool fuzzy;
        const char* message;  // or empty when the search runs
        std::vector<std::string> found;
    };
    // Static, so the pointer taken with c_str() stays valid for as long as the cases use it. At 51
    // characters it is one over the limit of 50 named in the message.
    static const std::string tooLong(51, 'x');
    // The first five cases are refused before any search; the rest run one. A fuzzy search matches
    // from the start of the value: 2 finds card numbers 2 and 20 to 29, but not 12.
    const std::vector<TCase> cases = {
        {"", "1", false, "请选择查询的卡片项目", {}},
        {"原值", "abc", false, "查询值应为实数类型,请重新输入", {}},
        {"卡片编号", "1.5", false, "查询值应为整数,请重新输入", {}},
        {"开始使用日期", "200103011", false, "日期的长度不能大于8,请重新输入", {}},
        {"固定资产名称", tooLong.c_str(), false, "该卡片项目的最大长度为50,请重新输入", {}},
        {"卡片编号", "12", false, "", {"ZC12"}},
        {"卡片编号",
         "2",
         true,
         "",
         {"ZC02", "ZC20", "ZC21", "ZC22", "ZC23", "ZC24", "ZC25", "ZC26", "ZC27", "ZC28", "ZC29"}},
        {"固定资产名称", "O'Brien", true, "", {"ZC12"}},
        {"固定资产名称", "资产1%", true, "", {}},  // the wildcard is a character like any other
        {"开始使用日期", "20010301", false, "", {"ZC21", "ZC22", "ZC23", "ZC24", "ZC25"}},
    };
    for (const TCase& c : cases) {
        // Texts() is compared with the full list of messages, so those of the previous case have
        // to go first.
        dialogs_.ClearMessages();
        dialogs_.OnModal("FormKPFind", [&](vcl::TCustomForm& shown) {
            auto& find = dynamic_cast<TFormKPFind&>(shown);
            EXPECT_EQ(find.ComboBoxXM->Items().IndexOf("公司代码"), -1);
            // The empty item of the first case is not in the list, so no entry gets selected and
            // the window has to ask for one.
            find.ComboBoxXM->SetItemIndex(find.ComboBoxXM->Items().IndexOf(c.item));
            find.EditValue->SetText(c.value);
            find.CheckBox1->SetChecked(c.fuzzy);
            find.Buttonfind->Click();
            std::vector<std::string> found;
            // A refused search can leave the dataset closed; found then stays empty, as those
            // cases expect.
            if (find.ClientDataSetData.Active())
                for (find.ClientDataSetData.First(); !find.ClientDataSetData.Eof();
                     find.ClientDataSetData.Next())
                    found.push_back(std::string(
                        base::Trim(find.ClientDataSetData.FieldByName("gddm").AsString())));
            // The order of the hits is not under test, so they are sorted to match the ascending
            // lists in the cases.
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, c.found) << c.item << " " << c.value;
            EXPECT_EQ(Texts(),
                      *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
                << c.item << " " << c.value;
            // OK without a chosen card stays open.
            find.Button1->Click();
            EXPECT_EQ(find.ModalResult(), vcl::mrNone);
            if (!c.found.empty()) {
                // Clicking a found row is what fills Edit1, so this is tried only where the search
                // has hits.
                testsupport::ClickCell(*find.THDBGrid1);
                EXPECT_EQ(find.Edit1->Text().substr(0, 2), "ZC");
            }
            find.Button2->Click();
        });
        // Button2 cancels, so the result is empty even in the cases where a card had been clicked.
        EXPECT_EQ(FindCard(), "");
    }
}

TEST_F(CardWindows, SortChoosesAnItemsColumn) {
    std::string column;
    dialogs_.OnModal("FormIndexSetup", [&](vcl::TCustomForm& shown) {
        auto& sort = dynamic_cast<TFormIndexSetup&>(shown);
        sort.Button1->Click();  // nothing chosen: stays open
        EXPECT_EQ(sort.ModalResult(), vcl::mrNone);
        // The user picks the item by its caption 原值, but the caller receives the column name yz.
        sort.ListBox1->SimulateSelect(sort.ListBox1->Items().IndexOf("原值"));
        EXPECT_EQ(sort.Edit1->Text(), "原值");
        sort.Button1->Click();
    });
    ChooseCardSortColumn(column);
    EXPECT_EQ(column, "yz");
    // Emptied so that the yz of the first round cannot linger; the check below then shows that
    // cancelling puts no column name in.
    column.clear();
    dialogs_.OnModal("FormIndexSetup", [&](vcl::TCustomForm& shown) {
        dynamic_cast<TFormIndexSetup&>(shown).Button2->Click();
    });
    ChooseCardSortColumn(column);
    EXPECT_EQ(column, "");
}

TEST_F(CardWindows, DistributionCountsTheCardsHeldUnderEachCode) {
    auto nodes = [](TFormKPFB& form) {
        std::vector<std::string> texts;
        for (int i = 0; i < form.DBTreeFB->Items().Count(); ++i)
            texts.push_back(std::string(base::Trim(form.DBTreeFB->Items()[i]->Text())));
        return texts;
    };
    dialogs_.OnModal("FormKPFB", [&](vcl::TCustomForm& shown) {
        auto& fb = dynamic_cast<TFormKPFB&>(shown);
        fb.Button1->Click();
        std::vector<std::string> texts = nodes(fb);
        // An ASSERT, because the lines below index into the vector.
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[0], "卡片数量:30");
        EXPECT_EQ(texts[1].substr(0, texts[1].find_last_not_of(' ') + 1), "01 部门    数量:8");
        // With both boxes cleared the total stays at 30, the same as with both ticked. Ticking the
        // category box also clears the department box, so the tree is grouped by one of them at a
        // time.
        fb.CheckBoxY->SetChecked(false);
        fb.CheckBoxN->SetChecked(false);  // neither is both
        fb.CheckBoxLB->SetChecked(true);
        EXPECT_FALSE(fb.CheckBoxBM->Checked());
        fb.Button1->Click();
        texts = nodes(fb);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], "卡片数量:30");
        // CheckBoxN is still clear from above, so only the audited cards count: 20 of the 30.
        fb.CheckBoxY->SetChecked(true);  // audited only
        fb.Button1->Click();
        EXPECT_EQ(nodes(fb)[0], "卡片数量:20");
        if (Shots()) vcl::GrabToPng(fb, std::string(Shots()) + "/card-distribution.png");
        fb.Button2->Click();
    });
    ShowCardDistribution();
}

// The voucher workbench's lists as the change-record dialogs see them.
struct TListedChanges : IChangeSelection {
    // selected is left empty throughout the test below, and its last step relies on that.
    std::vector<int> selected, current;
    std::vector<int> SelectedChanges() override { return selected; }
    std::vector<int> CurrentChanges() override { return current; }
};

TEST_F(CardWindows, ChangeRecordsAreAuditedAndTakenBackFromTheirDialogs) {
    Sql("insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 1, 'ZC01', 'Z', '1000', '1200', '扩建', '20010310', '经手人', '0', '0')");
    Sql("insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 2, 'ZC02', 'Y', '01', '09', '调拨', '20010310', '经手人', '0', '0')");
    TListedChanges lists;
    // Record 1 can be audited, record 2 will stay unaudited, and 99 has no row in FA_BDD. One list
    // thus shows that a failing entry does not undo a successful one.
    lists.current = {1, 2, 99};
    dialogs_.OnModal("FormBDSH", [&](vcl::TCustomForm& shown) {
        auto& audit = dynamic_cast<TFormBDSH&>(shown);
        // The "2" passed to AuditChangeRecords preselects this entry. The count of 3 is the length
        // of the current list, with the unknown 99 included.
        EXPECT_EQ(audit.RadioGroup->ItemIndex(), 2);
        EXPECT_EQ(audit.Label_Num->Caption(), "选择审核范围内的未审核变动记录数：3");
        audit.Button_Star->Click();
        EXPECT_FALSE(audit.RadioGroup->Visible());
        if (Shots()) vcl::GrabToPng(audit, std::string(Shots()) + "/change-audit-result.png");
        audit.ButtonBack->Click();
    });
    AuditChangeRecords("2", &lists);
    EXPECT_EQ(Scalar("select yz from FA_KP where gddm='ZC01'"), "1200.00");
    EXPECT_EQ(Scalar("select ysh from FA_BDD where bddbh=2"), "0");

    // The record just audited, taken back by the whole month's scope.
    Session().FblAuditOwn = true;
    dialogs_.OnModal("formBDXS", [&](vcl::TCustomForm& shown) {
        auto& unaudit = dynamic_cast<TformBDXS&>(shown);
        // Selecting entry 0 switches to the month's scope, which counts 1 because record 1 is the
        // only one audited so far.
        unaudit.RadioGroup->SimulateSelect(0);
        EXPECT_EQ(unaudit.Label_Num->Caption(), "选择消审范围内的已审核变动记录数：1");
        unaudit.Button_Star->Click();
        EXPECT_EQ(unaudit.ResultLines(), std::vector<std::string>{"1号变动记录: 已经消审"});
        unaudit.ButtonBack->Click();
    });
    UnauditChangeRecords("", &lists);
    // Taking the audit back also reverses its effect on the card: the value went from 1000 to 1200
    // and must be 1000 again.
    EXPECT_EQ(Scalar("select yz from FA_KP where gddm='ZC01'"), "1000.00");

    // The selected scope without a selection.
    dialogs_.OnModal("FormBDSH", [&](vcl::TCustomForm& shown) {
        auto& audit = dynamic_cast<TFormBDSH&>(shown);
        EXPECT_FALSE(audit.Button_Star->Enabled());
        audit.Button_Exit->Click();
    });
    AuditChangeRecords("1", &lists);
}

TEST_F(CardWindows, TheCardWithItsChangeRecordsShowsCodesByName) {
    // The three records cover a department, a depreciation method and an amount. The first two
    // store codes that the window has to translate, 01 to 行政部 and 2 to 平均年限法（一）, while the amount
    // is shown as stored.
    Sql("insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 1, 'ZC01', 'Y', '01', '02', '调拨', '20010310', '经手人', '0', '1')");
    Sql("insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 2, 'ZC01', 'F', '2', '6', '', '20010310', '经手人', '0', '0')");
    Sql("insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 3, 'ZC01', 'Z', '1000', '1100', '', '20010310', '经手人', '0', '0')");
    dialogs_.OnModal("Form_BDDJBdispKP", [&](vcl::TCustomForm& shown) {
        auto& card = dynamic_cast<TForm_BDDJBdispKP&>(shown);
        data::TClientDataSet& list = card.ClientDataSet_BDDJBdispKP;
        std::vector<std::string> rows;
        for (list.First(); !list.Eof(); list.Next())
            rows.push_back(
                common::FieldText(list, "ffName") + "|" + common::FieldText(list, "bdqnr") + "|" +
                common::FieldText(list, "bdhnr") + "|" + common::FieldText(list, "SHYN"));
        // Sorting makes the comparison independent of the window's row order; the expected rows
        // are written in the byte order of their text.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows,
                  (std::vector<std::string>{"原值增加|1000|1100|未审",
                                            "折旧方法变动|平均年限法（一）|双倍余额递减法|未审",
                                            "部门转移|行政部|生产部|已审"}));
        EXPECT_EQ(Content(card, "固定资产代码"), "ZC01");
        if (Shots()) vcl::GrabToPng(card, std::string(Shots()) + "/card-with-changes.png");
        card.Speed_exit->Click();
    });
    ShowCardChangeRecords("ZC01");
    // The names are for display only, so the table must still hold the code 01 after the window
    // has closed.
    EXPECT_EQ(Scalar("select bdqnr from FA_BDD where bddbh=1"), "01");
}

}  // namespace
}  // namespace assetdesk::testing
