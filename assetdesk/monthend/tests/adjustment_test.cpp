/*
 * Tests the manual adjustment of one card's depreciation for a month. The typed amount is a
 * difference: it is added to the month's and the accumulated depreciation and taken from the net
 * value, in the card's row and its year row together. The fixture seeds one card whose figures
 * agree with each other, and the tests compare both rows after saved, refused and failed
 * adjustments. A last test covers the keys accepted while the amount is typed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/monthend/adjustment.h"
#include "assetdesk/monthend/tests/monthfixture.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::MonthTest;

// The adjustment goes through the transaction words of the depreciation provider.
class AdjustmentTest : public MonthTest {
protected:
    void SetUp() override {
        MonthTest::SetUp();
        // The figures belong together: 1000 less 900 accumulated is the net value 100, the salvage
        // value 40 is 4% of 1000, and the month's 8 is 1000 × 0.008. The year row holds the same 8
        // for May.
        Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, jz, "
            "yzje, yzjl, yjnx, yyyf, lrrq, lrr, bzpz, ysh) values (' ', 3, 'H1', '01', '房屋', "
            "'办公楼', 2, 1000, 900, 40, 0.04, 100, 8, 0.008, 10, 12, '20010101', '李', '2', '1')\n"
            "insert into FA_Zjfp (gsdm, gddm, kjnd, zj05, zjl05) values (' ', 'H1', '2003', 8, 0.008)");
        zjjs_ = std::make_unique<TProviderCardDatabase>(*remote_, "ProviderZJjs", "ProviderSaveZJjs");
    }
    // The current figures passed are fixed at 8 and 900, whatever the tables hold by then. The
    // year has a trailing blank that the stored '2003' lacks, and its row must still be found.
    TAdjustment Adjust(const std::string& typed, ICardDatabase* db = nullptr) {
        return TDepreciationAdjustment(Context(db ? *db : *zjjs_)).Apply({3, 8, 900, "2003 "}, typed);
    }
    // The card's row gives month's amount, accumulated depreciation, net value and rate. The year
    // row gives amount and rate, then two zeros that only fill up the columns, so its second
    // figure is the rate.
    std::vector<std::string> Books() {
        return Rows("select yzje, ljzj, jz, yzjl from FA_Kp union all "
                    "select zj05, zjl05, 0, 0 from FA_Zjfp");
    }
    std::unique_ptr<TProviderCardDatabase> zjjs_;
};

TEST_F(AdjustmentTest, RaisesAndLowersTheMonthInOneTransaction) {
    EXPECT_EQ(Adjust("").outcome, TAdjustment::Outcome::Unchanged);
    EXPECT_EQ(Adjust("0").outcome, TAdjustment::Outcome::Unchanged);
    // Down to nothing: accumulated depreciation lower and net value higher by the amount;
    // the rates stay.
    TAdjustment down = Adjust("-8");
    EXPECT_EQ(down.outcome, TAdjustment::Outcome::Saved);
    EXPECT_EQ(down.bqzj, 0);
    EXPECT_EQ(down.ljzj, 892);
    EXPECT_EQ(Books(), (std::vector<std::string>{"0|892|108|0.008", "0|0.008|0|0"}));
    // Adjust passes 8 and 900 again, so the rows must return to those figures before the next
    // amounts are tried.
    Sql("update FA_Kp set yzje=8, ljzj=900, jz=100\nupdate FA_Zjfp set zj05=8");
    // Up to the salvage value exactly is allowed; a cent more is refused with the largest.
    EXPECT_EQ(Adjust("60.01").outcome, TAdjustment::Outcome::Refused);
    EXPECT_EQ(Adjust("-8.01").outcome, TAdjustment::Outcome::Refused);
    // The largest increase is the net value less the salvage value, 100 - 40 = 60, and 8 - 8.01
    // would fall below zero. Exactly two messages also means that the unchanged and saved
    // adjustments before showed none.
    EXPECT_EQ(shown, (std::vector<std::string>{"折旧调整的增加额太大，您最多可增加60.00",
                                               "调整后折旧额不能小于零。"}));
    EXPECT_EQ(Adjust("60").outcome, TAdjustment::Outcome::Saved);
    EXPECT_EQ(Books(), (std::vector<std::string>{"68|960|40|0.008", "68|0.008|0|0"}));
}

TEST_F(AdjustmentTest, AFailedWriteChangesNothing) {
    struct Failing : ICardDatabase {
        explicit Failing(ICardDatabase& inner) : inner(inner) {}
        TQueryRows Select(const std::string& sql) override { return inner.Select(sql); }
        void Execute(const std::string& sql) override {
            // The search is case-sensitive and hits only statements naming the year table in
            // capitals. All others, the transaction words included, reach the real database, so a
            // card update sent before the failure would show in Books unless it was rolled back.
            if (sql.find("FA_ZJFP") != std::string::npos) throw base::EDatabaseError("lost");
            inner.Execute(sql);
        }
        ICardDatabase& inner;
    } failing(*zjjs_);
    std::vector<std::string> before = Books();
    TAdjustment result = Adjust("5", &failing);
    EXPECT_EQ(result.outcome, TAdjustment::Outcome::Failed);
    EXPECT_EQ(result.bqzj, 13);  // the register row keeps the new values until refreshed
    EXPECT_EQ(shown, std::vector<std::string>{"更新数据库出错,不保存本次调整结果。"});
    EXPECT_EQ(Books(), before);
}

// The answer depends on the text so far: a minus is accepted only while it is empty, and a second
// point is ignored. A letter is refused, whereas backspace and enter must pass.
TEST(AdjustmentKeys, DigitsOnePointAndALeadingMinus) {
    using TKey = TDepreciationAdjustment::TKey;
    struct Case {
        const char* text;
        char key;
        TKey expected;
    };
    for (Case c : {Case{"", '-', TKey::Accepted}, Case{"5", '-', TKey::Ignored},
                   Case{"5", '.', TKey::Accepted}, Case{"5.1", '.', TKey::Ignored},
                   Case{"5", '7', TKey::Accepted}, Case{"5", 'a', TKey::Refused},
                   Case{"5", '\b', TKey::Accepted}, Case{"5", '\r', TKey::Accepted}}) {
        SCOPED_TRACE(std::string(c.text) + c.key);
        EXPECT_EQ(TDepreciationAdjustment::KeyFor(c.text, c.key), c.expected);
    }
}

}  // namespace
