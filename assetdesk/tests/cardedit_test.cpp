/*
 * Exercises the window that changes a stored asset card, from the register's edit command to the
 * rows in FA_Kp and FA_Fssb. Edit selects the card in the register, clicks its button, fetches the
 * edit window and ticks its timer, after which the panels hold the card. The tests then click
 * Speededit, which picks a mode from the card's audit state, fill panels through Type, and click
 * Speed_Save. SetUp's statements decide which cards carry depreciation and equipment, and several
 * expected messages depend on them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "assetdesk/cardforms/formkpdispedit.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "cardbooks.h"
#include "common/controls/fxpanel.h"
#include "common/pickers/formselectbm.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/tabs.h"
#include "testsupport/tempfolder.h"

namespace assetdesk::testing {
namespace {

using common::TFXPanel;

// The register's books with the cards' names made real: departments by their codes, the
// state, the way, the using department and the account filled in; the edit right held.
class CardEdit : public CardBooks {
public:
    void SetUp() override {
        CardBooks::SetUp();
        // The order of the statements matters: yyyf=0 is set on all cards, and then 25 with
        // ljzj=100 from card 26 on. ZC21 therefore keeps 0 months and ZC26 has 25, which the
        // checks on months rely on. The FA_Fssb row gives ZC21 its one piece of equipment, number
        // 4.
        Sql("update FA_Kp set bmmc='行政部' where bmdm in ('01', '0101')\n"
            "update FA_Kp set bmmc='生产部' where bmdm='02'\n"
            "update FA_Kp set bmmc='销售部' where bmdm='03'\n"
            "update FA_Kp set zkmc='在用', zkdm='1001', zjfs='直接购入', sybm='生产部', "
            "sybmdm='02', zjkmdm='4105', yynx=26, yyyf=0\n"
            "update FA_Kp set yyyf=25, ljzj=100 where kpbh>=26\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '01', '550201')\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '02', '4105')\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '03', '550101')\n"
            "insert into FA_Fssb (gsdm, gddm, sbbh, sbh, sbmc, sl, zz) "
            "values (' ', 'ZC21', 4, 'S4', '电机', 1, 200)");
        Session().FunctionRights.at(38) = true;
        dialogs_.ClearMessages();
    }
    // The register's 修改 on the card, the edit window's refresh run by its timer.
    TFormKPDispEdit& Edit(const std::string& gddm) {
        Session().GszCardToEdit = gddm;
        RunCommand();
        auto* form = dynamic_cast<TFormKPDispEdit*>(app_->MainForm()->FindMDIChild("FormKPDispEdit"));
        EXPECT_NE(form, nullptr);
        form->Timer1->Tick();
        return *form;
    }
    // The card chosen in the register, in its department and category, on the tab of its
    // audit state (the books: cards 1 to 20 audited, in 01 and 02; 21 to 40 not, in 03; odd
    // numbers of category 01).
    void RunCommand() {
        const std::string gddm = Session().GszCardToEdit;
        // The digits after ZC choose the place to look: ZC21 gives 21, hence department 03,
        // category 01 for an odd number, and tab 1 because it is above 20. ZC01 gives department
        // 01 and category 01, with the tab left as it is.
        const int number = std::stoi(gddm.substr(2));
        TForm_KPDJB_new& reg = Open();
        Show(reg, number <= 10 ? "01" : number <= 20 ? "02" : "03", number % 2 ? "01" : "02");
        if (number > 20) reg.TabSetSH->SimulateSelectTab(1);
        LocateFirst(reg, gddm);
        // The button is switched on by hand so that the click reaches the command, whose own check
        // of the right is what the first test reads.
        reg.Speed_edit->SetEnabled(true);
        reg.Speed_edit->Click();
        reg.Close();
        vcl::Application->ProcessMessages();
    }
    static TFXPanel& Panel(TFormKPDispEdit& form, const std::string& caption) {
        for (TFXPanel* p : CardPanels(*form.ScrollBox1))
            if (p->Caption() == caption) return *p;
        ADD_FAILURE() << "no panel " << caption;
        // A reference has to be returned, so a missing caption ends the test with an exception
        // after the failure is recorded.
        throw std::runtime_error(caption);
    }
    static std::string Content(TFormKPDispEdit& form, const std::string& caption) {
        return GetCardPanelContent(caption, *form.ScrollBox1);
    }
    static void Type(TFormKPDispEdit& form, const std::string& caption, const std::string& text) {
        TFXPanel& p = Panel(form, caption);
        ASSERT_FALSE(p.ReadOnly()) << caption;
        p.ShowEditor();
        if (p.Style() == common::ftDatePicker)
            p.SetContent(text);
        else
            p.Edit()->SetText(text);
        form.SpeedBarYL->SetFocus();
    }
    std::string Card(const std::string& gddm, const std::string& columns) {
        // The columns text is pasted in as an SQL expression, so a test can join several columns
        // with '/' and compare them in a single check.
        return Scalar("select " + columns + " from FA_Kp where gddm='" + gddm + "'");
    }
};

TEST_F(CardEdit, TheRegistersEditShowsTheChosenCard) {
    Session().FunctionRights.at(38) = false;
    Session().GszCardToEdit = "ZC21";
    RunCommand();
    EXPECT_EQ(Texts().back(), "对不起，您无权进行原始资产录入操作。");
    // Right 38 has to be back before Edit, since without it the command stops at the message
    // above.
    Session().FunctionRights.at(38) = true;

    TFormKPDispEdit& form = Edit("ZC21");
    EXPECT_EQ(form.CardOnScreen(), 21);
    EXPECT_EQ(Content(form, "固定资产代码"), "ZC21");
    EXPECT_EQ(form.THBevelSH->Caption(), "未审核");
    EXPECT_TRUE(form.Speededit->Enabled());
    EXPECT_FALSE(form.Speed_Save->Enabled());
    EXPECT_FALSE(form.N_Next->Enabled() && form.N_first->Enabled());
    EXPECT_EQ(form.ClientDataSet_KPeditFS.RecordCount(), 1);
    EXPECT_TRUE(Panel(form, "原值").ReadOnly()) << "nothing is editable before 修改";
    // A second edit from the register brings the one window forward on the new card.
    EXPECT_EQ(&Edit("ZC01"), &form);
    EXPECT_EQ(Content(form, "固定资产代码"), "ZC01");
    EXPECT_EQ(form.THBevelSH->Caption(), "已审核");
}

TEST_F(CardEdit, AnUnauditedCardChangesAllButItsIdentityWithItsEquipment) {
    TFormKPDispEdit& form = Edit("ZC21");
    form.Speededit->Click();
    EXPECT_EQ(form.Mode(), "NS");
    EXPECT_TRUE(Panel(form, "固定资产代码").ReadOnly());
    EXPECT_FALSE(Panel(form, "类别代码").ReadOnly());
    Type(form, "固定资产名称", "改名的资产");
    Type(form, "原值", "2500");
    EXPECT_EQ(Content(form, "净值"), "2,500.00") << "the input rules run while typing";
    // The category by its picker: its name follows.
    dialogs_.OnModal("FormSelectBM", [](vcl::TCustomForm& shown) {
        auto& picker = dynamic_cast<common::TFormSelectBM&>(shown);
        picker.DBTreeBM->SimulateSelect(picker.DBTreeBM->FindNode("02"));
        picker.ButtonOk->Click();
    });
    TFXPanel& category = Panel(form, "类别代码");
    category.ShowEditor();
    category.Edit()->SimulateKeyDown(vcl::VK_F2);
    EXPECT_EQ(Content(form, "类别名称"), "机器");
    // An equipment row added, the old one renamed empty: it leaves.
    form.Speed_FS->Click();
    EXPECT_TRUE(form.N_FS->Enabled());
    data::TClientDataSet& rows = form.ClientDataSet_KPeditFS;
    // The old row 4 stays in the set with an empty sbmc, and the save drops it. N_FS starts a new
    // row already open for input, so no Edit call is needed; it gets number 5, which the query
    // below expects to find.
    rows.First();
    rows.Edit();
    rows.FieldByName("sbmc").SetAsString("");
    rows.Post();
    form.N_FS->Click();
    rows.FieldByName("sbmc").SetAsString("水泵");
    rows.FieldByName("cfbm").SetAsString("泵房");
    rows.Post();
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Card("ZC21", "rtrim(gdmc)+'/'+convert(varchar,yz)+'/'+rtrim(lbdm)+'/'+rtrim(lbmc)"),
              "改名的资产/2500.00/02/机器");
    EXPECT_EQ(Scalar("select rtrim(sbmc)+'/'+convert(varchar,sbbh)+'/'+rtrim(cfbm) from FA_Fssb "
                     "where gddm='ZC21'"),
              "水泵/5/泵房");
    EXPECT_EQ(form.Mode(), "");
    EXPECT_FALSE(form.Speed_Save->Enabled());
    EXPECT_TRUE(Panel(form, "固定资产名称").ReadOnly());
}

TEST_F(CardEdit, TheChecksOfAnUnauditedCardFollowItsStartMonth) {
    struct TCase {
        const char* gddm;  // ZC21 added in the month, ZC26 an original card
        const char* caption;
        const char* text;
        const char* message;
        bool left = true;  // the panel left after typing (its exit rules run then)
    };
    // 121 is one more than 10 years × 12 = 120. It also exceeds the 26 in yynx, yet the expected
    // message is the one on the useful life. A value of 1 is refused for ZC21 because its
    // accumulated depreciation is zero.
    const std::vector<TCase> cases = {
        {"ZC21", "已计提月份", "1", "资产的累计折旧为零时,已计提月份须等于零"},
        {"ZC21", "已计提月份", "x1", "已计提月份必须是整数，请重新输入。"},
        {"ZC26", "已计提月份", "", "已计提月份必须输入！", false},
        {"ZC26", "已计提月份", "121", "资产的已计提月份不能大于资产的预计使用年限*12"},
        {"ZC26", "部门名称", "后勤部", "部门:后勤部 不存在，请重新输入！", false},
    };
    for (const TCase& c : cases) {
        // One window serves all the cases, and each pass goes back through the register, so the
        // card is loaded afresh although the pass before ended in mode NS.
        TFormKPDispEdit& form = Edit(c.gddm);
        dialogs_.ClearMessages();
        form.Speededit->Click();
        // Type leaves the panel and so runs its exit rules; SetContent skips them, and the check
        // made by the save has to catch the text.
        if (c.left)
            Type(form, c.caption, c.text);
        else
            Panel(form, c.caption).SetContent(c.text);
        dialogs_.ClearMessages();
        form.Speed_Save->Click();
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.gddm << " " << c.caption;
        EXPECT_EQ(form.Mode(), "NS") << "a refused save stays in its mode";
        EXPECT_FALSE(form.Speed_Save->Enabled());
        EXPECT_EQ(Card(c.gddm, "convert(varchar,yyyf)"), std::string(c.gddm) == "ZC21" ? "0" : "25");
    }
}

TEST_F(CardEdit, AnAuditedCardKeepsItsBookValues) {
    TFormKPDispEdit& form = Edit("ZC01");
    form.Speededit->Click();
    // An audited card gives YS where an unaudited one gives NS. In YS the listed panels stay
    // read-only, and the stored yz, bmdm and ysh must come through the save unchanged.
    EXPECT_EQ(form.Mode(), "YS");
    for (const char* fixed : {"原值", "部门名称", "折旧方法", "类别代码", "开始使用日期"})
        EXPECT_TRUE(Panel(form, fixed).ReadOnly()) << fixed;
    Type(form, "规格型号", "ABC-1");
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Card("ZC01", "rtrim(gdgg)+'/'+convert(varchar,yz)+'/'+rtrim(bmdm)+'/'+ysh"),
              "ABC-1/1000.00/01/1");
}

TEST_F(CardEdit, ARefusedCardUpdateLeavesItsEquipment) {
    // The trigger raises an error on an update of FA_Kp but rolls nothing back itself, so the
    // equipment row still named 电机 shows that the save keeps both tables together.
    Sql("create trigger CardRefused on FA_Kp for update as raiserror('refused', 16, 1)");
    TFormKPDispEdit& form = Edit("ZC21");
    form.Speededit->Click();
    form.Speed_FS->Click();
    data::TClientDataSet& rows = form.ClientDataSet_KPeditFS;
    rows.First();
    rows.Edit();
    rows.FieldByName("sbmc").SetAsString("");
    rows.Post();
    Type(form, "固定资产名称", "改名的资产");
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"不能连接数据库，请检查或与系统管理员联系"});
    EXPECT_EQ(Scalar("select rtrim(sbmc) from FA_Fssb where gddm='ZC21'"), "电机");
    EXPECT_EQ(Card("ZC21", "rtrim(gdmc)"), "资产21");
    // Unlike a failed input check, which leaves Speed_Save disabled, a failure in the database
    // leaves it enabled.
    EXPECT_TRUE(form.Speed_Save->Enabled()) << "the edit stays open";
}

TEST_F(CardEdit, AWrittenOffCardIsNotEdited) {
    Sql("update FA_Kp set yzx='1', zxrq='20010310' where gddm='ZC22'");
    TFormKPDispEdit& form = Edit("ZC22");
    EXPECT_EQ(form.THBevelSH->Caption(), "已注销");
    form.Speededit->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"该资产已注销,不能修改。"});
    EXPECT_EQ(form.Mode(), "");
    EXPECT_FALSE(form.Speed_Save->Enabled());
}

TEST_F(CardEdit, TheEditFormIsDrawnWithItsCardAndEquipment) {
    testsupport::TempFolder folder;
    const char* shots = std::getenv("TAVO_SCREENSHOTS");
    const std::string file = std::string(shots ? shots : folder.Path()) + "/card-edit.png";
    TFormKPDispEdit& form = Edit("ZC21");
    form.SetBounds(0, 0, 900, 640);
    form.Speed_FS->Click();
    form.Speededit->Click();
    vcl::GrabToPng(form, file);
    // The counts are floors and not exact figures, because drawn text varies with the fonts. The
    // equipment area lies below the card and is shown by the click on Speed_FS.
    EXPECT_GT(InkedPixels(file, 0, 60, 880, 400), 2000) << "the card";
    EXPECT_GT(InkedPixels(file, 0, 500, 880, 100), 200) << "the equipment grid";
}

}  // namespace
}  // namespace assetdesk::testing
