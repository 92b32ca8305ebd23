/*
 * Takes the fixed-asset module from login to the rows left in the database, over a loopback
 * connection. SetUp writes seven cards; a test then opens connections with Operator and fills a
 * TClientDataSet with Load. Changes stay in the dataset until ApplyUpdates sends them, so Cards
 * shows what the client sees and Rows what the server holds. The first test follows one client
 * through filters, orders and edits; the second lets two clients change the same card.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acctserver/faquery.h"
#include "platform/data/clientdataset.h"
#include "serverfixture.h"

namespace acctserver::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A client of the fixed-asset module working on a table of asset cards: its rows are loaded
// through the select pass-through, seen through filters and orders, changed and sent back.
class EndToEndTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        // The expected lists lean on details of these rows: '010' falls under the prefix 01, PUMP
        // and 'pump station' differ in case and length, and no two cards of one lb share a yz, so
        // the order has no ties.
        Sql("zw0001",
            "create table FA_KP (kpbh varchar(6) not null primary key, bmdm varchar(6) not null, "
            "lb char(2) not null, zcmc varchar(30) null, yz money null)\n"
            "insert into FA_KP values ('K01', '01', '01', 'Office block', 5000)\n"
            "insert into FA_KP values ('K02', '0101', '02', 'PUMP', 800)\n"
            "insert into FA_KP values ('K03', '0102', '02', 'Lathe', 1200)\n"
            "insert into FA_KP values ('K04', '02', '03', 'truck', 3000)\n"
            "insert into FA_KP values ('K05', '0201', '03', 'Crane', 1500)\n"
            "insert into FA_KP values ('K06', '03', '02', 'printer', 300)\n"
            "insert into FA_KP values ('K07', '010', '01', 'pump station', 2500)");
    }

    // A connection with an operator logged in to zw0001.
    std::unique_ptr<multitier::TSocketConnection> Operator(testing::Operator who) {
        auto connection = Connect(FAQueryProgId);
        auto& server = connection->AppServer();
        // NewLogin names the database before CheckOperator checks the operator. ASSERT would not
        // compile here, as it returns without a value.
        EXPECT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
        EXPECT_TRUE(server.CallMethod("CheckOperator", {who.Name, who.Password}).AsBoolean());
        return connection;
    }

    static void Load(data::TClientDataSet& cards, multitier::TSocketConnection& connection) {
        // The dataset needs this connection again in ApplyUpdates, so the connection has to
        // outlive it; the tests declare the connection first for that reason.
        cards.SetRemoteServer(&connection);
        cards.SetProviderName("ProviderSelect");
        cards.SetData(cards.DataRequest("select * from FA_KP order by kpbh"));
    }

    // The card numbers of the records the cursor passes, in its order.
    static std::vector<std::string> Cards(data::TClientDataSet& cards) {
        std::vector<std::string> numbers;
        // Leaves the cursor at the end, so a test has to call Locate before it edits or deletes a
        // particular record.
        for (cards.First(); !cards.Eof(); cards.Next())
            numbers.push_back(cards.FieldByName("kpbh").AsString());
        return numbers;
    }
};

TEST_F(EndToEndTest, CardsAreFilteredOrderedLocatedEditedAndAppliedBack) {
    auto connection = Operator(Zhang);
    data::TClientDataSet cards;
    Load(cards, *connection);
    ASSERT_EQ(cards.RecordCount(), 7);

    // A trailing * matches by prefix, and `and` binds tighter than `or`. In the second filter K02
    // fails with 800, while K06 with 300 comes in through bmdm alone. In the third K02 passes the
    // bracket with 800, K04 fails with 3000 and K05 passes with 1500.
    struct FilterCase {
        const char* filter;
        std::vector<std::string> cards;
    } filters[] = {
        {"bmdm='01*'", {"K01", "K02", "K03", "K07"}},
        {"bmdm='01*' and yz > 1000 or bmdm = '03'", {"K01", "K03", "K06", "K07"}},
        {"bmdm = '01*' and (yz < 1000 or zcmc = 'truck') or lb = '03' and not yz > 2000",
         {"K02", "K05"}},
    };
    cards.SetFiltered(true);
    for (const FilterCase& c : filters) {
        SCOPED_TRACE(c.filter);
        cards.SetFilter(c.filter);
        EXPECT_EQ(Cards(cards), c.cards);
    }

    // Category ascending, and within it the value from the highest down.
    cards.AddIndex("byValue", "lb;yz", 0, "yz");
    cards.SetIndexName("byValue");
    // The last filter text of the loop is still set; switching Filtered off is enough to show all
    // seven cards.
    cards.SetFiltered(false);
    EXPECT_THAT(Cards(cards), ElementsAre("K01", "K07", "K03", "K02", "K06", "K04", "K05"));
    cards.SetFilter("bmdm='01*'");
    cards.SetFiltered(true);
    EXPECT_THAT(Cards(cards), ElementsAre("K01", "K07", "K03", "K02"));

    EXPECT_FALSE(cards.Locate("zcmc", data::Variant("pump")));
    // The whole value is compared: K07, 'pump station', comes before K02 in this order and is
    // passed over.
    ASSERT_TRUE(cards.Locate("zcmc", data::Variant("pump"), data::loCaseInsensitive));
    EXPECT_EQ(cards.FieldByName("kpbh").AsString(), "K02");
    // A record the filter hides is not found.
    EXPECT_FALSE(cards.Locate("zcmc", data::Variant("TRUCK"), data::loCaseInsensitive));

    // The located card rises in the order; another leaves the filter; one is added and one
    // deleted.
    cards.Edit();
    // From 800 to 2000, K02 passes K03 with 1200 inside lb 02; K01 and K07 stay ahead because
    // their lb is 01.
    cards.FieldByName("yz").SetAsFloat(2000);
    cards.Post();
    EXPECT_THAT(Cards(cards), ElementsAre("K01", "K07", "K02", "K03"));
    ASSERT_TRUE(cards.Locate("kpbh", data::Variant("K03")));
    cards.Edit();
    cards.FieldByName("bmdm").SetAsString("02");
    cards.Post();
    cards.Append();
    cards.FieldByName("kpbh").SetAsString("K08");
    // 0103 keeps the new card inside the filter, and lb 01 with a yz of 100 places it after K01
    // and before K02.
    cards.FieldByName("bmdm").SetAsString("0103");
    cards.FieldByName("lb").SetAsString("01");
    cards.FieldByName("zcmc").SetAsString("钻床");
    cards.FieldByName("yz").SetAsFloat(100);
    cards.Post();
    ASSERT_TRUE(cards.Locate("zcmc", data::Variant("PUMP STATION"), data::loCaseInsensitive));
    cards.Delete();
    EXPECT_THAT(Cards(cards), ElementsAre("K01", "K08", "K02"));

    EXPECT_EQ(cards.ApplyUpdates(0), 0);
    EXPECT_EQ(cards.ChangeCount(), 0);
    EXPECT_THAT(Cards(cards), ElementsAre("K01", "K08", "K02"));

    // Read from the table itself: K07 is gone, K03 has moved to 02, and the cards the filter hid
    // are as inserted.
    EXPECT_THAT(
        Rows("zw0001", "select kpbh, bmdm, lb, zcmc, yz from FA_KP order by kpbh"),
        ElementsAre("K01|01|01|Office block|5000", "K02|0101|02|PUMP|2000", "K03|02|02|Lathe|1200",
                    "K04|02|03|truck|3000", "K05|0201|03|Crane|1500", "K06|03|02|printer|300",
                    "K08|0103|01|钻床|100"));
}

TEST_F(EndToEndTest, AChangeAnotherClientMadeFirstIsReconciledAndTheOthersApply) {
    auto first = Operator(Zhang);
    auto second = Operator(Wang);
    data::TClientDataSet mine, theirs;
    Load(mine, *first);
    Load(theirs, *second);

    // Both datasets are loaded by now, so `mine` still holds K04 with 3000 after `theirs` has
    // stored 3100.
    ASSERT_TRUE(theirs.Locate("kpbh", data::Variant("K04")));
    theirs.Edit();
    theirs.FieldByName("yz").SetAsFloat(3100);
    theirs.Post();
    ASSERT_EQ(theirs.ApplyUpdates(0), 0);

    ASSERT_TRUE(mine.Locate("kpbh", data::Variant("K04")));
    mine.Edit();
    // This is not the field `theirs` changed, yet the update is refused: an unchanged zcmc on the
    // server is not enough.
    mine.FieldByName("zcmc").SetAsString("lorry");
    mine.Post();
    ASSERT_TRUE(mine.Locate("kpbh", data::Variant("K05")));
    mine.Edit();
    mine.FieldByName("yz").SetAsFloat(1600);
    mine.Post();

    struct Refusal {
        std::string card, sent, before, message;
        data::TUpdateKind kind;
    };
    std::vector<Refusal> refusals;
    // Called from within ApplyUpdates for a refused record; the field gives the value sent,
    // OldValue the one before the edit.
    mine.OnReconcileError = [&](data::TClientDataSet* row, data::EReconcileError& error,
                                data::TUpdateKind kind, data::TReconcileAction& action) {
        refusals.push_back({row->FieldByName("kpbh").AsString(),
                            row->FieldByName("zcmc").AsString(),
                            row->FieldByName("zcmc").OldValue().AsString(), error.Message(), kind});
        action = data::raCancel;
    };
    // -1 sets no limit on errors, so K05 is applied although K04 fails; the result counts the one
    // refusal.
    EXPECT_EQ(mine.ApplyUpdates(-1), 1);

    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].card, "K04");
    EXPECT_EQ(refusals[0].sent, "lorry");
    EXPECT_EQ(refusals[0].before, "truck");
    EXPECT_EQ(refusals[0].kind, data::ukModify);
    EXPECT_THAT(refusals[0].message, HasSubstr("changed by another user"));
    // The refused change is taken back in the client; the other one went through.
    EXPECT_EQ(mine.ChangeCount(), 0);
    ASSERT_TRUE(mine.Locate("kpbh", data::Variant("K04")));
    EXPECT_EQ(mine.FieldByName("zcmc").AsString(), "truck");

    EXPECT_THAT(Rows("zw0001",
                     "select kpbh, zcmc, yz from FA_KP where kpbh in ('K04', 'K05') "
                     "order by kpbh"),
                ElementsAre("K04|truck|3100", "K05|Crane|1600"));
}

}  // namespace
}  // namespace acctserver::testing
