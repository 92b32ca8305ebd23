/*
 * Drives the batch change dialog from its menu item and checks both what its memo reports and what
 * reaches FA_BDD. The fixture puts the thirty cards in one category, so a single range covers
 * them. Run fills in the dialog and hands it to a callback, where the tests press Button2 to check
 * the range and Button3 to write the records. Two tests alter the database or the inputs between
 * these steps, since a check that passed must not be relied on at the writing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "assetdesk/cardforms/formkpbd.h"
#include "cardbooks.h"
#include "common/controls/smaskedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk::testing {
namespace {

// All thirty cards audited, of category 02, worth 1,000 each (card 30 worth 1,500 already).
class CardBatchChange : public CardBooks {
public:
    // The base class must run first: it inserts the cards these updates work on. The book value
    // follows each card's own depreciation, so card 24 with 50 depreciated gets 1000 - 50 = 950.
    // The one FA_Rq row puts the books in March 2001 with zjpz '0', which the second test turns to
    // '1'.
    void SetUp() override {
        CardBooks::SetUp();
        Sql("update FA_KP set ysh='1', lbdm='02', lbmc='机器', jcz=0, jz=yz-ljzj\n"
            "update FA_KP set yz=1500, jz=1500 where kpbh=30\n"
            "delete FA_Rq\n"
            "insert into FA_Rq (gsdm, rq, zjpz) values (' ', '20010320', '0')");
        Session().FunctionRights.at(47) = true;
    }
    // Runs the dialog from its menu item with the range, kind and value set.
    void Run(const std::string& kind, const std::string& value,
             std::function<void(TFormKPBD&)> action) {
        // The handler has to be registered before the menu click, because the dialog is shown
        // modally inside that click. It captures the arguments of Run by reference, which holds
        // while Run is still waiting for the click to return.
        dialogs_.OnModal("FormKPBD", [&](vcl::TCustomForm& shown) {
            auto& form = dynamic_cast<TFormKPBD&>(shown);
            form.ComboEditLB->SetText("02 机器");
            // The kind is found by its text, so the tests don't depend on the order of the box's
            // items.
            for (int i = 0; i < form.ComboBoxBDLX->Items().Count(); ++i)
                if (form.ComboBoxBDLX->Items()[i] == kind) form.ComboBoxBDLX->SetItemIndex(i);
            form.ComboEditV->SetText(value);
            action(form);
            // An ASSERT that fails inside action returns from the callback alone, so this click is
            // still reached and the test goes on after Run.
            form.Button1->Click();
        });
        app_->MainForm()->MenuItem("N36").Click();
    }
    static std::vector<std::string> Memo(TFormKPBD& form) {
        std::vector<std::string> lines;
        for (int i = 0; i < form.MemoM->Lines().Count(); ++i)
            lines.push_back(form.MemoM->Lines()[i]);
        return lines;
    }
    // Gives each record as one line in the order of the change numbers, with the padding of the
    // text columns trimmed. A rise of card 1 reads Z|ZC01|1000|1500|0| and then the reason.
    std::vector<std::string> Records() {
        return Rows(
            "select bdlx+'|'+rtrim(gddm)+'|'+rtrim(bdqnr)+'|'+rtrim(bdhnr)+'|'+ysh+'|'+"
            "rtrim(bmyy) from FA_BDD order by bddbh");
    }
};

// Raising to 1500 suits the 29 cards worth 1000 but not card 30, which has that value already. The
// memo therefore names ZC30 with its reason, and the totals are 30 chosen and 29 changeable.
TEST_F(CardBatchChange, ThirtyCardsAreCheckedAndGetTheirChangeRecords) {
    Run("原值增加", "1500", [&](TFormKPBD& form) {
        form.ComboEditYY->SetText("评估增值");
        form.Button2->Click();
        const std::vector<std::string> memo = Memo(form);
        // Four lines are the least expected: the heading, two lines for card 30 and the total.
        // Stopping here keeps the indexing below within the memo.
        ASSERT_GE(memo.size(), 4u);
        EXPECT_EQ(memo.front(), "开始检查选定范围内卡片的变动情况");
        EXPECT_EQ(memo[1], "固定资产:ZC30 资产30");
        EXPECT_EQ(memo[2], "      变动前后的值相同,不能变动");
        EXPECT_EQ(memo.back(), "选定卡片数:30; 可以变动的卡片数:29");
        EXPECT_EQ(form.ChangeableCount(), 29);
        ASSERT_TRUE(form.Button3->Enabled());
        // The check by itself writes nothing; records appear after Button3.
        EXPECT_TRUE(Records().empty());
        form.Button3->Click();
        const std::vector<std::string> done = Memo(form);
        EXPECT_EQ(done.front(), "固定资产:ZC01 资产1          已保存未审核变动记录");
        EXPECT_EQ(done[done.size() - 2], "已做变动的卡片数:29");
        EXPECT_EQ(done.back(), "未做变动的卡片数:1");
        EXPECT_FALSE(form.Button3->Enabled());
        if (const char* shots = std::getenv("TAVO_SCREENSHOTS"))
            vcl::GrabToPng(form, std::string(shots) + "/batch-change.png");
    });
    const std::vector<std::string> records = Records();
    ASSERT_EQ(records.size(), 29u);
    EXPECT_EQ(records.front(), "Z|ZC01|1000|1500|0|评估增值");
    // As many distinct numbers as records shows that no two records of the batch share a number.
    EXPECT_EQ(Scalar("select count(distinct bddbh) from FA_BDD"), "29");
    // The cards wait for the audit of their records.
    EXPECT_EQ(Scalar("select count(*) from FA_KP where yz=1500"), "1");
}

// 1800 lies above both values in the books, 1000 and 1500, so the check passes all thirty cards.
// The disturbance comes between Button2 and Button3, and the writing must then refuse the whole
// batch, not just the card concerned.
TEST_F(CardBatchChange, TheRangeIsCheckedAgainWhenTheRecordsAreWritten) {
    Run("原值增加", "1800", [&](TFormKPBD& form) {
        form.Button2->Click();
        ASSERT_EQ(form.ChangeableCount(), 30);
        // Another operator records a change of the same kind meanwhile.
        Sql("insert into FA_BDD (gsdm, gddm, bdrq, jsr, ysh, bzpz, bdlx, bdqnr, bdhnr, bddbh) "
            "values (' ', 'ZC05', '20010320', '别人', '0', '0', 'Z', '1000', '1200', 900)");
        form.Button3->Click();
        EXPECT_EQ(Memo(form),
                  std::vector<std::string>{"本期间还有未审核同类的变动记录,不能做批量变动"});
    });
    // The one record is the rival's, inserted above; the batch added none.
    EXPECT_EQ(Records().size(), 1u);
    // The voucher of the month's depreciation made between the check and the run.
    Sql("delete FA_BDD");
    Run("使用年限变动", "12", [&](TFormKPBD& form) {
        form.Button2->Click();
        ASSERT_EQ(form.ChangeableCount(), 30);
        // Twelve years differ from the ten on the cards, so the check passed; this flag alone
        // makes the writing refuse, and the renewed check as well.
        Sql("update FA_Rq set zjpz='1'");
        form.Button3->Click();
        EXPECT_EQ(Memo(form), std::vector<std::string>{"本期折旧凭证已制,不能做选定的变动"});
        form.Button2->Click();
        EXPECT_EQ(Memo(form).back(), "本期折旧凭证已制,不能做选定的变动");
    });
    EXPECT_TRUE(Records().empty());
}

TEST_F(CardBatchChange, TheChecksRefuseWhatCannotBeChanged) {
    // An empty memo marks a case refused card by card: its reason is looked for under the first
    // card instead of comparing the whole memo.
    struct TCase {
        const char* kind;
        const char* value;
        std::vector<std::string> memo;
    };
    const std::vector<TCase> cases = {
        {"原值增加", "", {"请输入变动后值(或名称)"}},
        {"原值减少", "abc", {"变动后值请输入数字"}},
        {"原值减少", "1200", {}},
        {"使用年限变动", "0", {}},
    };
    for (const TCase& c : cases) {
        Run(c.kind, c.value, [&](TFormKPBD& form) {
            form.Button2->Click();
            const std::vector<std::string> memo = Memo(form);
            if (!c.memo.empty()) {
                EXPECT_EQ(memo, c.memo) << c.kind << c.value;
            } else {
                ASSERT_GE(memo.size(), 3u);
                EXPECT_EQ(memo[2], std::string("      ") +
                                       (std::string(c.kind) == "原值减少"
                                            ? "原值减少变动后的原值必须小于变动前的原值"
                                            : "使用年限变动后的使用年限必须大于零") +
                                       ",不能变动")
                    << c.kind;
            }
        });
    }
    // Run has already chosen category 02, so the callback clears it again. The box then shows its
    // text for all categories, which doesn't count as a choice of range.
    Run("原值增加", "1500", [&](TFormKPBD& form) {
        form.ComboEditLB->SetText("");
        EXPECT_EQ(form.ComboEditLB->Text(), "全部类别");
        form.Button2->Click();
        EXPECT_EQ(Memo(form), std::vector<std::string>{"请选择部门或类别"});
    });
    // Without right 47 the menu item answers with a message. Earlier messages are cleared first,
    // since the comparison takes the whole list.
    Session().FunctionRights.at(47) = false;
    dialogs_.ClearMessages();
    app_->MainForm()->MenuItem("N36").Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"对不起，您无权进入资产变动单元。"});
}

}  // namespace
}  // namespace assetdesk::testing
