// The card items: the number and column a new user item takes, the card values too long for a
// new length, and an item added, changed and dropped with its columns, all or nothing.

#include "assetdesk/codetables/carditems.h"

#include <gmock/gmock.h>

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

// Starts each test without user items (gdyn '0') and with one card, so that the numbers and
// columns expected below depend only on what the test adds.
class CardItemsTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("delete FA_Kpjg where gdyn = '0'");
        AddCard(1, "C1");
    }
    // The item's name is made from its number, so xmdm 100 becomes u100. The values go in
    // unescaped and must hold no apostrophe.
    void UserItem(int xmdm, const std::string& fname, const std::string& gsdm = " ") {
        Sql("insert into FA_Kpjg (gsdm, name, xmdm, FName, FType, FLen, FDec, gdyn) values ('" +
            gsdm + "', 'u" + std::to_string(xmdm) + "', " + std::to_string(xmdm) + ", '" + fname +
            "', 'C', 10, 0, '0')");
    }
    // Reads company ' ' only; the tests take an empty string to mean that there is no such item.
    std::string Item(const std::string& name) {
        return Scalar("select rtrim(FName)+'|'+FType+'|'+convert(varchar,FLen)+'|'+"
                      "convert(varchar,FDec) from FA_Kpjg where gsdm=' ' and name=" +
                      bde::QuotedStr(name));
    }
};

TEST_F(CardItemsTest, ANewItemTakesTheNextNumberAndAFreeColumn) {
    const int highest = std::stoi(Scalar("select max(xmdm) from FA_Kpjg where gsdm=' '"));
    EXPECT_EQ(NextCardItemNumber(*db_, " "), highest + 1);
    EXPECT_EQ(NextCardItemNumber(*db_, "009"), 1);  // a company without items
    // The next column is one above the number in the last item's column, then moves on past
    // columns that either card table already has. With gd7 as the item, gd8 in FA_Kp and gd9 in
    // FA_KpBak, 8 and 9 are passed over and 10 is free.
    struct Case {
        std::vector<std::string> items;  // the user items' columns by number
        std::vector<std::string> cards, audited;  // columns the card tables have already
        int number;
    } cases[] = {
        {{}, {}, {}, 1},
        {{"gd7"}, {}, {}, 8},
        {{"gd7", "gd3"}, {}, {}, 4},         // the last by number, not the highest
        {{"gdx", "gd3", "abc"}, {}, {}, 4},  // no number in the last: the count and one
        {{"gd7"}, {"gd8"}, {"gd9"}, 10},
    };
    // Stays in place through all the cases; if it were counted for company ' ', its gd50 would
    // lead to 51.
    UserItem(1, "gd50", "001");  // another company's
    for (const Case& c : cases) {
        // Items are numbered upwards from 100 in the order listed, which makes the last one listed
        // the last by number.
        int xmdm = 100;
        for (const std::string& column : c.items) UserItem(xmdm++, column);
        for (const std::string& column : c.cards) Sql("alter table FA_Kp add " + column + " int");
        for (const std::string& column : c.audited)
            Sql("alter table FA_KpBak add " + column + " int");
        EXPECT_EQ(NextCardItemColumnNumber(*db_, " "), c.number) << c.items.size();
        // The items and the added columns are removed again, since the next case expects to start
        // without them.
        Sql("delete FA_Kpjg where gsdm=' ' and gdyn = '0'");
        for (const std::string& column : c.cards) Sql("alter table FA_Kp drop column " + column);
        for (const std::string& column : c.audited)
            Sql("alter table FA_KpBak drop column " + column);
    }
}

TEST_F(CardItemsTest, AnItemIsAddedChangedAndDroppedWithItsColumns) {
    TCardItem item{"O'备注", 90, "gd1", 'C', 10, 0};
    AddCardItem(*db_, " ", item);
    EXPECT_EQ(Item("O'备注"), "gd1|C|10|0");
    EXPECT_TRUE(TableHasColumn(*db_, "FA_KP", "gd1"));
    EXPECT_TRUE(TableHasColumn(*db_, "FA_KPBak", "gd1"));
    EXPECT_FALSE(TableHasColumn(*db_, "FA_KP", "gd2"));
    // The text has to be looked up as a column name; taken as SQL, its condition would be true for
    // any table.
    EXPECT_FALSE(TableHasColumn(*db_, "FA_KP", "gd1') or ('1'='1"));

    // A column of that name is there already: the item row is not written either.
    EXPECT_THROW(AddCardItem(*db_, " ", {"第二", 91, "gd1", 'C', 5, 0}), base::EDatabaseError);
    // The refused column must undo the item row too, or the list would show an item that shares
    // another's column.
    EXPECT_EQ(Item("第二"), "");

    // Gives the card a value of eight characters and places the item on a style, so that both the
    // shortening and the removal have something to act on.
    Sql("update FA_Kp set gd1 = 'ABCDEFGH' where kpbh = 1\n"
        "insert into FA_Ys (gsdm, ysdm, xmdm, xmmc, xleft, xtop, xwidth, xFontName) values "
        "(' ', 1, 90, 'O''备注', 0, 0, 80, '宋体')");
    item.FLen = 4;
    // ABCDEFGH has eight characters against the new length of 4, so one card is counted. The
    // numeric item after it is expected to count none.
    EXPECT_EQ(CardValuesTooLong(*db_, item, false), 1);
    EXPECT_EQ(CardValuesTooLong(*db_, {"n", 0, "jz", 'N', 3, 2}, false), 0);
    ChangeCardItem(*db_, " ", item, true, true);
    EXPECT_EQ(Item("O'备注"), "gd1|C|4|0");
    // The change cuts the stored value to the new length, so none is too long afterwards.
    EXPECT_EQ(Scalar("select gd1 from FA_Kp where kpbh = 1"), "ABCD");
    EXPECT_EQ(CardValuesTooLong(*db_, item, true), 0);

    DropCardItem(*db_, " ", item, true);
    EXPECT_EQ(Item("O'备注"), "");
    // Dropping the item also takes it off the styles, found here by its name with the apostrophe.
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where xmmc = 'O''备注'"), "0");
    EXPECT_FALSE(TableHasColumn(*db_, "FA_KP", "gd1"));
    EXPECT_FALSE(TableHasColumn(*db_, "FA_KPBak", "gd1"));
}

TEST_F(CardItemsTest, TheListsOfTheCompany) {
    UserItem(90, "gd1");
    // The same number and column in another company, which neither list may show.
    UserItem(90, "gd1", "001");
    const TQueryRows all = db_->Select(CardItemListSelect(" "));
    const TQueryRows printed = db_->Select(CardItemPrintSelect(" "));
    ASSERT_EQ(all.rows.size(), printed.rows.size());
    EXPECT_EQ(all.rows.size(),
              std::stoul(Scalar("select count(*) from FA_Kpjg where gsdm=' '")));
    std::vector<std::string> kinds;
    // Finds the printed row by its column name, since the kinds come out in words: type C as 字符型
    // and gdyn '0' as 非固定项. SetUp removed the other user items, so one row is expected to match.
    for (std::size_t r = 0; r < printed.rows.size(); ++r)
        if (printed.Value(r, "fname").AsString().starts_with("gd1"))
            kinds = {printed.Value(r, "ftype").AsString(), printed.Value(r, "gdyn").AsString()};
    EXPECT_THAT(kinds, ::testing::ElementsAre("字符型", "非固定项"));
}

}  // namespace
}  // namespace assetdesk::testing
