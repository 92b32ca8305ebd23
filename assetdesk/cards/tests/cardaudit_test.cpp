/*
 * Runs the audit and its reversal on cards stored in the test database and compares the returned
 * lines, the messages shown and the tables. AddNew stores a card, Audit and Unaudit read it afresh
 * through the service before acting, and Scalar looks at the result. The rules under test are the
 * entry month, who may act on whose card, and which side rows come and go with the mark. Failing
 * databases then show that a broken step leaves a card as it was, alone or within a batch.
 */
#include "assetdesk/cards/cardaudit.h"

#include <gtest/gtest.h>

#include "assetdesk/cards/systemchanges.h"

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

class CardAuditTest : public FaDatabaseTest {
protected:
    // An unaudited card entered this month (200305); started in `start`.
    void AddNew(int kpbh, const std::string& gddm, const std::string& start,
                const std::string& more = "") {
        // `more` comes last because tests use it to give ysh, shr or yz another value than the one
        // set here.
        AddCard(kpbh, gddm,
                "ysh='0', shr=' ', yzx='0', yz=1000, jczl=0.05, ksrq='" + start + "'" +
                    (more.empty() ? "" : ", " + more));
    }
    // Reads the stored state at the moment of the call, so a test that changes the table must call
    // it again rather than keep an older copy.
    TAuditCard Card(const std::string& gddm) {
        TAuditCard card;
        EXPECT_TRUE(TCardAudit(Context()).ReadCard(gddm, card));
        return card;
    }
    std::vector<std::string> Audit(const std::string& gddm) {
        return TCardAudit(Context()).AuditCard(Card(gddm));
    }
    std::vector<std::string> Unaudit(const std::string& gddm) {
        return TCardAudit(Context()).UnauditCard(Card(gddm));
    }
    using Lines = std::vector<std::string>;
};

TEST_F(CardAuditTest, AuditBooksCardsWithTheirSystemRowsAndWorkloadRows) {
    AddNew(1, "N1", "20030505");                          // new asset
    AddNew(2, "N2", "20030510", "ljzj=120");              // new, with depreciation
    AddNew(3, "O1", "20000101", "ljzj=300");              // original card
    AddNew(4, "W1", "20010101", "zjff=4, gzldw='小时'");  // workload method
    AddNew(5, "O2", "19990101");
    AddNew(6, "OLD", "19990101", "lrrq='20030401'");   // entered last month
    AddNew(7, "OWN", "19990101", "lrr='司马欧阳明'");  // the operator's own
    // A leftover row of the same year, with another unit and a figure of 9, to see whether the
    // audit replaces it.
    Sql("insert into FA_GZL (gsdm, gddm, gzdw, kjnd, gzl01) values (' ', 'W1', '旧', '2003', 9)");

    for (const char* code : {"N1", "N2", "O1", "W1", "O2"})
        EXPECT_EQ(Audit(code), Lines{std::string("固定资产(") + code + "):已审核"});
    EXPECT_EQ(Audit("OLD"), Lines{"固定资产(OLD):不是本期间录入的卡片不能审核"});
    EXPECT_EQ(Audit("OWN"), Lines{"固定资产(OWN):卡片录入人员不能审核"});
    // Lifts the ban on auditing a card one has entered; the month rule is separate.
    session.FblAuditOwn = true;
    EXPECT_EQ(Audit("OWN"), Lines{"固定资产(OWN):已审核"});

    // Five cards from the loop and OWN after the option was set; OLD stays out.
    EXPECT_EQ(Scalar("select count(*) from FA_KP where ysh='1' and shr='司马欧阳明'"), "6");
    // New assets get their increase record, the one with depreciation its kind L too.
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where gddm='N1'"), "1");
    EXPECT_EQ(Scalar("select bdhnr from FA_BDD where gddm='N2' and bdlx='L'"), "120.00");
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where gddm in ('O1', 'O2', 'W1')"), "0");
    // The workload card's old year row gave way to a fresh one with its unit.
    EXPECT_EQ(Scalar("select gzdw from FA_GZL where gddm='W1' and kjnd='2003'"), "小时");
    // 0 instead of 9 shows that the old row was deleted, as updating its unit would have kept the
    // figure.
    EXPECT_EQ(Scalar("select gzl01 from FA_GZL where gddm='W1'"), "0");
}

TEST_F(CardAuditTest, UnauditTakesBackTheMonthAndTheSystemRows) {
    AddNew(1, "N2", "20030510", "ljzj=120");
    ASSERT_EQ(Audit("N2"), Lines{"固定资产(N2):已审核"});
    // Puts another auditor on the card, because the operator may not take back an audit of their
    // own.
    Sql("update FA_KP set shr='王审核'");
    // A new asset brought in with depreciation is still its own audit's work.
    EXPECT_EQ(Unaudit("N2"), Lines{"固定资产(N2):已消审"});
    EXPECT_EQ(Scalar("select count(*) from FA_BDD"), "0");
    EXPECT_EQ(Scalar("select ysh from FA_KP where gddm='N2'"), "0");

    // The reversal also takes back May's depreciation: ljzj 330 - 30 = 300, and jz 1000 - 300 =
    // 700. The 10 stored for 2002 is not subtracted, yet its row goes as well.
    AddNew(2, "O1", "20000101", "ysh='1', shr='王审核', ljzj=330, yzjl=0.01, yzje=30, yz=1000");
    Sql("insert into FA_ZJFP (gsdm, gddm, kjnd, zj05) values (' ', 'O1', '2003', 30)");
    Sql("insert into FA_ZJFP (gsdm, gddm, kjnd, zj05) values (' ', 'O1', '2002', 10)");
    EXPECT_EQ(Unaudit("O1"), Lines{"固定资产(O1):已消审"});
    EXPECT_EQ(Scalar("select ljzj from FA_KP where gddm='O1'"), "300");
    EXPECT_EQ(Scalar("select jz from FA_KP where gddm='O1'"), "700");
    EXPECT_EQ(Scalar("select count(*) from FA_ZJFP"), "0");
}

TEST_F(CardAuditTest, UnauditRefusals) {
    AddNew(1, "V", "20030510", "ysh='1', bzpz='1'");
    AddNew(2, "C", "20000101", "ysh='1'");
    AddNew(3, "OLD", "20000101", "ysh='1', lrrq='20030401'");
    // The own-work test is the auditor's, whoever entered the card.
    AddNew(4, "MINE", "20000101", "ysh='1', shr='司马欧阳明'");
    // Entered by the operator but audited by someone else, which is accepted.
    AddNew(5, "HIS", "20000101", "ysh='1', shr='王审核', lrr='司马欧阳明'");
    Sql("insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 1, 'C', 'Z', '1', '2', '', '20030510', 'x', '0', '0')");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments;
    // the lists with one line do without them.
    EXPECT_EQ(Unaudit("V"), (Lines{"固定资产(V):新增资产已作凭证,不能消审",
                                   "         :如要消审,请消审删除凭证后,再消审卡片"}));
    EXPECT_EQ(Unaudit("C"), Lines{"固定资产(C):存在其它的变动记录,不能消审"});
    EXPECT_EQ(Unaudit("OLD"), Lines{"固定资产(OLD):不是本期间审核的卡片不能消审"});
    EXPECT_EQ(Unaudit("MINE"), Lines{"固定资产(MINE):卡片审核人员不能消审"});
    EXPECT_EQ(Unaudit("HIS"), Lines{"固定资产(HIS):已消审"});
}

TEST_F(CardAuditTest, AFailureMidwayLeavesTheCardAsItWas) {
    AddNew(1, "W", "20030505", "zjff=4, gzldw='小时', ljzj=50");
    // Fails the statement that sets the audit mark, so records or a workload row written before it
    // have to vanish too.
    TFailingDatabase failing(*db_, "update FA_KP set ysh='1'");
    EXPECT_EQ(TCardAudit(Context(failing)).AuditCard(Card("W")),
              Lines{"固定资产(W):不能修改卡片审核标志,不能审核"});
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{NoDatabaseText});
    EXPECT_EQ(Scalar("select count(*) from FA_BDD"), "0");
    EXPECT_EQ(Scalar("select count(*) from FA_GZL"), "0");
    EXPECT_EQ(Scalar("select ysh from FA_KP"), "0");

    ASSERT_EQ(Audit("W"), Lines{"固定资产(W):已审核"});
    // The card now carries the operator's own name as auditor, and without this option the
    // reversal would be refused before reaching a step that can fail.
    session.FblAuditOwn = true;
    Sql("insert into FA_ZJFP (gsdm, gddm, kjnd, zj05) values (' ', 'W', '2003', 5)");
    // Breaks the reversal at four different statements in turn. The card must come out the same
    // after each, or the next round would start from a half undone state.
    for (const char* step : {"delete from FA_GZL", "update FA_KP set jz=yz-ljzj",
                             "delete from FA_ZJFP", "delete from FA_BDD"}) {
        TFailingDatabase failing(*db_, step);
        Lines lines = TCardAudit(Context(failing)).UnauditCard(Card("W"));
        // Has to stop the test, because the next line reads the first element.
        ASSERT_EQ(lines.size(), 1u) << step;
        EXPECT_NE(lines[0], "固定资产(W):已消审") << step;
        EXPECT_EQ(Scalar("select ysh from FA_KP"), "1") << step;
        EXPECT_EQ(Scalar("select ljzj from FA_KP"), "50") << step;
        // The card is new and brought 50 along, so its audit wrote two records.
        EXPECT_EQ(Scalar("select count(*) from FA_BDD"), "2") << step;
        EXPECT_EQ(Scalar("select count(*) from FA_GZL"), "1") << step;
        EXPECT_EQ(Scalar("select count(*) from FA_ZJFP"), "1") << step;
    }
    EXPECT_EQ(Unaudit("W"), Lines{"固定资产(W):已消审"});
    // 50 less the 5 stored for May.
    EXPECT_EQ(Scalar("select ljzj from FA_KP"), "45");
}

TEST_F(CardAuditTest, ABatchGoesInGroupsAndOnlyTheCardAtFaultStaysUnaudited) {
    // 230 cards: new assets (every third with depreciation brought along) and original cards,
    // a workload card and one entered last month among them.
    std::vector<TAuditCard> cards;
    Lines expected;
    for (int n = 1; n <= 230; ++n) {
        const std::string code = "N" + std::to_string(n);
        // Card 77 replaces this text with the workload method, and card 150 loses its depreciation
        // for an earlier entry date.
        std::string more = n % 3 == 0 ? "ljzj=10" : "";
        if (n == 77) more = "zjff=4, gzldw='小时'";
        if (n == 150) more = "lrrq='20030401'";
        AddNew(n, code, n % 2 ? "20030505" : "20000101", more);
        expected.push_back("固定资产(" + code +
                           (n == 150 ? "):不是本期间录入的卡片不能审核" : "):已审核"));
    }
    for (int n = 1; n <= 230; ++n) cards.push_back(Card("N" + std::to_string(n)));
    const std::string newRecords =
        "select count(*) from FA_BDD where bdlx='1' or (bdlx='L' and bmyy=" +
        bde::QuotedStr(NewAssetDepreciationReason) + ")";

    // A clean run: a few statements a group, the records numbered on without a gap.
    db_->statements.clear();
    int steps = 0;
    EXPECT_EQ(TCardAudit(Context()).AuditCards(cards, [&] { ++steps; }), expected);
    // The callback runs once per card, the refused one included.
    EXPECT_EQ(steps, 230);
    // Far fewer statements than cards, which fails as soon as the batch sends one per card.
    EXPECT_LT(db_->statements.size(), 30u);
    EXPECT_EQ(Scalar("select count(*) from FA_KP where ysh='1' and shr='司马欧阳明'"), "229");
    // The card table's trigger gave every card of a group its audited copy.
    EXPECT_EQ(Scalar("select count(*) from FA_KpBak b, FA_KP k where b.kpbh=k.kpbh and "
                     "b.gddm=k.gddm and b.gdmc=k.gdmc"),
              "229");
    // The odd numbers from 1 to 230. The 38 with depreciation are the odd multiples of three, 3 to
    // 225.
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where bdlx='1'"), "115");
    EXPECT_EQ(Scalar(newRecords), "153");  // 115 increases, 38 of them with depreciation
    EXPECT_EQ(Scalar("select count(distinct bddbh) from FA_BDD"), "153");
    // As many distinct numbers as rows, with the highest equal to the count, means they run from 1
    // to 153 without a gap.
    EXPECT_EQ(Scalar("select max(bddbh) from FA_BDD"), "153");
    EXPECT_EQ(Scalar("select count(*) from FA_GZL where gddm='N77'"), "1");

    // Again, with card N137's records failing twice: its group is rolled back and audited card
    // by card, and that card alone is left as it was.
    Sql("update FA_KP set ysh='0', shr=' '\ndelete FA_BDD\ndelete FA_GZL");
    // The quotes make the text match this card's code as an SQL value. The first failure hits the
    // group and the second the card's own audit.
    TFailingDatabase failing(*db_, "'N137'", 0, 2);
    // Codes start at 1 and the list at 0. The card is odd and no multiple of three, so it loses
    // one record: 153 becomes 152.
    expected[136] = "固定资产(N137):不能添加新增资产变动记录,不能审核";
    EXPECT_EQ(TCardAudit(Context(failing)).AuditCards(cards), expected);
    // Two failures but one message: the group's failure is not shown, as its cards are tried
    // again.
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{NoDatabaseText});
    EXPECT_EQ(Scalar("select ysh from FA_KP where gddm='N137'"), "0");
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where gddm='N137'"), "0");
    EXPECT_EQ(Scalar("select count(*) from FA_KP where ysh='1'"), "228");
    EXPECT_EQ(Scalar(newRecords), "152");
    EXPECT_EQ(Scalar("select count(distinct bddbh) from FA_BDD"), "152");
}

TEST_F(CardAuditTest, AnOriginalCardIsAuditedInItsEntryMonthBySomeoneElse) {
    AddNew(1, "O1", "20000101");
    AddNew(2, "OLD", "20000101", "lrrq='20030401'");
    AddNew(3, "OWN", "20000101", "lrr='司马欧阳明'");
    TCardAudit audit(Context());
    // This entry point answers with true or false and shows its refusals as messages instead of
    // returning lines.
    EXPECT_TRUE(audit.AuditOriginalCard("O1"));
    EXPECT_FALSE(audit.AuditOriginalCard("OLD"));
    EXPECT_FALSE(audit.AuditOriginalCard("OWN"));
    // A missing card is refused silently, so two messages are expected for three refusals.
    EXPECT_FALSE(audit.AuditOriginalCard("NONE"));
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"不是本期间录入的卡片不能审核。",
                                                      "卡片录入人员不能审核。"}));
    EXPECT_EQ(Scalar("select gddm from FA_KP where ysh='1'"), "O1");
    EXPECT_EQ(Scalar("select shr from FA_KP where gddm='O1'"), "司马欧阳明");
}

TEST_F(CardAuditTest, AnotherCompanysCardIsNeverTouched) {
    AddNew(1, "A", "20000101");
    // Same card number and code under company 02, so a statement without the company filter would
    // mark both.
    AddCard(1, "A", "ysh='0', lrrq='20030501'", "02");
    EXPECT_EQ(Audit("A"), Lines{"固定资产(A):已审核"});
    EXPECT_EQ(Scalar("select ysh from FA_KP where gsdm='02'"), "0");
}

}  // namespace
}  // namespace assetdesk::testing
