/*
 * Runs card lookups, an audit and grouped statements through the providers of an
 * application-server module in this process, and reads the results back from a temporary account
 * set. SetUp seeds one card with a pending change and then logs in, which creates the remote
 * server that the tests build their databases on. Failures come from an injected exception, a
 * repeated row or a missing table, and the tests check both how they are reported and what stays
 * stored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/cards/assetchanges.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/cards/transaction.h"
#include "assetdesk/cards/tests/fa_fixture.h"
#include "assetdesk/cards/tests/famoduletest.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::TFailingDatabase;

// The fixed-asset module logged in to an account set with one card and its unaudited removal.
class ProviderDatabaseTest : public assetdesk::testing::FaModuleTest {
protected:
    // The order matters: OpenAccountSet creates the set that Sql writes to, and remote_ is null
    // until LogIn has run.
    void SetUp() override {
        OpenAccountSet();
        Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
            "lrr, lrrq, bzpz, ysh) values (' ', 1, '0101004', '01', '房屋', '办公楼', 2, 10000, "
            "4000, 400, 0.04, '张三', '20030101', '0', '1')\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 1, '0101004', '2', '10000', '0', '出售', '20030515', '经手人', '0', "
            "'0')");
        LogIn();
        session_.GszBusinessDate = "20030515";
        // Matches the three digits after 0101 in the seeded code 0101004.
        session_.GszAssetCodeLength = "3";
        session_.OperatorName = "司马欧阳明";
    }

    TCardContext Context(ICardDatabase& db) {
        return {db, session_, [this](const TCardMessage& m) { shown_.push_back(m.text); }};
    }

    TCardSession session_;
    std::vector<std::string> shown_;
};

TEST_F(ProviderDatabaseTest, LookupsAndAuditThroughTheProviders) {
    TProviderCardDatabase lookups(*remote_);
    std::string code;
    // The highest code under 0101 is 0101004, so its last three digits 004 go up to 005.
    EXPECT_TRUE(TCardLookups(Context(lookups)).NextAssetCode("0101", code));
    EXPECT_EQ(code, "0101005");
    EXPECT_EQ(TCardLookups(Context(lookups)).MaxChangeNumber(), 1);

    TProviderCardDatabase dosk(*remote_, "ProviderTempBrel", "ProviderDynamicDosk");
    // Repeats the values of the seeded FA_Bdd row, so the audit works on the record that is
    // stored.
    TChangeRecord removal{1, "0101004", '2', "10000", "0", "出售", "20030515", "经手人"};
    EXPECT_TRUE(TAssetChanges(Context(dosk)).AuditAssetChange(removal));
    EXPECT_TRUE(shown_.empty());
    TQueryRows card = lookups.Select("select yzx, zxr from FA_KP where gddm='0101004'");
    EXPECT_EQ(card.Value(0, "yzx").AsString(), "1");
    EXPECT_EQ(card.Value(0, "zxr").AsString(), "司马欧阳明");
    // The audit adds a second row that carries the card's accumulated 4000. Only the first seven
    // characters are compared, so whatever follows 4000.00 does not matter.
    TQueryRows rows = lookups.Select("select bdlx, bdqnr, sxr from FA_BDD order by bddbh");
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.Value(1, "bdqnr").AsString().substr(0, 7), "4000.00");
}

// The transaction spans the two providers: a failed card update takes the audit mark and the
// system row back.
TEST_F(ProviderDatabaseTest, FailedAuditRollsBackAcrossProviders) {
    TProviderCardDatabase dosk(*remote_, "ProviderTempBrel", "ProviderDynamicDosk");
    // Only the first statement containing this exact text fails; the rollback does not contain it
    // and still reaches the server.
    TFailingDatabase failing(dosk, "update FA_KP");
    TChangeRecord removal{1, "0101004", '2', "10000", "0", "出售", "20030515", "经手人"};
    EXPECT_FALSE(TAssetChanges(Context(failing)).AuditAssetChange(removal));
    EXPECT_EQ(shown_, std::vector<std::string>{NoDatabaseText});
    // Reads past the failing wrapper. One row means the system row is gone, and ysh 0 means the
    // audit mark was undone.
    TQueryRows rows = dosk.Select("select ysh from FA_BDD");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.Value(0, "ysh").AsString(), "0");
}

// Statements sent as one request through the module's statement provider: a failure in the
// middle, on the server, takes back the statements before it, answers the failure and leaves
// no transaction open; statements that all succeed hold.
TEST_F(ProviderDatabaseTest, OneRequestHoldsWholeOrNotAtAll) {
    TProviderCardDatabase db(*remote_);
    const std::string equipment =
        "insert into FA_FSSB (gsdm, gddm, sbbh, sbmc) values (' ', '0101004', 1, '电机')";
    // This list differs from the succeeding one below only in its repeated insert, so the failure
    // comes after an update and an insert have already run.
    EXPECT_THROW(ExecuteInOneRequest(
                     db, {"update FA_KP set gdmc='新楼' where gddm='0101004'", equipment, equipment}),
                 base::EDatabaseError);
    EXPECT_EQ(db.Select("select rtrim(gdmc) as gdmc from FA_KP").Value(0, "gdmc").AsString(), "办公楼");
    EXPECT_EQ(db.Select("select count(*) as n from FA_FSSB").Value(0, "n").AsInteger(), 0);
    EXPECT_EQ(db.Select("select @@trancount as n").Value(0, "n").AsInteger(), 0);
    ExecuteInOneRequest(db, {"update FA_KP set gdmc='新楼' where gddm='0101004'", equipment});
    EXPECT_EQ(db.Select("select rtrim(gdmc) as gdmc from FA_KP").Value(0, "gdmc").AsString(), "新楼");
    EXPECT_EQ(db.Select("select count(*) as n from FA_FSSB").Value(0, "n").AsInteger(), 1);
}

TEST_F(ProviderDatabaseTest, ProviderFailuresAreDatabaseErrors) {
    TProviderCardDatabase db(*remote_);
    EXPECT_THROW(db.Select("select nothing from NoSuchTable"), base::EDatabaseError);
    EXPECT_THROW(db.Execute("update NoSuchTable set a=1"), base::EDatabaseError);
    // If the quote ended the literal, the condition 1=1 would match the seeded card and the answer
    // would be true.
    EXPECT_FALSE(TCardLookups(Context(db)).AssetCodeExists("0101004 ' or 1=1 --"));
}

}  // namespace
