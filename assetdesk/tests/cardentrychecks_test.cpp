/*
 * Runs the entry checks over a card's panels against a test database and compares the result with
 * the texts shown to the operator. The fixture puts one panel per item on a scroll box, filled
 * with contents that pass. A test changes a few of them, builds TCardEntryChecks on that box, then
 * reads back the result, the messages and the contents the checks rewrote. Messages gather in one
 * list, so a test that checks more than once clears it in between.
 */
#include "assetdesk/cardpanels/cardentrychecks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/tests/fa_fixture.h"
#include "platform/vcl/forms.h"

namespace assetdesk::testing {
namespace {

using common::TFXPanel;
using Values = std::map<std::string, std::string>;

// An original card that passes, on the fixture's books started in 200201, month 200305.
class CardEntryChecksTest : public FaDatabaseTest {
public:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("insert into PUBBMXX (gsdm, bmdm, bmmc) values (' ', '01', '行政部')");
        Sql("insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '01', '4101')");
        // C1 is the code that the duplicate case runs into; the passing contents use N1.
        AddCard(1, "C1");
        form = std::make_unique<vcl::TForm>(nullptr);
        box = new vcl::TScrollBox(form.get());
        box->SetParent(form.get());
        for (const auto& [caption, content] : Passing()) {
            auto* panel = new TFXPanel(form.get());
            panel->SetParent(box);
            panel->SetCaption(caption);
            panel->SetContent(content);
        }
    }
    void TearDown() override {
        // The form owns the box and its panels, so box must not be used after this.
        form.reset();
        FaDatabaseTest::TearDown();
    }
    static std::vector<std::pair<std::string, std::string>> Passing() {
        return {{"固定资产代码", "N1"},       {"原值", "1,000.00"}, {"预计使用年限", "10"},
                {"开始使用日期", "20010301"}, {"已用月份", "26"},   {"已计提月份", "25"},
                {"部门名称", "行政部"},       {"对应折旧科目", ""}, {"净值", "600.00"},
                {"净残值", "50.00"},          {"类别代码", "01"}};
    }
    // Panels whose caption is not in the map keep their content, and a caption without a panel is
    // passed over silently.
    void Set(const Values& values) {
        for (TFXPanel* p : CardPanels(*box))
            if (auto it = values.find(p->Caption()); it != values.end()) p->SetContent(it->second);
    }
    std::unique_ptr<vcl::TForm> form;
    vcl::TScrollBox* box = nullptr;
};

TEST_F(CardEntryChecksTest, EachCheckRefusesWithItsMessage) {
    struct TCase {
        Values change;
        const char* message;
    };
    // An empty message means the entry must pass. 20020105 lies in 200201, the month the books
    // started, which is already too late. 121 months exceed 10 years * 12 = 120; 已用月份 is raised to
    // 200 there so that the comparison of the two month counts cannot be what refuses.
    const std::vector<TCase> cases = {
        {{}, ""},
        {{{"固定资产代码", "C1"}}, "固定资产代码重复,请重新输入。"},
        {{{"开始使用日期", "20020105"}}, "原始卡片开始日期(年月)必须在系统启用日期(年月)之前"},
        {{{"原值", "0.00"}}, "原值不能为零,请重新输入。"},
        {{{"预计使用年限", ""}}, "资产的预计使用年限不能为空!"},
        {{{"已用月份", ""}}, "已用月份必须输入！"},
        {{{"已计提月份", ""}}, "已计提月份必须输入！"},
        {{{"已计提月份", "121"}, {"已用月份", "200"}},
         "资产的已计提月份不能大于资产的预计使用年限*12"},
        {{{"已计提月份", "27"}}, "已计提月份不能大于已用月份，请重新输入已计提月份或已用月份。"},
        {{{"部门名称", "后勤部"}}, "部门:后勤部 不存在，请重新输入！"},
        {{{"净值", "40"}}, "净值不能小于净残值,请重新输入净值或净残值"},
    };
    for (const TCase& c : cases) {
        // Puts back every passing content, including the empty account, so nothing from the
        // previous case reaches this one.
        for (const auto& [caption, content] : Passing()) Set({{caption, content}});
        Set(c.change);
        shown.clear();
        EXPECT_EQ(TCardEntryChecks(Context(), *box).CheckCardEntry(true), !*c.message) << c.message;
        EXPECT_EQ(ShownTexts(),
                  *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    // A known department brings its account along.
    EXPECT_EQ(GetCardPanelContent("对应折旧科目", *box), "4101");
}

TEST_F(CardEntryChecksTest, ATakenCodeIsReplacedUnderTheCategoryRule) {
    // With these two settings a taken code is replaced instead of refused: 01007 is category 01
    // plus three digits, and the next number gives 01008.
    session.GszAssetCodeKind = "LB";
    session.GszAssetCodeLength = "3";
    Sql("update FA_KP set gddm='01007' where gddm='C1'");
    Set({{"固定资产代码", "01007"}});
    EXPECT_TRUE(TCardEntryChecks(Context(), *box).CheckCardEntry(true));
    EXPECT_EQ(GetCardPanelContent("固定资产代码", *box), "01008");
}

TEST_F(CardEntryChecksTest, RequiredItemsAreListedByTheirCaptions) {
    // A value of 0.00 counts as missing, and the account is listed because Passing leaves it
    // empty.
    Set({{"原值", "0.00"}, {"已用月份", ""}});
    EXPECT_FALSE(TCardEntryChecks(Context(), *box).CheckRequiredCardItems());
    EXPECT_EQ(ShownTexts(),
              std::vector<std::string>{
                  "以下卡片项不得为空，否则不能存盘。\r\n已用月份,原值,对应折旧科目,"});
    shown.clear();
    // An added card does not need its month counters.
    EXPECT_FALSE(TCardEntryChecks(Context(), *box).CheckRequiredCardItems(true));
    EXPECT_EQ(ShownTexts(),
              std::vector<std::string>{"以下卡片项不得为空，否则不能存盘。\r\n原值,对应折旧科目,"});
}

}  // namespace
}  // namespace assetdesk::testing
