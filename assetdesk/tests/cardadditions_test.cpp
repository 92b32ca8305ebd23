/*
 * Drives the windows for adding, transferring in and modifying asset cards through their menus,
 * buttons and panels, then compares the dialogs shown and the database rows with expected values.
 * CardAdditions seeds the accounts, category defaults and rights, opens a window, and types into
 * its panels by caption. CardModify builds on it for the modification window, with overloads for
 * that form. A typical test sets the session's code rule first, types a card, clears the recorded
 * messages, saves, then reads Texts() and the tables. The code rule dialog and the asset picker
 * are modal, so their steps run in handlers registered before the dialog opens.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "assetdesk/cardforms/formkpadd.h"
#include "assetdesk/cardforms/formkpdbinput.h"
#include "assetdesk/cardforms/formkpedit.h"
#include "assetdesk/cardforms/formselectgdzc.h"
#include "assetdesk/cardforms/formsetupgdcode.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "cardbooks.h"
#include "common/controls/dbtree.h"
#include "common/controls/fxpanel.h"
#include "common/controls/mwcombotree.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "platform/base/datetime.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

// The card books with the departments' depreciation accounts and the rights of additions.
class CardAdditions : public CardBooks {
public:
    // The base books are set up first because the statements below extend them. Tests that need
    // fewer rights or another code rule change the session afterwards, in their own bodies.
    void SetUp() override {
        CardBooks::SetUp();
        // Departments 01 and 03 share account 5501 while 02 has 4105, so a stored card shows which
        // department its account came from. Every category gets a life of 10 years and a residual
        // rate of 0.05; the expected figures rest on these, for example a residual value of 50.00
        // for an original value of 1000.
        Sql("insert into FA_Bmzj (gsdm, bmdm, kmdm, kmmc) values (' ', '01', '5501', '管理费用')\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm, kmmc) values (' ', '02', '4105', '制造费用')\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm, kmmc) values (' ', '03', '5501', '管理费用')\n"
            "update FA_Gdlb set yjnx=10, cjl=0.05, jldw='台'");
        for (int right : {40, 41, 42}) Session().FunctionRights.at(right) = true;
    }
    // The defaults open the ordinary additions window. The transfer-in test passes another menu
    // item and window name and uses the same helpers, which works because that window also casts
    // to TForm_KPadd; a window of an unrelated type would make the reference cast throw
    // std::bad_cast.
    TForm_KPadd& OpenAdditions(const char* item = "NKPAdd", const char* name = "Form_KPadd") {
        app_->MainForm()->MenuItem(item).Click();
        vcl::TCustomForm* form = app_->MainForm()->FindMDIChild(name);
        EXPECT_NE(form, nullptr);
        return dynamic_cast<TForm_KPadd&>(*form);
    }
    // Panels are found by their visible caption, so the captions in the tests must match the card
    // layout exactly. An unknown caption is recorded as a failure without ending the test, and the
    // caller receives null.
    static common::TFXPanel* Panel(TForm_KPadd& form, const std::string& caption) {
        for (common::TFXPanel* panel : CardPanels(*form.ScrollBox_KPadd))
            if (panel->Caption() == caption) return panel;
        ADD_FAILURE() << "no panel " << caption;
        return nullptr;
    }
    // Types into the panel's editor as the operator does and leaves it for the tree.
    static void Type(TForm_KPadd& form, const std::string& caption, const std::string& text) {
        common::TFXPanel* panel = Panel(form, caption);
        if (!panel) return;
        // ASSERT_FALSE returns from Type alone: the test is marked failed but goes on with its
        // next statement. The macro also requires this helper to return void.
        ASSERT_FALSE(panel->ReadOnly()) << caption;
        panel->ShowEditor();
        // A panel with a date picker takes its text as yyyymmdd, for example "20010310"; the
        // others receive the text as it stands.
        if (panel->DatePicker())
            panel->DatePicker()->SetDate(base::YmdToDate(text));
        else
            panel->Edit()->SetText(text);
        // Moving the focus away is what makes the form take the entry: the checks and the
        // dependent figures follow when a panel is left. Without it, a refused code would raise no
        // message and the net value would not yet be recalculated.
        form.DBTree_KPAdd->SetFocus();
    }
    // Reads the text as the panel displays it, so amounts come back formatted: "5000" typed as the
    // original value reads "5,000.00" in the net value.
    static std::string Content(TForm_KPadd& form, const std::string& caption) {
        return GetCardPanelContent(caption, *form.ScrollBox_KPadd);
    }
    // A new card of the business month typed in whole, its code only under the rule "ZD".
    static void TypeCard(TForm_KPadd& form, const std::string& code, const char* name,
                         const char* department = "行政部") {
        // An empty code leaves the code panel untouched, so the window can supply the code itself
        // or the test can type one later.
        if (!code.empty()) Type(form, "固定资产代码", code);
        Type(form, "固定资产名称", name);
        Type(form, "部门名称", department);
        Type(form, "使用部门", department);
        // The start date must lie in the business month, March 2001 in these books; a February
        // date is refused at the save.
        Type(form, "开始使用日期", "20010310");
        Type(form, "使用状况", "在用");
        Type(form, "增加方式", "直接购入");
        Type(form, "原值", "5000");
    }
    // Card numbers up to 30 belong to the prepared books, so anything above is a card stored by
    // the test. Each row reads code, number, name, department code, original value, depreciation
    // account, then the flags ysh and bzpz run together: "A-1|31|资产A-1|01|5000.00|5501|00". The
    // order by card number makes the result follow the order of saving.
    std::vector<std::string> NewCards() {
        return Rows(
            "select rtrim(gddm)+'|'+convert(varchar(10),kpbh)+'|'+rtrim(gdmc)+'|'+rtrim(bmdm)+'|'"
            "+convert(varchar(20),yz)+'|'+rtrim(zjkmdm)+'|'+ysh+bzpz from FA_KP where kpbh>30 "
            "order by kpbh");
    }
};

TEST_F(CardAdditions, ThreeAdditionsUnderEachCodeRuleGetTheirCodes) {
    // One code rule with the codes three successive additions should get. Under "ZD" the codes are
    // typed in; under "LB" and "BM" they are what the form must produce, the category or
    // department code followed by a serial number of the given length: "01" and length 3 give
    // 01001.
    struct TCase {
        const char* kind;
        const char* length;
        const char* department;
        std::vector<std::string> codes;
    };
    const std::vector<TCase> cases = {
        {"ZD", "", "行政部", {"A-1", "A-2", "A-3"}},
        {"LB", "3", "行政部", {"01001", "01002", "01003"}},
        {"BM", "3", "生产部", {"02001", "02002", "02003"}},
    };
    // Runs on through all three rules, because card numbers are shared: the first rule stores 31
    // to 33, the second 34 to 36, the third 37 to 39.
    int kpbh = 30;
    for (const TCase& c : cases) {
        // The rule is set before the window opens, so the window starts each case with it in
        // force.
        Session().GszAssetCodeKind = c.kind;
        Session().GszAssetCodeLength = c.length;
        TForm_KPadd& form = OpenAdditions();
        EXPECT_EQ(form.CurrentCategory(), "01") << c.kind;
        EXPECT_EQ(Content(form, "类别名称"), "房屋");
        EXPECT_EQ(Content(form, "卡片编号"), std::to_string(kpbh + 1));
        EXPECT_EQ(Content(form, "累计折旧"), "0.00");
        EXPECT_EQ(Content(form, "已计提月份"), "0");
        EXPECT_TRUE(Panel(form, "累计折旧")->ReadOnly());
        EXPECT_FALSE(form.Speed_add->Enabled());
        EXPECT_TRUE(form.Speed_save->Enabled());
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            // The window opens on a blank card, so the add button is needed from the second card
            // on. It is disabled while that first blank card is being entered.
            if (i > 0) form.Speed_add->Click();
            const bool typed = std::string(c.kind) == "ZD";
            TypeCard(form, typed ? c.codes[i] : "", ("资产" + c.codes[i]).c_str(), c.department);
            // Checked before the save: a generated code already stands in the panel once the card
            // is typed. Under "BM" it depends on the department name, which TypeCard has entered
            // by then.
            EXPECT_EQ(Content(form, "固定资产代码"), c.codes[i]) << c.kind;
            EXPECT_EQ(Content(form, "净值"), "5,000.00");
            dialogs_.ClearMessages();
            form.Speed_save->Click();
            EXPECT_EQ(Texts(), std::vector<std::string>{}) << c.kind << i;
            ++kpbh;
            EXPECT_EQ(form.CurrentCardNumber(), kpbh);
            EXPECT_FALSE(form.Speed_save->Enabled());
            EXPECT_TRUE(form.Speed_SH->Enabled());
            EXPECT_TRUE(Panel(form, "原值")->ReadOnly());
        }
        form.Close();
        // Lets the closing finish before the next case opens a window under the same name.
        vcl::Application->ProcessMessages();
    }
    const std::vector<std::string> cards = NewCards();
    // Fatal on purpose, since the fixed indexes below need all nine rows. Index 4 is the second
    // "LB" card, number 35; index 8 is the third "BM" card, number 39, and its account 4105 shows
    // that the department decides the account.
    ASSERT_EQ(cards.size(), 9u);
    EXPECT_EQ(cards[0], "A-1|31|资产A-1|01|5000.00|5501|00");
    EXPECT_EQ(cards[4], "01002|35|资产01002|01|5000.00|5501|00");
    EXPECT_EQ(cards[8], "02003|39|资产02003|02|5000.00|4105|00");
}

TEST_F(CardAdditions, ATakenCodeIsReplacedUnderLBAndRefusedUnderZD) {
    Session().GszAssetCodeKind = "ZD";
    TForm_KPadd& form = OpenAdditions();
    TypeCard(form, "", "重复的资产");
    // A code typed that another card has is refused as the panel is left...
    Type(form, "固定资产代码", "ZC01");
    EXPECT_EQ(Texts().back(), "固定资产代码重复,请重新输入。");
    EXPECT_EQ(Content(form, "固定资产代码"), "");
    // ... and one taken meanwhile is refused at the save under "ZD".
    Type(form, "固定资产代码", "NEW1");
    // Card 30 takes the code after the panel has accepted it, as another operator could between
    // typing and saving. The save therefore has to check the code again.
    Sql("update FA_KP set gddm='NEW1' where kpbh=30");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"固定资产代码重复,请重新输入。"});
    EXPECT_TRUE(NewCards().empty());
    // Under "LB" the next free code under the category is taken instead.
    Session().GszAssetCodeKind = "LB";
    Session().GszAssetCodeLength = "2";
    // Serial 01 of category 01 is occupied here, so with a length of 2 the next free code is 0102.
    // NEW2 passes on leaving the panel and is then given to card 28, which makes the save pick a
    // replacement without a message. The card still gets number 31, as the refused save stored
    // nothing.
    Sql("update FA_KP set gddm='0101' where kpbh=29");
    Type(form, "固定资产代码", "NEW2");
    Sql("update FA_KP set gddm='NEW2' where kpbh=28");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(NewCards(), std::vector<std::string>{"0102|31|重复的资产|01|5000.00|5501|00"});
}

TEST_F(CardAdditions, RequiredItemsAndTheChecksBeforeSavingStopTheSave) {
    Session().GszAssetCodeKind = "ZD";
    Session().GszAssetCodeLength = "";
    TForm_KPadd& form = OpenAdditions();
    // Saving the untouched card reports the zero original value first, ahead of the empty name and
    // the other blank items.
    form.Speed_save->Click();
    EXPECT_EQ(Texts().back(), "原值不能为零,请重新输入。");
    Session().GszAssetCodeLength = "6";
    // Five characters against a required six. With the length blank again there is no exact
    // length, but the 21 characters typed next exceed the general limit of twenty.
    TypeCard(form, "ABCDE", "短代码");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"固定资产代码长度要求为：6，请重新输入。"});
    // Every code keeps to twenty characters, whatever the rule says.
    Session().GszAssetCodeLength = "";
    Type(form, "固定资产代码", "ABCDEFGHIJKLMNOPQRSTU");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"固定资产代码最大长度为20,请重新输入。"});
    Type(form, "固定资产代码", "ABCDEF");
    Type(form, "开始使用日期", "20010220");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"开始使用日期和当前业务日期应同年同月。"});
    // Each check is reached only once the earlier one is satisfied, so the date is put right
    // before the name is emptied. The message then lists the missing items, each followed by a
    // comma.
    Type(form, "开始使用日期", "20010301");
    Type(form, "固定资产名称", "");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"以下卡片项不得为空，否则不能存盘。\r\n固定资产名称,"});
    EXPECT_TRUE(NewCards().empty());
}

TEST_F(CardAdditions, TypedFiguresFollowEachOther) {
    TForm_KPadd& form = OpenAdditions();
    // The residual value comes from the category's rate: 1000 × 0.05 = 50.00. It works the other
    // way too: a residual value of 1000 gives a rate of 1.0000.
    Type(form, "原值", "1000");
    EXPECT_EQ(Content(form, "原值"), "1,000.00");
    EXPECT_EQ(Content(form, "净值"), "1,000.00");
    EXPECT_EQ(Content(form, "净残值"), "50.00");
    Type(form, "净残值", "1000");
    EXPECT_EQ(Content(form, "净残值率"), "1.0000");
    // The same figure that the residual value produced is refused when typed as a rate. For the
    // residual value itself the limit is the original value: 1000 passes and 1000.01 does not.
    Type(form, "净残值率", "1");
    EXPECT_EQ(Texts().back(), "净残值率取值范围应在0~100%之间 ，请重新输入！");
    Type(form, "净残值", "1000.01");
    EXPECT_EQ(Texts().back(), "净残值不能大于原值。");
    dialogs_.ClearMessages();
    Type(form, "原值", "");
    EXPECT_EQ(Texts(), std::vector<std::string>{"原值不能为零,请重新输入。"});
    dialogs_.ClearMessages();
    // A negative amount brings two messages in this order: the sign is refused first, then the
    // value counts as zero.
    Type(form, "原值", "-5");
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"输入的值必须大于零。", "原值不能为零,请重新输入。"}));
    // A life of zero years is not kept; the panel is blank afterwards.
    Type(form, "预计使用年限", "0");
    EXPECT_EQ(Content(form, "预计使用年限"), "");
}

TEST_F(CardAdditions, AFailedEquipmentRowLeavesNothingAndTheNextSaveStoresOneCard) {
    Session().GszAssetCodeKind = "LB";
    Session().GszAssetCodeLength = "3";
    TForm_KPadd& form = OpenAdditions();
    TypeCard(form, "", "带附属设备的资产");
    form.Speed_FS->Click();
    EXPECT_EQ(form.PanelFS->Height(), 120);
    ASSERT_TRUE(form.N_FS->Enabled());
    // The menu item starts a new equipment row, which the fields below fill in. Posting keeps it
    // in the client dataset; it reaches FA_FSSB with the save of the card.
    form.N_FS->Click();
    data::TClientDataSet& equipment = form.ClientDataSet_KPaddFS;
    equipment.FieldByName("sbmc").SetAsString("空调");
    equipment.FieldByName("sl").SetAsInteger(2);
    equipment.Post();
    // The number given to the row is read back so that the placeholder can collide with it. The
    // code 01001 is known in advance, being the first one "LB" with length 3 gives in category 01.
    const std::string sbbh = equipment.FieldByName("sbbh").AsString();
    // Another row already holds the key the equipment row is written under.
    Sql("insert into FA_FSSB (gsdm, gddm, sbbh, sbmc) values (' ', '01001', " + sbbh + ", '占位')");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "网络或后台数据库可能工作不正常,请与系统管理员联系或稍后再保存!"});
    // The card and its equipment are stored together or not at all: the failed row must leave no
    // card behind. The save button stays enabled so that the operator can try again.
    EXPECT_TRUE(NewCards().empty());
    EXPECT_TRUE(form.Speed_save->Enabled());
    // A second save stores the card once, under the same code, with its equipment.
    Sql("delete FA_FSSB where sbmc='占位'");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    // Code 01001 and number 31 are the same as the failed attempt would have used, so the failure
    // has used up neither. The equipment row carries the card's code.
    EXPECT_EQ(NewCards(), std::vector<std::string>{"01001|31|带附属设备的资产|01|5000.00|5501|00"});
    EXPECT_EQ(Rows("select rtrim(gddm)+'|'+rtrim(sbmc)+'|'+convert(varchar(5),sl) from FA_FSSB"),
              std::vector<std::string>{"01001|空调|2"});
}

TEST_F(CardAdditions, AuditingAnAdditionWritesItsNewAssetRecords) {
    Session().GszAssetCodeKind = "ZD";
    Session().FblVoucherAtOnce = false;
    // With this off, whoever entered the card may not audit it. The test enters and audits in one
    // session, so the first click must be refused and the second pass once the setting is on.
    Session().FblAuditOwn = false;
    TForm_KPadd& form = OpenAdditions();
    TypeCard(form, "NEWA", "待审资产");
    form.Speed_save->Click();
    dialogs_.ClearMessages();
    form.Speed_SH->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"卡片录入人员不能审核。"});
    Session().FblAuditOwn = true;
    dialogs_.ClearMessages();
    form.Speed_SH->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(form.THBevelSH->Caption(), "已审核");
    EXPECT_FALSE(form.Speed_SH->Enabled());
    EXPECT_TRUE(form.Speed_PZ->Enabled());
    // Auditing sets ysh on the card and writes a row to FA_BDD with the original value, 5000.00,
    // also marked as audited.
    EXPECT_EQ(Scalar("select ysh from FA_KP where gddm='NEWA'"), "1");
    EXPECT_EQ(Rows("select bdlx+'|'+rtrim(bdhnr)+'|'+ysh from FA_BDD where gddm='NEWA'"),
              std::vector<std::string>{"1|5000.00|1"});
}

TEST_F(CardAdditions, SteppingShowsTheCategorysCardsAndAModificationIsSaved) {
    // ZC27 is saved later in the test, so it first gets department, status, way of addition,
    // account and dates that the checks before saving accept.
    Sql("update FA_KP set bmmc='行政部', sybm='行政部', zkmc='在用', zjfs='直接购入', "
        "zjkmdm='5501', ksrq='20010301', lrrq='20010305' where gddm='ZC27'");
    TForm_KPadd& form = OpenAdditions();
    EXPECT_TRUE(form.Speed_first->Enabled());
    form.Speed_first->Click();
    EXPECT_EQ(Content(form, "固定资产代码"), "ZC01");
    EXPECT_EQ(form.THBevelSH->Caption(), "已审核");
    EXPECT_FALSE(form.Speed_first->Enabled());
    form.Speed_last->Click();
    EXPECT_EQ(Content(form, "固定资产代码"), "ZC29");
    EXPECT_EQ(form.THBevelSH->Caption(), "未审核");
    EXPECT_FALSE(form.Speed_next->Enabled());
    // The step back from ZC29 lands on ZC27: ZC28 is not among the cards that stepping visits.
    form.Speed_prev->Click();
    EXPECT_EQ(Content(form, "固定资产代码"), "ZC27");
    // An unaudited card: almost every item opens; the name is saved.
    form.Speededit->Click();
    // The mode is "NS" while an unaudited card is being edited and empty again after a successful
    // save.
    EXPECT_EQ(form.EditMode(), "NS");
    Type(form, "固定资产名称", "改过的名称");
    form.Speed_save->Click();
    EXPECT_EQ(Scalar("select gdmc from FA_KP where gddm='ZC27'"), "改过的名称");
    EXPECT_EQ(form.EditMode(), "");
}

TEST_F(CardAdditions, ATransferredAssetKeepsItsHistory) {
    TForm_KPadd& form = OpenAdditions("n31", "FormKPDBinput");
    EXPECT_EQ(form.Caption(), "资产调拨录入");
    // Unlike an ordinary addition, where this panel shows 0.00 and is locked, a transferred asset
    // starts blank and takes the depreciation it brings along. The net value follows: 5000 − 1200
    // = 3,800.00.
    EXPECT_EQ(Content(form, "累计折旧"), "");
    EXPECT_FALSE(Panel(form, "已用月份")->ReadOnly());
    TypeCard(form, "DB-1", "调入的资产");
    Type(form, "累计折旧", "1200");
    EXPECT_EQ(Content(form, "净值"), "3,800.00");
    Type(form, "已用月份", "24");
    // The depreciated months may not exceed the months in use: 36 against 24 stops the save, 20
    // passes.
    Type(form, "已计提月份", "36");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "已计提月份不能大于已用月份，请重新输入已计提月份或已用月份。"});
    Type(form, "已计提月份", "20");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    // The months in use are stored in yynx and the depreciated months in yyyf, hence 24 before 20
    // in the expected row.
    EXPECT_EQ(Rows("select rtrim(gddm)+'|'+convert(varchar(20),ljzj)+'|'+convert(varchar(5),yynx)"
                   "+'|'+convert(varchar(5),yyyf)+'|'+ksrq from FA_KP where kpbh>30"),
              std::vector<std::string>{"DB-1|1200.00|24|20|20010310"});
    EXPECT_EQ(Content(form, "已用月份"), "24");
    EXPECT_EQ(Content(form, "预计使用年限"), "10");
    // The picture is written when the variable names a directory; without it getenv returns null
    // and the test runs the same.
    if (const char* shots = std::getenv("TAVO_SCREENSHOTS"))
        vcl::GrabToPng(form, std::string(shots) + "/transfer-in.png");
}

TEST_F(CardAdditions, TheTransferInWindowNeedsCategories) {
    Sql("delete FA_Gdlb");
    dialogs_.ClearMessages();
    app_->MainForm()->MenuItem("n31").Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"请先定义固定资产类别"});
    // The window is looked for after the pending messages have run, so one that closes itself on
    // opening is gone by then.
    vcl::Application->ProcessMessages();
    EXPECT_EQ(app_->MainForm()->FindMDIChild("FormKPDBinput"), nullptr);
}

TEST_F(CardAdditions, TheRightsGuardTheWindowAndItsCommands) {
    // With all three rights off the window does not open. Right 41 alone opens it but does not
    // allow the save, so opening and saving are guarded separately.
    for (int right : {40, 41, 42}) Session().FunctionRights.at(right) = false;
    app_->MainForm()->MenuItem("NKPAdd").Click();
    EXPECT_EQ(Texts().back(), "对不起，您无权进行资产增加操作。");
    EXPECT_EQ(app_->MainForm()->FindMDIChild("Form_KPadd"), nullptr);
    Session().FunctionRights.at(41) = true;
    TForm_KPadd& form = OpenAdditions();
    TypeCard(form, "R-1", "无权保存");
    dialogs_.ClearMessages();
    form.Speed_save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"对不起，您无权录入资产卡片，不能保存。"});
    // Leaving the filled card asks first; "否" keeps the window.
    dialogs_.Answer(vcl::mrNo);
    form.SpeedExit->Click();
    EXPECT_EQ(Texts().back(), "新增卡片的数据没有存盘，是否放弃?");
    // Any closing still pending would happen here, so finding the window afterwards shows that it
    // really stayed.
    vcl::Application->ProcessMessages();
    EXPECT_NE(app_->MainForm()->FindMDIChild("Form_KPadd"), nullptr);
    if (const char* shots = std::getenv("TAVO_SCREENSHOTS"))
        vcl::GrabToPng(form, std::string(shots) + "/asset-additions.png");
}

TEST_F(CardAdditions, TheCodeRuleDialogStoresWhatItShowsAndReturnKeepsTheRule) {
    Sql("update GL_Ztcs set bmbmfa='2-2'");
    Session().FszCategoryCodeRule = "2-1-1-2";
    Session().GszAssetCodeKind = "ZD";
    Session().GszAssetCodeLength = "";
    Session().FunctionRights.at(16) = true;
    // The handler is registered before the menu click, which does not return until the modal
    // dialog has closed. The session is therefore compared after the click.
    dialogs_.OnModal("FormSetupGDcode", [&](vcl::TCustomForm& shown) {
        auto& dialog = dynamic_cast<TFormSetupGDcode&>(shown);
        EXPECT_TRUE(dialog.RadioButtonDY->Checked());
        EXPECT_TRUE(dialog.RadioButtonBDC->Checked());
        EXPECT_FALSE(dialog.SpinEditDC->Enabled());
        dialog.RadioButtonLB->Click();
        EXPECT_EQ(dialog.LabelFJ->Caption(), "类别代码分级：2-1-1-2");
        // The last part of the code gets what the category levels leave of twenty characters:
        // 2+1+1+2 = 6, so at most 14.
        EXPECT_EQ(dialog.LabelMJMax->Caption(), "固定资产代码末级最大长度：14");
        EXPECT_EQ(dialog.SpinEditLN->Value(), 14);
        EXPECT_EQ(dialog.SpinEditLN->MaxValue(), 14);
        if (const char* shots = std::getenv("TAVO_SCREENSHOTS")) {
            dialog.Show();
            vcl::GrabToPng(dialog, std::string(shots) + "/asset-code-rule.png");
        }
        dialog.Button2->Click();
    });
    app_->MainForm()->MenuItem("NGDZCDMSetup").Click();
    EXPECT_EQ(Session().GszAssetCodeKind, "ZD");
    EXPECT_EQ(Session().GszAssetCodeLength, "");
    dialogs_.OnModal("FormSetupGDcode", [&](vcl::TCustomForm& shown) {
        auto& dialog = dynamic_cast<TFormSetupGDcode&>(shown);
        dialog.RadioButtonDC->Click();
        EXPECT_TRUE(dialog.SpinEditDC->Enabled());
        // One step down from the full twenty characters gives 19. The kind stays "ZD", since a
        // fixed length is a variant of the typed code and not a rule of its own.
        dialog.SpinEditDC->DownClick();
        dialog.Button1->Click();
    });
    app_->MainForm()->MenuItem("NGDZCDMSetup").Click();
    EXPECT_EQ(Session().GszAssetCodeKind, "ZD");
    EXPECT_EQ(Session().GszAssetCodeLength, "19");
    dialogs_.OnModal("FormSetupGDcode", [&](vcl::TCustomForm& shown) {
        auto& dialog = dynamic_cast<TFormSetupGDcode&>(shown);
        EXPECT_TRUE(dialog.RadioButtonDC->Checked());
        EXPECT_EQ(dialog.SpinEditDC->Value(), 19);
        // Choosing the department rule swaps the label to the department code levels. Button1
        // stores the choice, where Button2 in the first round discarded it.
        dialog.RadioButtonBM->Click();
        EXPECT_EQ(dialog.LabelFJ->Caption(), "部门代码分级：" + Session().GszDeptCodeRule);
        dialog.SpinEditLN->SetValue(3);
        dialog.Button1->Click();
    });
    app_->MainForm()->MenuItem("NGDZCDMSetup").Click();
    EXPECT_EQ(Session().GszAssetCodeKind, "BM");
    EXPECT_EQ(Session().GszAssetCodeLength, "3");
    Session().FunctionRights.at(16) = false;
    dialogs_.ClearMessages();
    app_->MainForm()->MenuItem("NGDZCDMSetup").Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"对不起，您没有定义帐套参数的权限。"});
}

TEST_F(CardAdditions, ThePickerReturnsAnAuditedCardOrNothing) {
    std::string text = "before";
    dialogs_.OnModal("FormSelectGDZC", [&](vcl::TCustomForm& shown) {
        auto& picker = dynamic_cast<TFormSelectGDZC&>(shown);
        // The audited cards only: 1 to 20.
        EXPECT_EQ(picker.ClientDataSet1.RecordCount(), 20);
        picker.ButtonOK->Click();  // nothing chosen: the dialog stays
        EXPECT_EQ(picker.ModalResult(), vcl::mrNone);
        // Moves the dataset to the card first; the click on the grid then takes the current row
        // into the edit field as code and name, separated by a space.
        ASSERT_TRUE(LocateCard(picker.ClientDataSet1, "ZC12"));
        testsupport::ClickCell(*picker.THDBGrid1);
        EXPECT_EQ(picker.Edit1->Text(), "ZC12 资产12");
        if (const char* shots = std::getenv("TAVO_SCREENSHOTS")) {
            picker.Show();
            vcl::GrabToPng(picker, std::string(shots) + "/asset-picker.png");
        }
        picker.ButtonOK->Click();
    });
    SelectAsset(text);
    EXPECT_EQ(text, "ZC12 资产12");
    dialogs_.OnModal("FormSelectGDZC", [&](vcl::TCustomForm& shown) {
        auto& picker = dynamic_cast<TFormSelectGDZC&>(shown);
        ASSERT_TRUE(LocateCard(picker.ClientDataSet1, "ZC03"));
        testsupport::ClickCell(*picker.THDBGrid1);
        picker.ButtonExit->Click();
    });
    // The text still holds the earlier choice. ZC03 was clicked but the dialog left by its exit
    // button, so the caller's string must remain as it was.
    SelectAsset(text);
    EXPECT_EQ(text, "ZC12 资产12");
}

// The modification window on the cards of department 03, ZC21 given valid names and two
// pieces of equipment.
class CardModify : public CardAdditions {
public:
    void SetUp() override {
        CardAdditions::SetUp();
        Sql("update FA_KP set bmmc='销售部', sybm='销售部', zkmc='在用', zjfs='直接购入', "
            "zjkmdm='5501', gdgg='旧型号' where bmdm='03' or gddm='ZC01'\n"
            "insert into FA_FSSB (gsdm, gddm, sbbh, sbmc, sl) values (' ', 'ZC21', 1, '电机', 1)\n"
            "insert into FA_FSSB (gsdm, gddm, sbbh, sbmc, sl) values (' ', 'ZC21', 2, '水泵', 1)");
        // Right 38 opens the modification window; the last test withdraws it to see the refusal.
        Session().FunctionRights.at(38) = true;
    }
    // Chooses the department in the tree and then presses the button that fetches the cards;
    // without a choice that button answers with a message. Node texts begin with the department
    // code, so "03" matches by prefix. Only the nodes directly under the root are searched.
    TFormKPEdit& OpenModify(const char* department) {
        app_->MainForm()->MenuItem("N26").Click();
        auto* form = dynamic_cast<TFormKPEdit*>(app_->MainForm()->FindMDIChild("FormKPEdit"));
        EXPECT_NE(form, nullptr);
        vcl::TTreeNode* root = form->mwComboTreeBM->Items().GetFirstNode();
        for (vcl::TTreeNode* node = root->GetFirstChild(); node; node = node->GetNextSibling())
            if (node->Text().rfind(department, 0) == 0) form->mwComboTreeBM->SimulateChoose(node);
        form->SpeedItemrfe->Click();
        return *form;
    }
    // Declaring Panel and Type here hides the versions inherited for TForm_KPadd, so calls within
    // this fixture resolve to the ones for TFormKPEdit.
    static common::TFXPanel* Panel(TFormKPEdit& form, const std::string& caption) {
        for (common::TFXPanel* panel : CardPanels(*form.ScrollBox1))
            if (panel->Caption() == caption) return panel;
        ADD_FAILURE() << "no panel " << caption;
        return nullptr;
    }
    static void Type(TFormKPEdit& form, const std::string& caption, const std::string& text) {
        common::TFXPanel* panel = Panel(form, caption);
        if (!panel) return;
        ASSERT_FALSE(panel->ReadOnly()) << caption;
        panel->ShowEditor();
        if (panel->DatePicker())
            panel->DatePicker()->SetDate(base::YmdToDate(text));
        else
            panel->Edit()->SetText(text);
        // The department box takes the focus here, as the tree does in the additions window, so
        // that leaving the panel triggers its checks.
        form.mwComboTreeBM->SetFocus();
    }
    std::vector<std::string> Equipment() {
        return Rows(
            "select convert(varchar(5),sbbh)+'|'+rtrim(sbmc) from FA_FSSB "
            "where gddm='ZC21' order by sbbh");
    }
};

TEST_F(CardModify, AnUnauditedCardIsCorrectedInEveryKindOfItem) {
    TFormKPEdit& form = OpenModify("03");
    EXPECT_EQ(form.Labelkpnum->Caption(), "卡片数：  10 张");
    EXPECT_EQ(GetCardPanelContent("固定资产代码", *form.ScrollBox1), "ZC21");
    EXPECT_EQ(form.THBevelSH->Caption(), "未审核");
    form.Speededit->Click();
    EXPECT_EQ(form.EditMode(), "NS");
    EXPECT_TRUE(Panel(form, "固定资产代码")->ReadOnly());
    Type(form, "类别代码", "02");
    EXPECT_EQ(GetCardPanelContent("类别名称", *form.ScrollBox1), "机器");
    Type(form, "固定资产名称", "改名的资产");
    Type(form, "原值", "2000");
    EXPECT_EQ(GetCardPanelContent("净值", *form.ScrollBox1), "2,000.00");
    Type(form, "部门名称", "行政部");
    // Department 01 has the same depreciation account as 03, so the account reads 5501 after the
    // change as well.
    EXPECT_EQ(GetCardPanelContent("对应折旧科目", *form.ScrollBox1), "5501");
    Type(form, "开始使用日期", "20010302");
    // A new start date empties the depreciated months. With no accumulated depreciation the save
    // insists on an explicit zero, and a blank does not count as one.
    EXPECT_EQ(GetCardPanelContent("已计提月份", *form.ScrollBox1), "");
    Type(form, "预计使用年限", "8");
    dialogs_.ClearMessages();
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"资产的累计折旧为零时,已计提月份须等于零"});
    // Editing is started again after the refused save, before the missing zero is typed.
    form.Speededit->Click();
    Type(form, "已计提月份", "0");
    dialogs_.ClearMessages();
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(form.EditMode(), "");
    EXPECT_EQ(Rows("select rtrim(lbdm)+'|'+rtrim(lbmc)+'|'+rtrim(gdmc)+'|'+convert(varchar(20),yz)"
                   "+'|'+rtrim(bmdm)+'|'+ksrq+'|'+convert(varchar(5),yjnx) from FA_KP "
                   "where gddm='ZC21'"),
              std::vector<std::string>{"02|机器|改名的资产|2000.00|01|20010302|8"});
    // The equipment was not touched in this edit, so saving the card must leave both pieces with
    // their numbers.
    EXPECT_EQ(Equipment(), (std::vector<std::string>{"1|电机", "2|水泵"}));
    EXPECT_TRUE(Panel(form, "原值")->ReadOnly());
    if (const char* shots = std::getenv("TAVO_SCREENSHOTS"))
        vcl::GrabToPng(form, std::string(shots) + "/card-modify.png");
}

TEST_F(CardModify, AnAuditedCardOpensOnlyItsDescriptiveItems) {
    TFormKPEdit& form = OpenModify("01");
    ASSERT_EQ(GetCardPanelContent("固定资产代码", *form.ScrollBox1), "ZC01");
    EXPECT_EQ(form.THBevelSH->Caption(), "已审核");
    form.Speededit->Click();
    // "YS" is the mode for an audited card: the items behind its value, department and category
    // stay locked, while the model can still be changed and saved.
    EXPECT_EQ(form.EditMode(), "YS");
    for (const char* locked : {"原值", "固定资产名称", "部门名称", "开始使用日期", "类别代码"})
        EXPECT_TRUE(Panel(form, locked)->ReadOnly()) << locked;
    Type(form, "规格型号", "新型号");
    form.Speed_Save->Click();
    EXPECT_EQ(Scalar("select gdgg from FA_KP where gddm='ZC01'"), "新型号");
    EXPECT_EQ(Scalar("select gdmc from FA_KP where gddm='ZC01'"), "资产1");
}

TEST_F(CardModify, AFailedEquipmentRowLeavesTheCardAndItsEquipmentAsTheyWere) {
    TFormKPEdit& form = OpenModify("03");
    form.Speededit->Click();
    form.Speed_FS->Click();
    ASSERT_TRUE(form.N_FS->Enabled());
    form.N_FS->Click();
    data::TClientDataSet& equipment = form.ClientDataSet_KPeditFS;
    equipment.FieldByName("sbmc").SetAsString("第三件");
    // The row repeats the number of another: the database refuses it.
    equipment.FieldByName("sbbh").SetAsInteger(2);
    equipment.Post();
    Type(form, "固定资产名称", "不该保存的名称");
    dialogs_.ClearMessages();
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{NoDatabaseText});
    // The name typed along with the bad row must not be stored either: the card and its equipment
    // are saved as one unit, so ZC21 keeps its old name and its two pieces.
    EXPECT_EQ(Scalar("select gdmc from FA_KP where gddm='ZC21'"), "资产21");
    EXPECT_EQ(Equipment(), (std::vector<std::string>{"1|电机", "2|水泵"}));
}

TEST_F(CardModify, TheSelectionNeedsADepartmentOrACategory) {
    app_->MainForm()->MenuItem("N26").Click();
    auto* form = dynamic_cast<TFormKPEdit*>(app_->MainForm()->FindMDIChild("FormKPEdit"));
    ASSERT_NE(form, nullptr);
    dialogs_.ClearMessages();
    form->SpeedItemrfe->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"请选择部门或类别，或部门类别组合来选择卡片"});
    Session().FunctionRights.at(38) = false;
    form->Close();
    // The first window has to be gone before the menu is used again, so that the click tries to
    // open a new one and meets the check of right 38.
    vcl::Application->ProcessMessages();
    app_->MainForm()->MenuItem("N26").Click();
    EXPECT_EQ(Texts().back(), "对不起，您无权进行原始资产录入操作。");
}

}  // namespace
}  // namespace assetdesk::testing
