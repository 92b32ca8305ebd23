// A department's depreciation account written with its subtree, its cards and the departments'
// in-use marks in one transaction, and the lists the window reads.

#include "assetdesk/codetables/departmentaccounts.h"

#include <gmock/gmock.h>

#include "assetdesk/codetables/transactionbatch.h"
#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

// Sets up a small department tree with accounts and cards, writes an account at the top department
// 01 and checks what changes below it and what must stay. Four kinds of row are followed: the
// account rows, the cards' zjkmdm, the syzt marks and the same code in another company. A second
// test makes the write fail late and expects each of them as seeded, with no transaction left
// open.
class DepartmentAccountsTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("DELETE PubBmxx\nDELETE FA_Bmzj\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '01', '行政部', '0')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '0101', '办公室', '0')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '0102', '档案室', '2')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '02', '车间', '0')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES ('001', '01', '他公司', '0')\n"
            "INSERT INTO FA_Bmzj (gsdm, bmdm, kmdm) VALUES (' ', '0102', '4105')\n"
            "INSERT INTO FA_Bmzj (gsdm, bmdm, kmdm) VALUES (' ', '02', ' ')");
        // C1 has no account, C2 already has the one to be written, C3 has another, and C4 lies
        // outside the subtree of 01.
        AddCard(1, "C1", "bmdm='0101', zjkmdm=' '");
        AddCard(2, "C2", "bmdm='0102', zjkmdm='550201'");
        AddCard(3, "C3", "bmdm='0102', zjkmdm='4105'");
        AddCard(4, "C4", "bmdm='02', zjkmdm=' '");
    }
    // One line per account row, as company|department|account. The company ' ' trims to nothing,
    // so its lines start with a bar, and a blank account ends in one.
    std::vector<std::string> Accounts() {
        std::vector<std::string> rows;
        const TQueryRows q = db_->Select(
            "SELECT RTRIM(gsdm) + '|' + RTRIM(bmdm) + '|' + RTRIM(kmdm) r FROM FA_Bmzj "
            "ORDER BY gsdm, bmdm");
        for (std::size_t r = 0; r < q.rows.size(); ++r) rows.push_back(q.Value(r, "r").AsString());
        return rows;
    }
};

TEST_F(DepartmentAccountsTest, TheAccountReachesTheSubtreeItsCardsAndTheMarks) {
    ASSERT_TRUE(WriteDepartmentAccount(*db_, " ", "01", "550201", "550201", "1"));
    // 0101 had none and takes it; 0102 keeps its own; the blank row of 02 goes.
    EXPECT_THAT(Accounts(), ElementsAre("|01|550201", "|0101|550201", "|0102|4105"));
    // A blank account is filled only inside the subtree: C1 takes 550201 while C4 stays blank. C3
    // keeps its 4105.
    struct Card {
        const char* gddm;
        const char* account;
    } cards[] = {{"C1", "550201"}, {"C2", "550201"}, {"C3", "4105"}, {"C4", ""}};
    for (const Card& c : cards)
        EXPECT_EQ(
            Scalar("SELECT RTRIM(zjkmdm) FROM FA_Kp WHERE gddm = '" + std::string(c.gddm) + "'"),
            c.account)
            << c.gddm;
    EXPECT_EQ(Scalar("SELECT syzt FROM PubBmxx WHERE gsdm = ' ' AND bmdm = '0101'"), "1");
    EXPECT_EQ(Scalar("SELECT syzt FROM PubBmxx WHERE gsdm = ' ' AND bmdm = '0102'"),
              "2");  // frozen stays
    // Company '001' has a department 01 too, and its mark must not move.
    EXPECT_EQ(Scalar("SELECT syzt FROM PubBmxx WHERE gsdm = '001'"), "0");

    EXPECT_EQ(db_->Select(DepartmentStateListSelect(" ")).rows.size(), 4u);
    EXPECT_EQ(db_->Select(DepartmentAccountsSelect(" ")).rows.size(), 3u);
    // Only 550201 gets a ledger row, so the printed list holds 01 and 0101, and index 1 is 0101.
    Sql("INSERT INTO GL_Kmxx (gsdm, kmdm, kmmc) VALUES (' ', '550201', '折旧费')");
    const TQueryRows printed = db_->Select(DepartmentAccountsPrintSelect(" "));
    ASSERT_EQ(printed.rows.size(), 2u);  // 0102's account is no account of the ledger
    EXPECT_EQ(printed.Value(1, "bmmc").AsString() + printed.Value(1, "kmmc").AsString(),
              "办公室折旧费");
}

TEST_F(DepartmentAccountsTest, AFailedWriteLeavesEverythingAsItWas) {
    // A state the table refuses fails the last but one statement, after the others ran.
    Sql("ALTER TABLE PubBmxx ADD CONSTRAINT CK_Syzt CHECK (syzt IN ('0', '1', '2', '3'))");
    EXPECT_FALSE(WriteDepartmentAccount(*db_, " ", "01", "550201", "", "9"));
    // The blank row of 02, which a successful write removes, is back as well, so the deletion was
    // undone with the rest.
    EXPECT_THAT(Accounts(), ElementsAre("|0102|4105", "|02|"));
    EXPECT_EQ(Scalar("SELECT RTRIM(zjkmdm) FROM FA_Kp WHERE gddm = 'C1'"), "");
    EXPECT_EQ(Scalar("SELECT syzt FROM PubBmxx WHERE gsdm = ' ' AND bmdm = '0101'"), "0");
    // A transaction still open here would hold its locks and take in whatever the session runs
    // next.
    EXPECT_EQ(Scalar("SELECT @@TRANCOUNT"), "0");
    // No statements still make a valid batch, begin tran followed by commit tran, and count as
    // success.
    EXPECT_TRUE(TryInOneTransaction(*db_, {}));
}

}  // namespace
}  // namespace assetdesk::testing
