/*
 * Checks the functions that work on the panels of a card inside a scroll box: content by caption,
 * read-only rules, tab order and clearing. They get the box and find panels by caption, so a bare
 * form is enough and no database or session is needed. Several tests call a function repeatedly on
 * the same panels, because what a call leaves untouched matters as much as what it sets; their
 * steps cannot be reordered.
 */
#include "assetdesk/cardpanels/cardpanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

using common::TFXPanel;

namespace assetdesk {
namespace {

// A card laid out by hand: panels in the order given, a line panel and an edit that is no
// panel among them.
class CardPanelsTest : public ::testing::Test {
protected:
    // The form owns the box and, later, the panels and edits, so the tests delete none of them.
    CardPanelsTest() : form(nullptr) {
        box = new vcl::TScrollBox(&form);
        box->SetParent(&form);
        box->SetBounds(0, 0, 600, 400);
    }
    TFXPanel* Add(const std::string& caption, common::TFXStyle style = common::ftKP) {
        auto* panel = new TFXPanel(&form);
        panel->SetParent(box);
        panel->SetStyle(style);
        panel->SetCaption(caption);
        // The panel already has its parent here and counts itself: the first lands at top 30, the
        // second at 60. With a height of 24 the rows do not overlap.
        panel->SetBounds(0, 30 * static_cast<int>(CardPanels(*box).size()), 200, 24);
        return panel;
    }
    // A control that shares the box but is no panel; the functions must pass over it.
    vcl::TEdit* AddEdit() {
        auto* edit = new vcl::TEdit(&form);
        edit->SetParent(box);
        return edit;
    }
    vcl::TForm form;
    vcl::TScrollBox* box;
};

TEST_F(CardPanelsTest, ContentByCaptionSetsEveryPanelAndReadsTheLast) {
    TFXPanel* first = Add("原值");
    TFXPanel* second = Add("原值");
    Add("固定资产代码");
    SetCardPanelContent("12", "原值", *box);
    EXPECT_EQ(first->Content(), "12");
    EXPECT_EQ(second->Content(), "12");
    // The two panels now differ, so reading 13 proves that the last match is the one returned.
    second->SetContent("13");
    EXPECT_EQ(GetCardPanelContent("原值", *box), "13");
    // An absent caption reads as empty text, the same as an empty panel; CardPanelExists tells the
    // two apart.
    EXPECT_EQ(GetCardPanelContent("规格型号", *box), "");
    EXPECT_FALSE(CardPanelExists("规格型号", *box));
    SetAssetCodePanel("A001", *box);
    EXPECT_EQ(GetCardPanelContent("固定资产代码", *box), "A001");
    ClearCardPanelContent("原值", *box);
    EXPECT_EQ(first->Content(), "");
}

TEST_F(CardPanelsTest, NumbersCarryGroupingAndTheirDecimals) {
    Add("原值");
    Add("净残值率");
    Add("卡片编号");
    // The caption decides whether the decimals argument counts. With 4 passed both times,
    // 1234567.891 is shown with two decimals as 1,234,567.89, while 0.05 is shown as 0.0500.
    SetCardPanelNumber("原值", *box, 1234567.891, 4);
    SetCardPanelNumber("净残值率", *box, 0.05, 4);
    SetCardNumberPanel(17, *box);
    EXPECT_EQ(GetCardPanelContent("原值", *box), "1,234,567.89");
    EXPECT_EQ(GetCardPanelContent("净残值率", *box), "0.0500");
    EXPECT_EQ(GetCardPanelContent("卡片编号", *box), "17");
}

// Which captions end up read-only under each rule, for one card holding every kind of panel.
struct EditCase {
    const char* name;
    const char* kind;
    const char* mode;
    std::vector<std::string> readOnly;  // of 原值, 出厂日期, 累计折旧, 录入人, 规格型号, line
};

class EditRules : public CardPanelsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditRules, ExistingCard) {
    const EditCase& c = GetParam();
    // A braced list is evaluated from left to right, so the panels are created in the written
    // order.
    std::vector<TFXPanel*> panels = {Add("原值"),     Add("出厂日期", common::ftDatePicker),
                                     Add("累计折旧"), Add("录入人"),
                                     Add("规格型号"), Add("线", common::ftThinLine)};
    SetCardPanelsEditable(c.kind, c.mode, *box);
    std::vector<std::string> locked;
    for (TFXPanel* p : panels)
        if (p->ReadOnly()) locked.push_back(p->Caption());
    EXPECT_EQ(locked, c.readOnly);
}

// The first case locks all but the date and the free item. With mode NS the original value opens,
// and the accumulated depreciation opens for KPinput but stays locked for KPadd. An unknown mode
// changes nothing, not even the line, which also shows that panels start out editable.
INSTANTIATE_TEST_SUITE_P(
    CardPanels, EditRules,
    ::testing::Values(EditCase{"AuditedKeepsOnlyFreeItems",
                               "KPinput",
                               "YS",
                               {"原值", "累计折旧", "录入人", "线"}},
                      EditCase{"UnauditedOriginal", "KPinput", "NS", {"录入人", "线"}},
                      EditCase{"UnauditedAdded", "KPadd", "NS", {"累计折旧", "录入人", "线"}},
                      EditCase{"OtherModeLeavesAll", "KPadd", "XX", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardPanelsTest, NewCardRulesByKindAndCodeKind) {
    TFXPanel* code = Add("固定资产代码");
    TFXPanel* ljzj = Add("累计折旧");
    TFXPanel* number = Add("卡片编号");
    TFXPanel* line = Add("线", common::ftDotLine);
    SetNewCardPanelsEditable(*box, "KPadd", "LB");
    EXPECT_FALSE(code->ReadOnly());
    EXPECT_TRUE(ljzj->ReadOnly());
    EXPECT_TRUE(number->ReadOnly());
    EXPECT_TRUE(line->ReadOnly());
    // The call unlocks as well as locks: the depreciation panel locked by the KPadd call opens
    // again, while the card number stays locked under both kinds.
    SetNewCardPanelsEditable(*box, "KPinput", "");
    EXPECT_FALSE(ljzj->ReadOnly());
    EXPECT_TRUE(number->ReadOnly());
    // An unknown code kind leaves the input panels as they are.
    SetNewCardPanelsEditable(*box, "KPadd", "QQ");
    // KPadd locked this panel before with a known code kind, so finding it open shows that the
    // rules were skipped.
    EXPECT_FALSE(ljzj->ReadOnly());
    EXPECT_TRUE(line->ReadOnly());
}

TEST_F(CardPanelsTest, WorkloadRules) {
    TFXPanel* method = Add("折旧方法");
    TFXPanel* total = Add("工作总量");
    TFXPanel* done = Add("累计工作量");
    TFXPanel* unit = Add("工作量单位");
    // The content of the method panel decides in ApplyWorkloadPanelState. With a method other than
    // 工作量法, mode Y locks the three workload panels.
    method->SetContent("直线法");
    ApplyWorkloadPanelState(*box, "Y");
    EXPECT_TRUE(total->ReadOnly() && done->ReadOnly() && unit->ReadOnly());
    method->SetContent("工作量法");
    // The done panel is still locked from the call before, which is how the test can see that mode
    // Z passes it over.
    ApplyWorkloadPanelState(*box, "Z");
    EXPECT_FALSE(total->ReadOnly());
    EXPECT_FALSE(unit->ReadOnly());
    EXPECT_TRUE(done->ReadOnly());  // mode Z leaves it as it was
    ApplyWorkloadPanelState(*box, "Y");
    EXPECT_FALSE(done->ReadOnly());

    // The method content stays the same from here on, so the kind, the mode and the flag make the
    // difference. The done panel was opened just above and must stay open for KPadd.
    ApplyWorkloadPanelsForCardKind("KPadd", "YS", true, *box);
    EXPECT_TRUE(total->ReadOnly());
    EXPECT_FALSE(done->ReadOnly());  // not a workload panel of an added card
    ApplyWorkloadPanelsForCardKind("KPinput", "NS", true, *box);
    EXPECT_FALSE(total->ReadOnly() || done->ReadOnly() || unit->ReadOnly());
    // With the flag false the three panels are locked, although the same kind and mode opened them
    // a moment ago.
    ApplyWorkloadPanelsForCardKind("KPinput", "NS", false, *box);
    EXPECT_TRUE(total->ReadOnly() && done->ReadOnly() && unit->ReadOnly());
}

// Tab goes through the editable panels as the card lays them out, row by row and each row from
// left to right, whatever order the panels were made in; read-only panels are left out.
TEST_F(CardPanelsTest, TabOrderFollowsTheLayoutAndDropsReadOnlyOnes) {
    // By rows this gives the code at top 0, then the name and the model at 30, the residual value
    // and the original value at 60, and the department at 90. The card number and the net value
    // are read-only and drop out.
    const struct {
        const char* caption;
        int left, top;
        bool readOnly;
    } laidOut[] = {
        {"原值", 300, 60, false},  {"固定资产代码", 300, 0, false}, {"卡片编号", 0, 0, true},
        {"部门名称", 0, 90, false}, {"净残值", 0, 60, false},       {"净值", 300, 90, true},
        {"固定资产名称", 0, 30, false}, {"规格型号", 300, 30, false},
    };
    std::vector<TFXPanel*> panels;
    for (const auto& item : laidOut) {
        TFXPanel* panel = Add(item.caption);
        // Replaces the stacked position that Add gave the panel.
        panel->SetBounds(item.left, item.top, 200, 24);
        panel->SetReadOnly(item.readOnly);
        panels.push_back(panel);
    }
    AddEdit();
    SetCardTabOrder(*box);
    // The places are sorted and compared by sequence, not by number, because the edit in the same
    // box may take a place of its own.
    std::vector<std::pair<int, std::string>> order;
    for (TFXPanel* panel : panels) {
        EXPECT_EQ(panel->TabStop(), !panel->ReadOnly()) << panel->Caption();
        if (panel->TabStop()) order.emplace_back(panel->TabOrder(), panel->Caption());
    }
    std::sort(order.begin(), order.end());
    std::vector<std::string> captions;
    for (const auto& [place, caption] : order) captions.push_back(caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"固定资产代码", "固定资产名称", "规格型号",
                                                  "净残值", "原值", "部门名称"}));
}

TEST_F(CardPanelsTest, LockAndClearTouchOnlyPanels) {
    TFXPanel* a = Add("原值");
    Add("原值");
    TFXPanel* b = Add("净值");
    vcl::TEdit* edit = AddEdit();
    // Locking by caption leaves panels with another caption open; the next call then locks the
    // rest.
    LockCardPanel("原值", *box);
    EXPECT_TRUE(a->ReadOnly());
    EXPECT_FALSE(b->ReadOnly());
    LockAllCardPanels(*box);
    EXPECT_TRUE(b->ReadOnly());
    // The panels leave the box here, so a and b are not used after this line. The edit must be the
    // one control left.
    ClearCardPanels(*box);
    EXPECT_TRUE(CardPanels(*box).empty());
    ASSERT_EQ(box->ControlCount(), 1);
    EXPECT_EQ(box->Controls(0), edit);
}

}  // namespace
}  // namespace assetdesk
