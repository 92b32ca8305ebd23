/*
 * Drives the batch copying of one asset card through the window's own controls and compares the
 * result with FA_KP. OpenWithCopies opens the window from the main menu, selects category 02 so
 * that ZC02 is shown, and answers the setup dialog with the number of copies, which the form then
 * holds unsaved. The tests step through those copies, change the table behind the form with Sql,
 * and click SpeedItemSave. The expected numbers rest on the first copy being proposed as card 31,
 * so copy n is card 30 + n.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "assetdesk/cardforms/formkpcopy.h"
#include "assetdesk/cardforms/formkpfzsetup.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "cardbooks.h"
#include "common/controls/dbtree.h"
#include "common/controls/fxpanel.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk::testing {
namespace {

// Copies of card ZC02 (category 02, an original card of 1999) under the rule "LB" with three
// serial digits.
class CardCopy : public CardBooks {
public:
    void SetUp() override {
        // The base call comes first because the update below changes a card that the base has
        // stored. yyyf=10 gives ZC02 months already depreciated, which the new-asset test expects
        // to see emptied.
        CardBooks::SetUp();
        Sql("update FA_KP set zkmc='在用', zjfs='直接购入', sybm='生产部', bmmc='生产部', "
            "jcz=0, yynx=20, yyyf=10 where kpbh=2");
        Session().FunctionRights.at(40) = true;
        Session().GszAssetCodeKind = "LB";
        Session().GszAssetCodeLength = "3";
    }
    TformKPcopy& OpenWithCopies(int n) {
        app_->MainForm()->MenuItem("P1").Click();
        auto* form = dynamic_cast<TformKPcopy*>(app_->MainForm()->FindMDIChild("formKPcopy"));
        EXPECT_NE(form, nullptr);
        common::TDBTree& tree = *form->DBTree_LB;
        tree.SimulateSelect(tree.FindNode("02"));
        EXPECT_EQ(GetCardPanelContent("固定资产代码", *form->ScrollBoxKP), "ZC02");
        // The answer is registered before speed_copy is clicked, since the modal dialog opens and
        // closes inside that click. n is captured by value and becomes the number of copies.
        dialogs_.OnModal("FormKPFZSetup", [n](vcl::TCustomForm& shown) {
            auto& setup = dynamic_cast<TFormKPFZSetup&>(shown);
            EXPECT_EQ(setup.ListBoxLRXM->Items().Count(), 1);
            setup.SpinEdit1->SetValue(n);
            setup.ButtonOK->Click();
        });
        form->speed_copy->Click();
        return *form;
    }
    // Counts rows numbered above 30, including one that a test inserts itself with Sql: the second
    // test expects 51, its 50 copies and the row OTHER.
    int NewCards() { return std::stoi(Scalar("select count(*) from FA_KP where kpbh>30")); }
};

TEST_F(CardCopy, FiftyCopiesWithOneBadOneAreRefusedBeforeAnythingIsWritten) {
    TformKPcopy& form = OpenWithCopies(50);
    ASSERT_TRUE(form.CopiesPending());
    EXPECT_EQ(form.LabelSum->Caption(), "共复制卡片：50张");
    EXPECT_EQ(form.LabelOne->Caption(), "目前为第 1 张");
    EXPECT_EQ(GetCardPanelContent("固定资产代码", *form.ScrollBoxKP), "02001");
    EXPECT_EQ(GetCardPanelContent("卡片编号", *form.ScrollBoxKP), "31");
    EXPECT_TRUE(form.CheckBoxKPO->Checked());
    form.Speed_next->Click();
    EXPECT_EQ(form.LabelOne->Caption(), "目前为第 2 张");
    EXPECT_EQ(GetCardPanelContent("固定资产代码", *form.ScrollBoxKP), "02002");
    // Another operator takes the code of copy 37 meanwhile: the copy never shown is checked.
    Sql("update FA_KP set gddm='02037' where kpbh=30");
    dialogs_.ClearMessages();
    form.SpeedItemSave->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"第 37 张卡片：固定资产代码重复,请重新输入。"});
    // The refusal covers the whole batch: copies 1 to 36 were in order, yet none is stored, and
    // the form moves to copy 37 so that the operator sees the one concerned.
    EXPECT_EQ(NewCards(), 0);
    EXPECT_EQ(form.Position(), 37);
    Sql("update FA_KP set gddm='ZC30' where kpbh=30");
    dialogs_.ClearMessages();
    form.SpeedItemSave->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(NewCards(), 50);
    // Copy 50 is card 30 + 50 = 80 with code 02 followed by 050, and it is stored as neither
    // audited nor written off.
    EXPECT_EQ(Rows("select rtrim(gddm)+'|'+ysh+'|'+yzx+'|'+rtrim(lrr)+'|'+lrrq from FA_KP "
                   "where kpbh=80"),
              std::vector<std::string>{"02050|0|0|系统管理员|20010320"});
    EXPECT_FALSE(form.CopiesPending());
}

TEST_F(CardCopy, ANumberTakenMidwayLeavesNothingAndTheRetryStoresEachCopyOnce) {
    TformKPcopy& form = OpenWithCopies(50);
    // Card number 70, the fortieth copy's, is taken while the copies are typed.
    Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, ksrq, bzpz, "
        "ysh, shr, yzx, bmdm, bmmc, yz, ljzj, jczl, yjnx, yyyf, gzldw) values (' ', 70, "
        "'OTHER', '02', '机器', '别人的卡片', 2, '别人', '20010320', '20010301', '0', '0', ' ', "
        "'0', '02', '生产部', 10, 0, 0, 10, 0, '小时')");
    dialogs_.ClearMessages();
    form.SpeedItemSave->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    // The copies and the row OTHER make 51. Since 70 = 30 + 40 is taken, the batch is numbered
    // again from 71, and the smallest number 71 shows that copies 1 to 39 left nothing behind at
    // 31 to 69.
    EXPECT_EQ(NewCards(), 51);
    EXPECT_EQ(Scalar("select count(distinct gddm) from FA_KP where gddm like '020%'"), "50");
    EXPECT_EQ(Scalar("select min(kpbh) from FA_KP where gddm like '020%'"), "71");
}

TEST_F(CardCopy, ANewAssetCopyLosesItsHistory) {
    TformKPcopy& form = OpenWithCopies(2);
    form.CheckBoxKPN->Click();
    EXPECT_FALSE(form.CheckBoxKPO->Checked());
    EXPECT_EQ(GetCardPanelContent("已计提月份", *form.ScrollBoxKP), "");
    for (common::TFXPanel* panel : CardPanels(*form.ScrollBoxKP)) {
        if (panel->Caption() == "累计折旧") {
            EXPECT_TRUE(panel->ReadOnly());
        }
    }
    // A new asset starts in the business month.
    dialogs_.ClearMessages();
    form.Speed_next->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"开始使用日期和当前业务日期应同年同月。"});
    EXPECT_EQ(form.Position(), 1);
    if (const char* shots = std::getenv("TAVO_SCREENSHOTS"))
        vcl::GrabToPng(form, std::string(shots) + "/batch-copy.png");
}

TEST_F(CardCopy, TheSetupKeepsTheCodeAmongTheTypedItems) {
    app_->MainForm()->MenuItem("P1").Click();
    // This body runs later, inside the click on speed_copy below. ButtonReturn then closes the
    // setup without making copies, which is why CopiesPending is false at the end.
    dialogs_.OnModal("FormKPFZSetup", [&](vcl::TCustomForm& shown) {
        auto& setup = dynamic_cast<TFormKPFZSetup&>(shown);
        EXPECT_EQ(setup.SpinEdit1->Value(), 20);
        for (int i = 0; i < setup.ListBoxFZXM->Items().Count(); ++i)
            EXPECT_NE(setup.ListBoxFZXM->Items()[i], "录入人");
        setup.ListBoxFZXM->SetSelected(0, true);
        setup.ButtonToEntry->Click();
        EXPECT_EQ(setup.ListBoxLRXM->Items().Count(), 2);
        // Both typed items are selected, but the asset code is held back with a message and the
        // other one moves, so the list goes from 2 to 1.
        setup.ListBoxLRXM->SelectAll();
        setup.ButtonToCopied->Click();
        EXPECT_EQ(Texts().back(), "固定资产代码不能复制,只能录入或自动生成");
        EXPECT_EQ(setup.ListBoxLRXM->Items().Count(), 1);
        EXPECT_EQ(setup.ListBoxLRXM->Items()[0], "固定资产代码");
        if (const char* shots = std::getenv("TAVO_SCREENSHOTS")) {
            setup.Show();
            vcl::GrabToPng(setup, std::string(shots) + "/copy-setup.png");
        }
        setup.ButtonReturn->Click();
    });
    auto* form = dynamic_cast<TformKPcopy*>(app_->MainForm()->FindMDIChild("formKPcopy"));
    ASSERT_NE(form, nullptr);
    common::TDBTree& tree = *form->DBTree_LB;
    tree.SimulateSelect(tree.FindNode("01"));
    form->speed_copy->Click();
    EXPECT_FALSE(form->CopiesPending());
}

}  // namespace
}  // namespace assetdesk::testing
