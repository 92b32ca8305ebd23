/*
 * Exercises the window for entering original asset cards: proposing a new card, typing it, saving,
 * browsing, editing, auditing and printing. Open clicks the menu and returns the one window, which
 * comes up with an unsaved card of the first category. Type and Pick fill panels and move the
 * focus to the tree so that dependent figures are worked out, and Speed_Save writes the card to
 * FA_Kp and its equipment to FA_Fssb. Saved cards count up from 31 across categories, while asset
 * codes count within a category. SetUp's category figures underlie the expected amounts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "assetdesk/cardforms/formkpinput.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "cardbooks.h"
#include "common/controls/dbtree.h"
#include "common/controls/fxpanel.h"
#include "common/controls/thdbgrid.h"
#include "common/pickers/formselectbm.h"
#include "common/print/preview/wpreviewfrm.h"
#include "common/print/preview/wprinter.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/treeview.h"
#include "testsupport/tempfolder.h"

namespace assetdesk::testing {
namespace {

using common::TFXPanel;

// The register's books, with the departments' depreciation accounts, the entry and audit
// rights, and asset codes made under the category with three digits.
class CardEntry : public CardBooks {
public:
    void SetUp() override {
        CardBooks::SetUp();
        // These figures come back in the tests: department 01 must give account 550201, category
        // 01 a life of 20 years and a rate of 0.04, category 02 a life of 10 years. They are
        // stored before the window opens, as a new card takes its defaults from them.
        Sql("insert into FA_Bmzj (gsdm, bmdm, kmdm, kmmc) values (' ', '01', '550201', '管理费用')\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm, kmmc) values (' ', '02', '4105', '制造费用')\n"
            "update FA_Gdlb set yjnx=20, cjl=0.04, jldw='座' where lbdm='01'\n"
            "update FA_Gdlb set yjnx=10, cjl=0.03, jldw='台' where lbdm='02'");
        for (int right : {38, 39}) Session().FunctionRights.at(right) = true;
        Session().GszAssetCodeKind = "LB";
        Session().GszAssetCodeLength = "3";
        dialogs_.ClearMessages();
    }
    TForm_KPinput& Open() {
        app_->MainForm()->MenuItem("NYSKPLR").Click();
        vcl::TCustomForm* form = app_->MainForm()->FindMDIChild("Form_KPinput");
        EXPECT_NE(form, nullptr);
        return dynamic_cast<TForm_KPinput&>(*form);
    }
    static TFXPanel& Panel(TForm_KPinput& form, const std::string& caption) {
        for (TFXPanel* p : CardPanels(*form.ScrollBox1))
            if (p->Caption() == caption) return *p;
        ADD_FAILURE() << "no panel " << caption;
        throw std::runtime_error(caption);
    }
    static std::string Content(TForm_KPinput& form, const std::string& caption) {
        return GetCardPanelContent(caption, *form.ScrollBox1);
    }
    // Typed into the panel's editor, then the panel left for the tree.
    static void Type(TForm_KPinput& form, const std::string& caption, const std::string& text) {
        TFXPanel& p = Panel(form, caption);
        ASSERT_FALSE(p.ReadOnly()) << caption;
        p.ShowEditor();
        // A date panel is given its content whole, without key strokes; typing into its picker is
        // covered by the test on the start date.
        if (p.Style() == common::ftDatePicker)
            p.SetContent(text);
        else
            p.Edit()->SetText(text);
        form.DBTree1->SetFocus();
    }
    // The panel's picker (F2 in its editor) answered with the node of the code.
    void Pick(TForm_KPinput& form, const std::string& caption, const std::string& code) {
        // Registered before F2 is sent, because the modal picker is opened and answered inside
        // that key press.
        dialogs_.OnModal("FormSelectBM", [code](vcl::TCustomForm& shown) {
            auto& picker = dynamic_cast<common::TFormSelectBM&>(shown);
            picker.DBTreeBM->SimulateSelect(picker.DBTreeBM->FindNode(code));
            picker.ButtonOk->Click();
        });
        TFXPanel& p = Panel(form, caption);
        p.ShowEditor();
        p.Edit()->SimulateKeyDown(vcl::VK_F2);
        form.DBTree1->SetFocus();
    }
    static void Choose(TForm_KPinput& form, const std::string& code) {
        vcl::TTreeNode* node = form.DBTree1->FindNode(code);
        ASSERT_NE(node, nullptr) << code;
        form.DBTree1->SetSelected(node);
    }
    // One original card typed: name, values, dates, department by its picker, state.
    void TypeCard(TForm_KPinput& form, const std::string& name, const std::string& yz,
                  const std::string& ljzj) {
        // 已计提月份 is left untyped because the form fills it from the start date: January 1999 and
        // March 2001 are 26 months apart, and the result is one less, 25. The 26 typed as 已用月份 is
        // therefore large enough, since fewer used than depreciated months are refused at the
        // save.
        Type(form, "固定资产名称", name);
        Type(form, "原值", yz);
        Type(form, "累计折旧", ljzj);
        Type(form, "开始使用日期", "19990115");
        Type(form, "已用月份", "26");
        Pick(form, "部门名称", "01");
        Type(form, "使用部门", "生产部");
        Pick(form, "使用状况", "1001");
        Type(form, "增加方式", "直接购入");
    }
    std::string Card(const std::string& gddm, const std::string& columns) {
        return Scalar("select " + columns + " from FA_Kp where gddm='" + gddm + "'");
    }
};

TEST_F(CardEntry, OpensOnTheFirstCategoryWithANewCardReady) {
    Session().FunctionRights.at(38) = false;
    Session().FunctionRights.at(39) = false;
    app_->MainForm()->MenuItem("NYSKPLR").Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"对不起，您无权进行原始资产录入操作。"});
    EXPECT_EQ(app_->MainForm()->FindMDIChild("Form_KPinput"), nullptr);
    Session().FunctionRights.at(38) = true;

    TForm_KPinput& form = Open();
    EXPECT_EQ(&Open(), &form) << "one window";
    EXPECT_EQ(form.Category(), "01");
    EXPECT_EQ(form.Style(), 1);
    EXPECT_EQ(Content(form, "卡片编号"), "31");
    EXPECT_EQ(Content(form, "固定资产代码"), "01001");
    EXPECT_EQ(Content(form, "类别名称"), "房屋");
    EXPECT_EQ(Content(form, "预计使用年限"), "20");
    EXPECT_EQ(Content(form, "净残值率"), "0.0400");
    EXPECT_EQ(Content(form, "录入人"), "系统管理员");
    EXPECT_EQ(Content(form, "录入日期"), "20010320");
    EXPECT_EQ(Content(form, "折旧方法"), "平均年限法（一）");
    EXPECT_TRUE(form.Speed_Save->Enabled());
    // No stored card is on screen yet, so these five are off; after a save the next test finds
    // speed_add and speed_SH on.
    for (vcl::TSpeedItem* off : {form.speed_add, form.speed_SH, form.Speededit,
                                 form.Speed_Preview, form.Speed_Print})
        EXPECT_FALSE(off->Enabled()) << off->Name();
    EXPECT_TRUE(form.N_priview->Enabled()) << "the menu's print items are on at open";
    EXPECT_TRUE(form.Speed_first->Enabled()) << "category 01 has cards to browse";
    EXPECT_TRUE(Panel(form, "类别代码").ReadOnly());
    EXPECT_FALSE(form.THBevelSH->Visible());

    // The root is refused and leaves the new card as it was.
    form.DBTree1->SetSelected(form.DBTree1->Items().GetFirstNode());
    EXPECT_EQ(Texts().back(), "为避免网络的数据传输量太大,不能选择所有类别,请选择分类");
    EXPECT_EQ(form.Category(), "01");
    EXPECT_TRUE(form.Speed_Save->Enabled());

    // Without a card on screen nothing prints, from the tool bar or the menu.
    dialogs_.ClearMessages();
    // The button is off without a stored card, so it is switched on here to reach the check inside
    // the command itself. N_print runs into the same check, which gives the second message.
    form.Speed_Preview->SetEnabled(true);
    form.Speed_Preview->Click();
    form.N_print->Click();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"没有卡片数据，不能打印和预览",
                                                 "没有卡片数据，不能打印和预览"}));
}

TEST_F(CardEntry, ThreeCardsOfTwoCategoriesAreEnteredEditedAndAudited) {
    TForm_KPinput& form = Open();
    TypeCard(form, "办公楼", "120000", "20000");
    // The figures follow what was typed.
    EXPECT_EQ(Content(form, "净值"), "100,000.00");
    EXPECT_EQ(Content(form, "净残值"), "4,800.00");
    EXPECT_EQ(Content(form, "已计提月份"), "25") << "months from the start to the business month";
    EXPECT_EQ(Content(form, "对应折旧科目"), "550201") << "from the department picked";
    EXPECT_EQ(Content(form, "使用状况"), "在用");
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Card("01001", "rtrim(gdmc)+'/'+convert(varchar,kpbh)+'/'+rtrim(bmdm)+'/'+"
                            "rtrim(sybmdm)+'/'+rtrim(zkdm)+'/'+ysh+'/'+ksrq"),
              "办公楼/31/01/02/1001/0/19990115");
    EXPECT_EQ(Card("01001", "convert(varchar,yz)+'/'+convert(varchar,ljzj)+'/'+"
                            "convert(varchar,jz)+'/'+convert(varchar,jcz)+'/'+"
                            "convert(varchar,yjnx)+'/'+convert(varchar,yyyf)+'/'+"
                            "convert(varchar,yynx)"),
              "120000.00/20000.00/100000.00/4800.00/20/25/26");
    EXPECT_EQ(form.CardOnScreen(), 31);
    EXPECT_FALSE(form.Speed_Save->Enabled());
    EXPECT_TRUE(form.speed_add->Enabled());
    EXPECT_TRUE(form.speed_SH->Enabled());
    EXPECT_TRUE(Panel(form, "原值").ReadOnly()) << "a stored card is shown read-only";

    // A second card of the category keeps what the first said, but its values and code.
    form.speed_add->Click();
    // The value is reset to 0 and 已用月份 to empty, while number and code advance by one to 32 and
    // 01002.
    EXPECT_EQ(Content(form, "卡片编号"), "32");
    EXPECT_EQ(Content(form, "固定资产代码"), "01002");
    EXPECT_EQ(Content(form, "部门名称"), "行政部");
    EXPECT_EQ(Content(form, "原值"), "0");
    EXPECT_EQ(Content(form, "已用月份"), "");
    Type(form, "固定资产名称", "仓库");
    Type(form, "原值", "50000");
    Type(form, "累计折旧", "5000");
    Type(form, "开始使用日期", "20000610");
    // June 2000 and March 2001 are 9 months apart, which gives 8 depreciated months; 8 used months
    // are just enough, as equality is accepted.
    Type(form, "已用月份", "8");
    form.Speed_Save->Click();
    EXPECT_EQ(Card("01002", "rtrim(gdmc)+'/'+convert(varchar,kpbh)+'/'+convert(varchar,jz)"),
              "仓库/32/45000.00");

    // A machine: another category, a new card of its own.
    Choose(form, "02");
    EXPECT_EQ(form.Category(), "02");
    // The code starts again at 001 in category 02, whereas the card number runs on over the
    // categories and becomes 33 on saving.
    EXPECT_EQ(Content(form, "固定资产代码"), "02001");
    EXPECT_EQ(Content(form, "类别名称"), "机器");
    EXPECT_EQ(Content(form, "固定资产名称"), "") << "the same style is emptied";
    TypeCard(form, "车床", "30000", "3000");
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Card("02001", "rtrim(lbdm)+'/'+convert(varchar,kpbh)+'/'+convert(varchar,yjnx)"),
              "02/33/10");

    // Browsing the category: its last card is the one just saved; edited, then audited.
    form.Speed_last->Click();
    EXPECT_EQ(Content(form, "固定资产代码"), "02001");
    EXPECT_EQ(form.THBevelSH->Caption(), "未审核");
    EXPECT_TRUE(form.Speededit->Enabled());
    EXPECT_FALSE(form.Speed_next->Enabled());
    form.Speededit->Click();
    EXPECT_EQ(form.Mode(), "NS");
    Type(form, "固定资产名称", "数控车床");

    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Card("02001", "rtrim(gdmc)"), "数控车床");
    EXPECT_EQ(form.Mode(), "");

    // The operator who entered it may not audit it, unless the option says so.
    Session().FblAuditOwn = false;
    form.speed_SH->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"卡片录入人员不能审核。"});
    EXPECT_EQ(Card("02001", "ysh"), "0");
    Session().FblAuditOwn = true;
    form.speed_SH->Click();
    EXPECT_EQ(Card("02001", "ysh+'/'+rtrim(shr)"), "1/系统管理员");
    EXPECT_EQ(form.THBevelSH->Caption(), "已审核");
    EXPECT_FALSE(form.speed_SH->Enabled());
    EXPECT_EQ(Scalar("select count(*) from FA_Bdd where gddm='02001'"), "0")
        << "an original card brings no new-asset records";

    // An audited card is edited only in the items no change record carries.
    form.Speededit->Click();
    EXPECT_EQ(form.Mode(), "YS");
    EXPECT_TRUE(Panel(form, "原值").ReadOnly());
    Type(form, "规格型号", "CK6140");
    form.Speed_Save->Click();
    EXPECT_EQ(Card("02001", "rtrim(gdgg)+'/'+convert(varchar,yz)"), "CK6140/30000.00");
}

TEST_F(CardEntry, ReturnTakesTheTypedItemAndMovesOnAsTabDoes) {
    struct Case {
        const char* item;
        const char* typed;
        const char* shown;  // the item's content once left
    };
    const Case cases[] = {
        {"固定资产名称", "办公楼", "办公楼"},
        {"原值", "120000", "120,000.00"},
        {"累计折旧", "20000", "20,000.00"},
    };
    TForm_KPinput& form = Open();
    // Gives the caption of the panel holding the focus, or an empty text if none does; the checks
    // in the loop rule the empty text out.
    auto focused = [&] {
        for (TFXPanel* p : CardPanels(*form.ScrollBox1))
            if (p->PanelFocused()) return p->Caption();
        return std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TFXPanel& p = Panel(form, c.item);
        p.ShowEditor();
        // Tab is tried first without typing to learn where the focus goes, then the same item is
        // opened again and left with Return. The two inequality checks matter: if both keys lost
        // the focus or stayed on the item, the comparison alone would still pass.
        p.Edit()->SimulateKeyDown(vcl::VK_TAB);
        const std::string byTab = focused();
        p.ShowEditor();
        p.Edit()->SimulateTyping(c.typed);
        p.Edit()->SimulateKeyDown(vcl::VK_RETURN);
        EXPECT_EQ(focused(), byTab);
        EXPECT_NE(byTab, "");
        EXPECT_NE(byTab, c.item);
        EXPECT_EQ(Content(form, c.item), c.shown);
    }
    EXPECT_EQ(Content(form, "净值"), "100,000.00") << "the figures follow what Return took";
    EXPECT_EQ(Texts(), std::vector<std::string>{});
}

// The start date typed key by key, as the operator types it after Tab: on the first card and on
// the next, whose picker holds the date of the one before, the months depreciated are those of
// the whole date typed.
TEST_F(CardEntry, AStartDateTypedKeyByKeyCountsTheMonthsOfTheWholeDate) {
    TForm_KPinput& form = Open();
    struct Case {
        const char* typed;
        const char* months;
    };
    for (const Case& c : {Case{"19990115", "25"}, Case{"20000610", "8"}}) {
        SCOPED_TRACE(c.typed);
        // In the first round the window opens with a new card and speed_add is off; after the
        // first save it is on and has to be clicked to get the second card.
        if (form.speed_add->Enabled()) form.speed_add->Click();
        Type(form, "固定资产名称", "仓库");
        Type(form, "原值", "50000");
        TFXPanel& before = Panel(form, "累计折旧");
        // The date panel is reached by Tab from 累计折旧 and not by ShowEditor, so its picker gets the
        // focus the way it does for an operator.
        before.ShowEditor();
        before.Edit()->SimulateTyping("5000");
        before.Edit()->SimulateKeyDown(vcl::VK_TAB);
        TFXPanel& start = Panel(form, "开始使用日期");
        ASSERT_EQ(start.Style(), common::ftDatePicker);
        ASSERT_EQ(vcl::Screen->ActiveControl(), start.DatePicker()) << "Tab goes on to the start date";
        // The keys go one at a time into the picker, unlike in Type. A figure worked out from a
        // half-typed date and then kept would give a wrong month count, which the expected 25 and
        // 8 would expose.
        start.DatePicker()->SimulateTyping(c.typed);
        start.DatePicker()->SimulateKeyDown(vcl::VK_TAB);
        EXPECT_EQ(Content(form, "开始使用日期"), c.typed);
        EXPECT_EQ(Content(form, "已计提月份"), c.months) << "months from the start to the business month";
        Type(form, "已用月份", "26");
        Pick(form, "部门名称", "01");
        Type(form, "使用部门", "生产部");
        Pick(form, "使用状况", "1001");
        Type(form, "增加方式", "直接购入");
        form.Speed_Save->Click();
        EXPECT_EQ(Texts(), std::vector<std::string>{});
    }
}

// Tab walks the card as it is laid out: from each item that takes input to the next one on its
// row, or to the first of the row below (from 原值 to 净残值, no longer to 部门名称).
TEST_F(CardEntry, TabFollowsTheCardsLayout) {
    TForm_KPinput& form = Open();
    std::vector<TFXPanel*> editable;
    for (TFXPanel* p : CardPanels(*form.ScrollBox1))
        if (!p->ReadOnly()) editable.push_back(p);
    // Guards front() below against an empty list and stops the test if too few panels take input
    // to make the walk meaningful.
    ASSERT_GT(editable.size(), 10u);
    // Reading order is Top first, then Left, so panels on one row must share the same Top to be
    // sorted from left to right.
    std::stable_sort(editable.begin(), editable.end(), [](const TFXPanel* a, const TFXPanel* b) {
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    std::vector<std::string> laidOut, walked;
    for (TFXPanel* p : editable) laidOut.push_back(p->Caption());
    TFXPanel* at = editable.front();
    walked.push_back(at->Caption());
    at->ShowEditor();
    // The first panel is already recorded, so n panels need n − 1 Tabs. The key goes to the
    // control that the focused panel's style uses, the picker or the edit, and the panel focused
    // afterwards is appended. If no panel takes the focus, nothing is appended and the next pass
    // stops at the assertion.
    for (std::size_t i = 1; i < editable.size(); ++i) {
        TFXPanel* focused = nullptr;
        for (TFXPanel* p : CardPanels(*form.ScrollBox1))
            if (p->PanelFocused()) focused = p;
        ASSERT_NE(focused, nullptr) << "after " << walked.back();
        if (focused->Style() == common::ftDatePicker)
            focused->DatePicker()->SimulateKeyDown(vcl::VK_TAB);
        else
            focused->Edit()->SimulateKeyDown(vcl::VK_TAB);
        for (TFXPanel* p : CardPanels(*form.ScrollBox1))
            if (p->PanelFocused()) walked.push_back(p->Caption());
    }
    EXPECT_EQ(walked, laidOut);
    const auto value = std::find(walked.begin(), walked.end(), "原值");
    ASSERT_NE(value, walked.end());
    EXPECT_EQ(*(value + 1), "净残值");
    EXPECT_EQ(Texts(), std::vector<std::string>{});
}

TEST_F(CardEntry, ANumberOrCodeTakenMeanwhileGivesTheNextWithoutAMessage) {
    TForm_KPinput& form = Open();
    EXPECT_EQ(Content(form, "卡片编号"), "31");
    EXPECT_EQ(Content(form, "固定资产代码"), "01001");
    // Another station stores its card under the number and the code proposed here.
    Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, ksrq, bzpz, "
        "ysh, yzx) values (' ', 31, '01001', '01', '房屋', '别处的卡片', 2, '录入员', "
        "'20010320', '19990101', '2', '0', '0')");
    TypeCard(form, "办公楼", "120000", "20000");
    // The panels still propose 31 and 01001, so the clash is met in the save, which takes the next
    // number and code and shows them on the panels as well.
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Card("01002", "rtrim(gdmc)+'/'+convert(varchar,kpbh)"), "办公楼/32");
    EXPECT_EQ(Content(form, "卡片编号"), "32");
    EXPECT_EQ(Content(form, "固定资产代码"), "01002");
    EXPECT_EQ(Card("01001", "rtrim(gdmc)"), "别处的卡片") << "the other station's card stays";
}

TEST_F(CardEntry, TheCardOnScreenIsPrintedWithItsEquipment) {
    TForm_KPinput& form = Open();
    TypeCard(form, "办公楼", "120000", "20000");
    form.Speed_FS->Click();
    form.N_FS->Click();
    form.ClientDataSet_KPinputFS.FieldByName("sbmc").SetAsString("电梯");
    form.ClientDataSet_KPinputFS.Post();
    form.Speed_Save->Click();
    ASSERT_EQ(form.CardOnScreen(), 31);
    common::TWPrinter& printer = *form.WPrinter_KPinput;
    // A modal preview would hold the click until it is closed, and the test could not read the
    // pages afterwards.
    printer.SetPreviewFormModal(false);
    auto printed = [&] {
        std::string texts;
        // Pages are asked for from 1 up until none comes back. The bar after each text keeps
        // neighbours from running together into a false match.
        for (int page = 1;; ++page) {
            const auto picture = printer.GetPage(page);
            if (!picture) break;
            for (const common::TPageCall& call : picture->Calls()) texts += call.Text + "|";
        }
        // The preview is freed once its pages are read, so the second click starts with its own.
        if (printer.PreviewForm()) vcl::Free(printer.PreviewForm());
        return texts;
    };
    form.Speed_Preview->Click();
    std::string texts = printed();
    EXPECT_NE(texts.find("办公楼"), std::string::npos);
    EXPECT_NE(texts.find("电梯"), std::string::npos) << "with its equipment";
    form.N9->Click();
    form.Speed_Preview->Click();
    texts = printed();
    EXPECT_NE(texts.find("办公楼"), std::string::npos);
    EXPECT_EQ(texts.find("电梯"), std::string::npos) << "without its equipment once N9 is ticked";
}

TEST_F(CardEntry, ARefusedEquipmentRowLeavesNoCard) {
    TForm_KPinput& form = Open();
    TypeCard(form, "办公楼", "120000", "20000");
    form.Speed_FS->Click();
    EXPECT_EQ(form.Panel3->Height(), 120);
    EXPECT_TRUE(form.N_FS->Enabled());
    form.N_FS->Click();
    data::TClientDataSet& rows = form.ClientDataSet_KPinputFS;
    rows.FieldByName("sbmc").SetAsString("电梯");
    rows.FieldByName("sl").SetAsInteger(2);
    rows.FieldByName("zz").SetAsFloat(15000.123456);
    rows.Post();
    // The row takes the proposed code without being given it; its number is kept to check that the
    // second save stores the same one.
    EXPECT_EQ(rows.FieldByName("gddm").AsString(), "01001");
    const int number = rows.FieldByName("sbbh").AsInteger();

    // The trigger looks into this table, so deleting the row lifts the refusal without touching
    // the trigger.
    Sql("create table EquipmentRefusals (n int)\n"
        "insert into EquipmentRefusals values (1)");
    Sql("create trigger EquipmentRefused on FA_Fssb for insert as "
        "if exists (select * from EquipmentRefusals) raiserror('refused', 16, 1)");
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "网络或后台数据库可能工作不正常,请与系统管理员联系或稍后再保存!"});
    // The failed equipment row must take the card with it: a card stored alone would occupy 01001
    // and push the retry below on to the next code.
    EXPECT_EQ(Scalar("select count(*) from FA_Kp where gddm='01001'"), "0");
    EXPECT_TRUE(form.Speed_Save->Enabled()) << "the card stays on the panels to save again";

    Sql("delete EquipmentRefusals");
    dialogs_.ClearMessages();
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Scalar("select rtrim(gddm)+'/'+convert(varchar,sbbh)+'/'+rtrim(sbmc)+'/'+"
                     "convert(varchar,sl)+'/'+convert(varchar,zz) from FA_Fssb"),
              "01001/" + std::to_string(number) + "/电梯/2/15000.12");
}

TEST_F(CardEntry, BadInputIsToldInChineseAndNothingIsSaved) {
    struct TCase {
        const char* caption;
        const char* text;
        std::string message;
    };
    // Each case on an otherwise complete card.
    const std::vector<TCase> cases = {
        {"原值", "12a00", "输入的值不是数字，请重新输入。"},
        {"原值", "0", "原值不能为零,请重新输入。"},
        {"预计使用年限", "0", "资产的预计使用年限不能为空!"},
        {"开始使用日期", "20010301", "原始卡片开始日期(年月)必须在系统启用日期(年月)之前"},
        {"已用月份", "20", "已计提月份不能大于已用月份，请重新输入已计提月份或已用月份。"},
        {"已计提月份", "241", "资产的已计提月份不能大于资产的预计使用年限*12"},
    };
    for (const TCase& c : cases) {
        TForm_KPinput& form = Open();
        TypeCard(form, "办公楼", "120000", "20000");
        dialogs_.ClearMessages();
        Type(form, c.caption, c.text);
        form.Speed_Save->Click();
        std::vector<std::string> texts = Texts();
        // Leaving a panel and saving may both give messages, so the expected one is searched for
        // and need not be the last.
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end())
            << c.caption << " " << c.text << ": " << (texts.empty() ? "" : texts.back());
        EXPECT_EQ(Scalar("select count(*) from FA_Kp where kpbh>30"), "0") << c.caption;
        // The window is closed and the message queue run down so that the next Open builds a new
        // one; otherwise it would return this window with the bad text still in it.
        form.N_exit->Click();
        vcl::Application->ProcessMessages();
    }
}

TEST_F(CardEntry, ASalvageRateOfAHundredPercentOrMoreIsNotTaken) {
    TForm_KPinput& form = Open();
    TypeCard(form, "办公楼", "120000", "20000");
    // 1.5 is refused on leaving the panel, before a save, and the content falls back to 0.0000.
    // With 0.5 the salvage value becomes 120000 × 0.5 = 60000.
    Type(form, "净残值率", "1.5");
    EXPECT_EQ(Texts(), std::vector<std::string>{"净残值率取值范围应在0~100%之间 ，请重新输入！"});
    EXPECT_EQ(Content(form, "净残值率"), "0.0000");
    EXPECT_EQ(Scalar("select count(*) from FA_Kp where kpbh>30"), "0");
    Type(form, "净残值率", "0.5");
    EXPECT_EQ(Content(form, "净残值"), "60,000.00");
    form.Speed_Save->Click();
    EXPECT_EQ(Card("01001", "convert(varchar,jczl)+'/'+convert(varchar,jcz)"), "0.5/60000.00");
}

TEST_F(CardEntry, APictureFileThatIsNoPictureIsTold) {
    // The picture item is added in three places that belong together: the column zctp, its
    // description under xmdm 90, and its position in style 1 under the same xmdm. This has to be
    // done before Open, since the panels are laid out from the style's rows when the category is
    // shown.
    Sql("alter table FA_Kp add zctp varchar(200) null\n"
        "insert into FA_Kpjg (gsdm, name, xmdm, FName, FType, FLen, FDec, gdyn) "
        "values (' ', '资产图片', 90, 'zctp', 'C', 200, 0, '0')\n"
        "insert into FA_Ys (gsdm, ysdm, xmdm, xmmc, style, xleft, xtop, xwidth, xheight, "
        "xFontName, xFontSize, xFontColor, xFontEffect) "
        "values ('', 1, 90, '资产图片', '0', 20, 400, 590, 0, '宋体', 9, 0, 0)");
    testsupport::TempFolder folder;
    const std::string bad = folder.Path() + "/photo.jpg";
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // the form opens it.
    std::ofstream(bad) << "not a picture";
    TForm_KPinput& form = Open();
    form.Speed_Pic->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"资产图片为空，不能显示固定资产图片。"});
    dialogs_.ClearMessages();
    // The file is chosen by the panel's picker.
    dialogs_.OnDialog([bad](vcl::TCommonDialog& dialog) {
        dynamic_cast<vcl::TOpenDialog&>(dialog).SetFileName(bad);
        return true;
    });
    TFXPanel& picture = Panel(form, "资产图片");
    picture.ShowEditor();
    picture.Edit()->SimulateKeyDown(vcl::VK_F2);
    EXPECT_EQ(Content(form, "资产图片"), bad);
    form.Speed_Pic->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"不能打开" + bad + "文件。"});
}

TEST_F(CardEntry, EachPresetStyleIsLaidOutForANewCard) {
    testsupport::TempFolder folder;
    const char* shots = std::getenv("TAVO_SCREENSHOTS");
    const std::string where = shots ? shots : folder.Path();
    TForm_KPinput& form = Open();
    form.SetBounds(0, 0, 900, 640);
    // Starts at 0, which the first style passes because its count must exceed 2000; later styles
    // are compared with the one just before and not with the others.
    int previous = 0;
    for (int style : {1, 2, 4, 5, 7}) {
        Sql("update FA_Gdlb set kpys=" + std::to_string(style) + " where lbdm='02'");
        // Going to 01 first makes the choice of 02 a real change, so the form reads the new kpys
        // and lays the panels out again.
        Choose(form, "01");
        Choose(form, "02");
        ASSERT_EQ(form.Style(), style);
        EXPECT_EQ(std::to_string(CardPanels(*form.ScrollBox1).size()),
                  Scalar("select count(*) from FA_Ys where ysdm=" + std::to_string(style) +
                         " and gsdm=''"))
            << style;
        // Nothing is saved in the loop, so the proposed code stays 02001 in each round.
        EXPECT_EQ(Content(form, "固定资产代码"), "02001") << style;
        Type(form, "固定资产名称", "样式" + std::to_string(style) + "的车床");
        const std::string file = where + "/card-entry-style" + std::to_string(style) + ".png";
        vcl::GrabToPng(form, file);
        // The card's captions and rules are drawn right of the tree, below the tool bar.
        const int inked = InkedPixels(file, 200, 80, 680, 440);
        EXPECT_GT(inked, 2000) << style;
        EXPECT_NE(inked, previous) << "style " << style << " is drawn as the one before";
        previous = inked;
    }
}

}  // namespace
}  // namespace assetdesk::testing
