/*
 * Exercises the rules that keep a card's figures consistent while the operator types and when a
 * panel is left. Two tables call EditChange and Exit directly on an unhooked box: each row sets
 * the panels beforehand, enters one content, runs the rule and compares contents and messages. The
 * remaining tests cover what the tables cannot show, namely panels turning read-only, the
 * callbacks, the rules running from the panels' own events, and item types being applied to the
 * panels.
 */
#include "assetdesk/cardpanels/cardinputrules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/tests/fa_fixture.h"
#include "platform/vcl/forms.h"

namespace assetdesk::testing {
namespace {

using common::TFXPanel;
using Values = std::map<std::string, std::string>;

// A card of every panel the rules look at, on the fixture's books of business month 200305.
class CardInputRulesTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        // The department, its account, the state and the two methods below are the names that
        // count as known; the rows with unknown names rely on their absence here.
        Sql("insert into PUBBMXX (gsdm, bmdm, bmmc) values (' ', '01', '行政部')");
        Sql("insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '01', '4101')");
        Sql("insert into FA_Syzk (gsdm, zkdm, zkmc) values (' ', '1001', '在用')");
        Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc) values (' ', 2, '平均年限法（一）'), "
            "(' ', 4, '工作量法')");
        AddCard(1, "C1");
        form = std::make_unique<vcl::TForm>(nullptr);
        box = new vcl::TScrollBox(form.get());
        box->SetParent(form.get());
        // The panels start empty, so a row with nothing set beforehand runs on a blank card.
        for (const char* caption :
             {"固定资产代码", "原值", "累计折旧", "净值", "净残值", "净残值率", "开始使用日期",
              "已计提月份", "已用月份", "预计使用年限", "折旧方法", "工作总量", "累计工作量",
              "工作量单位", "部门名称", "对应折旧科目", "使用状况", "卡片编号"}) {
            auto* panel = new TFXPanel(form.get());
            panel->SetParent(box);
            panel->SetCaption(caption);
        }
        rules = std::make_unique<TCardInputRules>(Context(), *box);
    }
    void TearDown() override {
        // The rules were built on the box, which the form owns, so they go first.
        rules.reset();
        form.reset();
        FaDatabaseTest::TearDown();
    }
    // Throws on a caption without a panel, so a mistyped caption in a table row fails its test
    // instead of being ignored.
    TFXPanel& Panel(const std::string& caption) {
        for (TFXPanel* p : CardPanels(*box))
            if (p->Caption() == caption) return *p;
        throw std::runtime_error(caption);
    }
    // Only stores contents. While the panels are not hooked, the test itself has to call
    // EditChange or Exit to run a rule.
    void Set(const Values& values) {
        for (const auto& [caption, content] : values) Panel(caption).SetContent(content);
    }
    std::unique_ptr<vcl::TForm> form;
    vcl::TScrollBox* box = nullptr;
    std::unique_ptr<TCardInputRules> rules;
};

// Typing into a panel: what the card holds before, the content typed, whether the operator
// typed it there, the panels after and the message.
struct ChangeCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    Values before;
    const char* caption;
    const char* typed;
    // False stands for a content set by the program. 累计折旧 then computes nothing, while 原值 still
    // updates the figures that depend on it.
    bool here;
    // Only the panels named here are compared; other panels may change unnoticed.
    Values after;
    // Empty means that no message at all may appear.
    const char* message;
};

class InputWhileTyping : public CardInputRulesTest,
                         public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(InputWhileTyping, KeepsTheFiguresConsistent) {
    const ChangeCase& c = GetParam();
    Set(c.before);
    // The content is in the panel before the rule runs, as after a keystroke, so EditChange
    // corrects what is already there.
    Panel(c.caption).SetContent(c.typed);
    rules->EditChange(Panel(c.caption), c.here);
    for (const auto& [caption, content] : c.after)
        EXPECT_EQ(Panel(caption).Content(), content) << caption;
    EXPECT_EQ(ShownTexts(),
              *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
}

// The figures follow from each other: 10000 - 4,000.00 gives a net value of 6,000.00, and 10000 *
// 0.05 a salvage of 500.00. Backwards, 100 - 60 gives 40.00 depreciation, and 400 / 10000 the rate
// 0.0400. A rate of 1 is refused while 0.9999 passes. A start in 200203 against business month
// 200305 gives 13 months, April 2002 to April 2003, so neither the first nor the current month
// counts. A start in the current month gives 0, not -1, and a month count already entered, such as
// 7, is kept.
INSTANTIATE_TEST_SUITE_P(
    CardInputRules, InputWhileTyping,
    ::testing::Values(
        ChangeCase{
            "NegativeAmount", {}, "原值", "-5", true, {{"原值", "0"}}, "输入的值必须大于零。"},
        ChangeCase{"SixteenCharacters",
                   {},
                   "累计折旧",
                   "1234567890123456",
                   true,
                   {{"累计折旧", "0"}},
                   "输入的值已大于规定的数据范围。"},
        ChangeCase{"ZeroPasses", {}, "原值", "0", true, {{"原值", "0"}}, ""},
        ChangeCase{
            "LineBreakDropped", {}, "固定资产代码", "A1\r\n", true, {{"固定资产代码", "A1"}}, ""},
        ChangeCase{"OriginalValueEvenByProgram",
                   {{"累计折旧", "4,000.00"}, {"净残值率", "0.05"}},
                   "原值",
                   "10000",
                   false,
                   {{"净值", "6,000.00"}, {"净残值", "500.00"}},
                   ""},
        ChangeCase{"DepreciationAboveValue",
                   {{"原值", "10,000.00"}},
                   "累计折旧",
                   "12000",
                   true,
                   {{"累计折旧", "0.00"}},
                   "累计折旧不能大于原值,请重新输入！"},
        ChangeCase{"DepreciationGivesNet",
                   {{"原值", "10,000.00"}},
                   "累计折旧",
                   "3000",
                   true,
                   {{"净值", "7,000.00"}},
                   ""},
        ChangeCase{"DepreciationByProgramComputesNothing",
                   {{"原值", "10,000.00"}, {"净值", "1.00"}},
                   "累计折旧",
                   "3000",
                   false,
                   {{"净值", "1.00"}},
                   ""},
        ChangeCase{"NetAboveValue",
                   {{"原值", "100"}},
                   "净值",
                   "110",
                   true,
                   {{"净值", "0.00"}},
                   "净值不能大于原值。"},
        ChangeCase{"NetGivesDepreciation",
                   {{"原值", "100"}},
                   "净值",
                   "60",
                   true,
                   {{"累计折旧", "40.00"}},
                   ""},
        ChangeCase{"RateWithoutValue",
                   {},
                   "净残值率",
                   "0.05",
                   true,
                   {{"净残值率", "0.0000"}},
                   "请先输入原值。"},
        ChangeCase{"RateOfOne",
                   {{"原值", "100"}},
                   "净残值率",
                   "1",
                   true,
                   {{"净残值率", "0.00"}},
                   "净残值率取值范围应在0~100%之间 ，请重新输入！"},
        ChangeCase{"RateJustBelowOne",
                   {{"原值", "10000"}},
                   "净残值率",
                   "0.9999",
                   true,
                   {{"净残值", "9,999.00"}},
                   ""},
        ChangeCase{"SalvageGivesRate",
                   {{"原值", "10000"}},
                   "净残值",
                   "400",
                   true,
                   {{"净残值率", "0.0400"}},
                   ""},
        ChangeCase{"SalvageAboveValue",
                   {{"原值", "100"}},
                   "净残值",
                   "200",
                   true,
                   {{"净残值", "0.00"}},
                   "净残值不能大于原值。"},
        ChangeCase{"StartDateFillsMonths",
                   {{"已用月份", "9"}},
                   "开始使用日期",
                   "20020301",
                   true,
                   {{"已计提月份", "13"}, {"已用月份", ""}},
                   ""},
        ChangeCase{"StartDateInTheBusinessMonthFillsNone",
                   {},
                   "开始使用日期",
                   "20030510",
                   true,
                   {{"已计提月份", "0"}},
                   ""},
        ChangeCase{"StartDateKeepsTypedMonths",
                   {{"已计提月份", "7"}},
                   "开始使用日期",
                   "20020301",
                   true,
                   {{"已计提月份", "7"}},
                   ""},
        ChangeCase{"LifeOfZeroEmptied", {}, "预计使用年限", "0", true, {{"预计使用年限", ""}}, ""},
        ChangeCase{"WorkloadAboveTotal",
                   {{"工作总量", "40"}},
                   "累计工作量",
                   "50",
                   true,
                   {{"累计工作量", ""}},
                   "累计工作量不能大于工作总量。请重新输入。"},
        ChangeCase{"OtherMethodEmptiesWorkload",
                   {{"工作总量", "40"}, {"工作量单位", "小时"}},
                   "折旧方法",
                   "平均年限法（一）",
                   true,
                   {{"工作总量", ""}, {"工作量单位", ""}},
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Both directions run on the same panels: the workload method opens 工作总量 for input, and changing
// to another method must lock it again together with 累计工作量.
TEST_F(CardInputRulesTest, TheMethodDecidesWhetherTheWorkloadPanelsTakeInput) {
    Panel("折旧方法").SetContent("工作量法");
    rules->EditChange(Panel("折旧方法"), true);
    EXPECT_FALSE(Panel("工作总量").ReadOnly());
    Panel("折旧方法").SetContent("平均年限法（一）");
    rules->EditChange(Panel("折旧方法"), true);
    EXPECT_TRUE(Panel("工作总量").ReadOnly());
    EXPECT_TRUE(Panel("累计工作量").ReadOnly());
}

// Leaving a panel: the content, whether it passes, the content after and the message.
struct ExitCase {
    // Used as the test's name suffix, so the same limits apply as for ChangeCase.
    const char* name;
    Values before;
    const char* caption;
    const char* content;
    // What Exit must return; false means the content is refused and a message is shown.
    bool passes;
    // A refused content is emptied, except where net value and salvage contradict each other:
    // there the figure stays, since either of the two may be the wrong one.
    const char* after;
    const char* message;
};

class InputOnLeaving : public CardInputRulesTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(InputOnLeaving, ChecksTheContent) {
    const ExitCase& c = GetParam();
    Set(c.before);
    Panel(c.caption).SetContent(c.content);
    // Exit may rewrite the panel, so the content is compared only after the call.
    EXPECT_EQ(rules->Exit(Panel(c.caption)), c.passes);
    EXPECT_EQ(Panel(c.caption).Content(), c.after);
    EXPECT_EQ(ShownTexts(),
              *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
}

// Leaving is stricter than typing: a 0 in 原值 passes EditChange but is refused here. Empty content
// passes, so missing items are not caught at this point. Accepted figures are rewritten in their
// panel's format, 1234.5 as 1,234.50 with two decimals and 0.05 as 0.0500 with four. Net value and
// salvage are compared from both sides, 40 against 50, and the message names the panel being left.
INSTANTIATE_TEST_SUITE_P(
    CardInputRules, InputOnLeaving,
    ::testing::Values(
        ExitCase{"EmptyPasses", {}, "原值", "", true, "", ""},
        ExitCase{
            "CodeWithBlank", {}, "固定资产代码", "A 1", false, "", "固定资产代码中不允许有空格"},
        ExitCase{"CodeTaken", {}, "固定资产代码", "C1", false, "", "固定资产代码重复,请重新输入。"},
        ExitCase{"LifeZero", {}, "预计使用年限", "0", false, "", "预计使用年限不能为零!"},
        ExitCase{"UnknownDepartment",
                 {},
                 "部门名称",
                 "O'Neil部",
                 false,
                 "",
                 "部门:O'Neil部 不存在，请重新输入！"},
        ExitCase{"UnknownState",
                 {},
                 "使用状况",
                 "闲置",
                 false,
                 "",
                 "使用状况: 闲置 不存在，请重新输入。"},
        ExitCase{"UnknownMethod",
                 {},
                 "折旧方法",
                 "直线法",
                 false,
                 "",
                 "折旧方法:直线法 不存在，请重新输入。"},
        ExitCase{"ValueZero", {}, "原值", "0", false, "", "原值不能为零,请重新输入。"},
        ExitCase{
            "ValueWithLetters", {}, "原值", "12a", false, "", "输入的值不是数字，请重新输入。"},
        ExitCase{"ValueFormatted", {}, "原值", "1234.5", true, "1,234.50", ""},
        ExitCase{"NetBelowSalvage",
                 {{"净残值", "50"}},
                 "净值",
                 "40",
                 false,
                 "40",
                 "净值不能小于净残值,请重新输入净值"},
        ExitCase{"SalvageAboveNet",
                 {{"净值", "40"}},
                 "净残值",
                 "50",
                 false,
                 "50",
                 "净残值不能大于净值,请重新输入净残值"},
        ExitCase{"RateWithItsDecimals", {}, "净残值率", "0.05", true, "0.0500", ""},
        ExitCase{
            "TotalWorkloadZero", {}, "工作总量", "0", false, "", "工作总量不能为零,请重新输入。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two effects of a successful Exit beyond its result: the department fills the account panel from
// FA_Bmzj, and a code not yet taken is handed to OnAssetCode.
TEST_F(CardInputRulesTest, AKnownDepartmentBringsItsAccountAndANewCodeItsEquipment) {
    Panel("部门名称").SetContent("行政部");
    EXPECT_TRUE(rules->Exit(Panel("部门名称")));
    EXPECT_EQ(Panel("对应折旧科目").Content(), "4101");
    std::string announced;
    rules->OnAssetCode = [&](const std::string& gddm) { announced = gddm; };
    // Only C1 is on the books, so C2 passes the duplicate check and is announced.
    Panel("固定资产代码").SetContent("C2");
    EXPECT_TRUE(rules->Exit(Panel("固定资产代码")));
    EXPECT_EQ(announced, "C2");
}

TEST_F(CardInputRulesTest, HookedPanelsRunTheRulesOnTheirEvents) {
    // From here on the panels' own events run the rules, so the test no longer calls EditChange or
    // Exit.
    rules->HookCardPanelEvents();
    std::string pressed;
    rules->OnPanelButton = [&](TFXPanel& panel) { pressed = panel.Caption(); };
    // Typed into the panels' editors.
    auto type = [&](const char* caption, const char* text) {
        TFXPanel& panel = Panel(caption);
        // The editor has to exist before text can be put into it; going through it, not
        // SetContent, makes the change count as typing.
        panel.CreateInner();
        panel.Edit()->SetText(text);
    };
    // The depreciation has to be there first, so that typing the value gives 10000 - 4000 =
    // 6,000.00 as net value.
    Panel("累计折旧").SetContent("4000");
    type("原值", "10000");
    EXPECT_EQ(Panel("净值").Content(), "6,000.00");
    type("预计使用年限", "0");
    EXPECT_EQ(Panel("预计使用年限").Content(), "");
    Panel("部门名称").CreateInner();
    Panel("部门名称").Edit()->SimulateKeyDown(vcl::VK_F2);  // the key of the editor's button
    EXPECT_EQ(pressed, "部门名称");
    Panel("原值").SetContent("0");
    // Calls the hooked handler directly instead of moving the focus; the 0 set just before is then
    // refused as in the leaving table.
    Panel("原值").OnExit(&Panel("原值"));
    // Only the last message matters, as the list has not been cleared during this test.
    EXPECT_EQ(ShownTexts().back(), "原值不能为零,请重新输入。");
}

TEST_F(CardInputRulesTest, ItemTypesGiveThePanelsTheirInput) {
    // Filled beforehand to show that applying the types empties the card number, which also
    // becomes read-only.
    Panel("卡片编号").SetContent("9");
    // Each row gives a caption, a field, a type letter, a width and a number of decimals. N with 2
    // decimals must turn the panel into a wdFloat one, and the widths 40 and 8 must arrive
    // unchanged.
    std::vector<TCardItemRow> items = {{"原值", "yz", "N", 16, 2},
                                       {"卡片编号", "kpbh", "I", 0, 0},
                                       {"固定资产代码", "gddm", "C", 40, 0},
                                       {"开始使用日期", "ksrq", "D", 8, 0}};
    rules->ApplyCardItemTypes(items);
    EXPECT_EQ(Panel("原值").DataTypePro(), common::wdFloat);
    EXPECT_EQ(Panel("原值").DataDec(), 2);
    EXPECT_EQ(Panel("固定资产代码").DataWidth(), 40);
    EXPECT_EQ(Panel("开始使用日期").DataWidth(), 8);
    EXPECT_EQ(Panel("卡片编号").Content(), "");
    EXPECT_TRUE(Panel("卡片编号").ReadOnly());
    // This panel has no row in items and is still locked, so the lock does not depend on the list.
    EXPECT_TRUE(Panel("对应折旧科目").ReadOnly());
    EXPECT_FALSE(Panel("原值").ReadOnly());
}

}  // namespace
}  // namespace assetdesk::testing
