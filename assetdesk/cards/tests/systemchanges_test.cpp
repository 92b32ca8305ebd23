/*
 * Checks the change records and card values that the system writes by itself, mostly by calling
 * TSystemChanges on a fresh account set and reading the tables back as text. The expected rows
 * depend on the fixture's session: its business date 20030515, its operator and its blank company.
 * Failing databases wrapped around the fixture's own show which operations roll back, which retry
 * and which only report a message. Reads go through db_ directly, so an injected failure cannot
 * affect them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetdesk/cards/systemchanges.h"
#include "assetdesk/cards/tests/fa_fixture.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::FaDatabaseTest;
using assetdesk::testing::TFailingDatabase;

class SystemChangesTest : public FaDatabaseTest {
protected:
    // Returns one line per record, its columns joined by | and their trailing blanks cut, since
    // fixed-width columns come back padded. A value of blanks only becomes empty, because npos + 1
    // is 0. The condition is appended directly to the table name, so it must begin with a space.
    std::vector<std::string> Rows(const std::string& where = "") {
        TQueryRows rows = db_->Select(
            "select bddbh, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, ysh, sxr, bzpz from FA_Bdd" +
            where + " order by bddbh");
        std::vector<std::string> out;
        for (const auto& row : rows.rows) {
            std::string line;
            for (std::size_t c = 0; c < row.size(); ++c) {
                std::string v = row[c].AsString();
                line += (c ? "|" : "") + v.substr(0, v.find_last_not_of(' ') + 1);
            }
            out.push_back(line);
        }
        return out;
    }
};

// Change 7 makes the numbering continue at 8. C1 has no accumulated depreciation and gets only a
// record of kind 1; C2 has 350.5 and gets a second one of kind L. The handler and the reason of
// kind 1 come from the card's lrr and zjfs, while the date is the business date, not the card's
// entry date 20030501.
TEST_F(SystemChangesTest, NewAssetRecords) {
    AddCard(1, "C1", "yz=15000, ljzj=0");
    AddCard(2, "C2", "yz=20000, ljzj=350.5");
    AddChange(7, 'Z', "1", "2", "20030501");
    TSystemChanges changes(Context());
    EXPECT_TRUE(changes.AddNewAssetChangeRecords("C1"));
    EXPECT_TRUE(changes.AddNewAssetChangeRecords("C2"));
    EXPECT_EQ(Rows(" where bddbh>7"),
              (std::vector<std::string>{
                  "8|1|0|15000.00|直接购入|20030515|录入员李|1|司马欧阳明|0",
                  "9|1|0|20000.00|直接购入|20030515|录入员李|1|司马欧阳明|0",
                  "10|L|0|350.50|新增资产(系统)|20030515|录入员李|1|司马欧阳明|0"}));
    EXPECT_TRUE(shown.empty());

    EXPECT_FALSE(changes.AddNewAssetChangeRecords("NONE"));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"固定资产不存在"});
}

// The two records are written together or not at all.
TEST_F(SystemChangesTest, NewAssetRecordsAreOneTransaction) {
    AddCard(1, "C1", "yz=20000, ljzj=350.5");
    // The text is the reason of the L record, so the record of kind 1 has already been inserted
    // when the failure comes and must be rolled back.
    TFailingDatabase failing(*db_, "新增资产(系统)");
    EXPECT_FALSE(TSystemChanges(Context(failing)).AddNewAssetChangeRecords("C1"));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{NoDatabaseText});
    EXPECT_TRUE(Rows().empty());
}

TEST_F(SystemChangesTest, RemovingNewAssetRecordsKeepsOtherChanges) {
    AddCard(1, "C1", "yz=20000, ljzj=350.5");
    TSystemChanges changes(Context());
    ASSERT_TRUE(changes.AddNewAssetChangeRecords("C1"));
    // Both rows share kind L with the record to be deleted but differ in reason, so deleting by
    // kind alone would lose them. The new-asset records took numbers 1 and 2.
    AddChange(5, 'L', "1", "2", "20030501", "资产减少(系统)");
    AddChange(6, 'L', "1", "2", "20030501");
    EXPECT_TRUE(changes.DeleteNewAssetChanges("C1"));
    EXPECT_EQ(Rows(" where bdlx in ('1', 'L')").size(), 2u);
    EXPECT_EQ(Scalar("select count(*) from FA_Bdd where bddbh in (1, 2)"), "0");
}

TEST_F(SystemChangesTest, DepreciationRowsRetryWithAFreshNumber) {
    AddChange(1, 'Z', "1", "2", "20030501");
    // The first attempt finds its number taken; the second succeeds.
    TFailingDatabase onceTaken(*db_, "insert into FA_BDD", 0, 1);
    // The failed attempt leaves no gap: the row still gets number 2. The last argument does not
    // reach the row, whose value after the change is 0.
    TSystemChanges(Context(onceTaken))
        .AddDecreaseDepreciationRecord("C1", "20030510", "经手人", "1234.50", "ignored");
    // 10000 → 8000 with 1234.57: 987.656 → 987.66.
    TSystemChanges(Context()).AddValueDecreaseDepreciationRecord("C1", "20030511", "经手人",
                                                                 "10,000", "8000", 1234.57);
    // The grouping comma in 10,000 is accepted as input, and the retry shows no message.
    EXPECT_EQ(Rows(" where bddbh>1"),
              (std::vector<std::string>{
                  "2|L|1234.50|0|资产减少(系统)|20030510|经手人|1|司马欧阳明|0",
                  "3|L|1234.57|987.66|资产原值减少|20030511|经手人|1|司马欧阳明|0"}));
    EXPECT_TRUE(shown.empty());

    // Four failed attempts: an error box, nothing written.
    TFailingDatabase alwaysTaken(*db_, "insert into FA_BDD", 0, 4);
    // A fifth attempt would pass the wrapper and write a row, so the unchanged count of three also
    // shows that the retries have stopped by then.
    TSystemChanges(Context(alwaysTaken))
        .AddDecreaseDepreciationRecord("C1", "20030512", "经手人", "10.00", "0");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, TCardMessage::Kind::Error);
    EXPECT_EQ(shown[0].text, "无法自动增加累计折旧变动，请与系统管理员联系");
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(SystemChangesTest, NetAndSalvageRefresh) {
    // The net value is 1000 - 300 = 700 and the salvage value 1000 * 0.05 = 50; both start at 0
    // here so that a change is visible.
    AddCard(1, "C1", "yz=1000, ljzj=300, jczl=0.05, jz=0, jcz=0");
    // Same code and amounts under another company: without the company condition, its net value
    // would become 700 as well.
    Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, yz, "
        "ljzj, jczl) values ('OTHER', 1, 'C1', '01', '房屋', 'x', 2, 'a', '20030501', '0', '0', "
        "1000, 300, 0.05)");
    // A card whose net value is right already still gets its salvage value, one without an
    // accumulated amount loses its net value.
    AddCard(2, "C2", "yz=1000, ljzj=300, jczl=0.05, jz=700, jcz=0");
    AddCard(3, "C3", "yz=1000, ljzj=null, jczl=0.05, jz=1000, jcz=50");
    TSystemChanges(Context()).RefreshNetAndSalvage();
    for (const char* gddm : {"C1", "C2"}) {
        SCOPED_TRACE(gddm);
        const std::string card = std::string(" from FA_Kp where gsdm=' ' and gddm='") + gddm + "'";
        EXPECT_EQ(Scalar("select jz" + card), "700");
        EXPECT_EQ(Scalar("select jcz" + card), "50");
    }
    // In SQL, 1000 minus null is null, so the old net value 1000 is replaced by null rather than
    // kept.
    EXPECT_EQ(Scalar("select count(*) from FA_Kp where gddm='C3' and jz is null and jcz=50"), "1");
    EXPECT_EQ(Scalar("select jz from FA_Kp where gsdm='OTHER'"), "0");

    // The refresh returns nothing, so its caller learns of a failure only from the message shown.
    TFailingDatabase failing(*db_, "update FA_KP");
    TSystemChanges(Context(failing)).RefreshNetAndSalvage();
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{NoDatabaseText});
}

TEST_F(SystemChangesTest, StoredBusinessDateMovesForwardOnly) {
    session.GszBusinessDate = "20030601";
    struct Case {
        const char* stored;
        const char* after;
    } cases[] = {{"20030615", "20030615"}, {"20030531", "20030601"}, {"20030601", "20030601"}};
    for (const Case& c : cases) {
        // Each case starts from a fresh pair of rows. The other company's date is far earlier than
        // the business date, so an update not limited to the session's company would move it too.
        Sql("delete from FA_rq; insert into FA_rq (gsdm, rq) values (' ', '" +
            std::string(c.stored) + "'), ('OTHER', '20000101')");
        TSystemChanges(Context()).UpdateStoredBusinessDate();
        EXPECT_EQ(Scalar("select rq from FA_rq where gsdm=' '"), c.after);
        EXPECT_EQ(Scalar("select rq from FA_rq where gsdm='OTHER'"), "20000101");
    }
}

TEST_F(SystemChangesTest, WorkloadYearRows) {
    TSystemChanges changes(Context());
    // The year 2003 comes from the business date, and the month columns start at 0, as gzl05
    // shows.
    changes.AddWorkloadYearRow("C1", "公里");
    EXPECT_EQ(Scalar("select gzdw from FA_Gzl where gddm='C1' and kjnd='2003'"), "公里");
    EXPECT_EQ(Scalar("select gzl05 from FA_Gzl where gddm='C1'"), "0");
    // A second row for the same card and year is refused, and here the error reaches the caller as
    // an exception instead of a message.
    EXPECT_THROW(changes.AddWorkloadYearRow("C1", "公里"), base::EDatabaseError);
    // Deleting concerns the business year only, so the row of 2002 must survive.
    Sql("insert into FA_Gzl (gsdm, gddm, kjnd) values (' ', 'C1', '2002')");
    changes.DeleteWorkloadYearRow("C1");
    EXPECT_EQ(Scalar("select kjnd from FA_Gzl where gddm='C1'"), "2002");
}

// Rounding follows the stored binary value, not the decimal as written: 2.345 lies just above the
// half and goes up, 1.005 just below and goes down. Amounts under half a cent still give 0.00, not
// an empty text.
TEST(SystemAmountTexts, TwoDecimalsWithoutGrouping) {
    EXPECT_EQ(SystemAmountText(15000), "15000.00");
    EXPECT_EQ(SystemAmountText(350.5), "350.50");
    // The digits at 18 places: 2.34500000000000020 and 1.00499999999999989.
    EXPECT_EQ(SystemAmountText(2.345), "2.35");
    EXPECT_EQ(SystemAmountText(1.005), "1.00");
    EXPECT_EQ(SystemAmountText(0.0001), "0.00");
}

}  // namespace
