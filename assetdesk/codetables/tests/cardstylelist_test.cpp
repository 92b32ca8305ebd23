// The card styles: listed within the company, in use while a category laid out by one carries
// cards, and deleted with their layouts.

#include "assetdesk/codetables/cardstylelist.h"

#include <gmock/gmock.h>

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

// Seeds two companies, ' ' and '001', with overlapping style numbers and category codes, then
// checks that listing, use, label layouts and deletion keep to one company. A style is tied to
// cards only through a category: a card's lbdm leads to a category row, whose kpys is the style
// number. Each test starts from the rows SetUp writes and then deletes from them, so the order of
// checks within a test matters.
class CardStyleListTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("DELETE FA_Yslb\nDELETE FA_Ys\nDELETE FA_Ysout\nDELETE FA_Gdlb\n"
            "INSERT INTO FA_Yslb (gsdm, ysdm, ysmc) VALUES (' ', 1, '通用样式')\n"
            "INSERT INTO FA_Yslb (gsdm, ysdm, ysmc) VALUES (' ', 2, '房屋样式')\n"
            "INSERT INTO FA_Yslb (gsdm, ysdm, ysmc) VALUES ('001', 2, '他公司')\n"
            "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, kpys, zjff) VALUES (' ', '01', '房屋', 2, 2)\n"
            "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, kpys, zjff) VALUES (' ', '02', '设备', 1, 2)\n"
            "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, kpys, zjff) VALUES ('001', '02', '设备', 2, "
            "2)");
        AddCard(1, "C1", "lbdm='0101'");  // below the category of style 2
        // Category 02 has style 2 in company '001' but style 1 in ' ', so this card must not make
        // style 1 of ' ' count as used.
        AddCard(2, "C2", "lbdm='02'", "001");
    }
};

TEST_F(CardStyleListTest, AStyleInUseIsKeptAndAnotherGoesWithItsLayouts) {
    const std::vector<TCardStyleName> styles = CardStyles(*db_, " ");
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[1].ysdm, 2);
    EXPECT_EQ(styles[1].ysmc, "房屋样式");

    // Style 2 of ' ' is used through C1, whose code 0101 has no category row of its own and is
    // matched by its beginning 01. Style 9 does not exist and reads as unused.
    struct Case {
        const char* gsdm;
        int ysdm;
        bool used;
    } cases[] = {{" ", 2, true}, {" ", 1, false}, {"001", 2, true}, {" ", 9, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CardStyleInUse(*db_, c.gsdm, c.ysdm), c.used) << c.gsdm << c.ysdm;

    DeleteCardStyle(*db_, " ", 1);
    EXPECT_EQ(CardStyles(*db_, " ").size(), 1u);
    EXPECT_EQ(CardStyles(*db_, "001").size(), 1u);
}

TEST_F(CardStyleListTest, TheCompanysLabelLayoutOfAStyleAndTheCategoryItsPrintStartsFrom) {
    EXPECT_EQ(db_->Select(CardStyleListSelect(" ")).rows.size(), 2u);
    Sql("INSERT INTO FA_Ysout (gsdm, ysdm, xmdm, xmmc, xleft, xtop, xwidth, xFontName) "
        "VALUES (' ', 2, 0, '标签', 20, 20, 260, '宋体')\n"
        "INSERT INTO FA_Ysout (gsdm, ysdm, xmdm, xmmc, xleft, xtop, xwidth, xFontName) "
        "VALUES ('001', 1, 0, '他标签', 20, 20, 260, '宋体')");
    // Labels and categories are independent: style 1 of '001' has a label but no category, so its
    // category is the empty string, while style 2 there has category 02 and no label.
    struct Case {
        const char* gsdm;
        int ysdm;
        bool labels;
        const char* category;
    } cases[] = {{" ", 2, true, "01"},
                 {" ", 1, false, "02"},
                 {"001", 1, true, ""},
                 {"001", 2, false, "02"},
                 {" ", 9, false, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(HasLabelLayout(*db_, c.gsdm, c.ysdm), c.labels) << c.gsdm << c.ysdm;
        EXPECT_EQ(CategoryOfStyle(*db_, c.gsdm, c.ysdm), c.category) << c.gsdm << c.ysdm;
    }
    DeleteLabelLayout(*db_, " ", 1);  // the other company's layout of style 1 stays
    EXPECT_TRUE(HasLabelLayout(*db_, "001", 1));
    DeleteLabelLayout(*db_, " ", 2);
    EXPECT_FALSE(HasLabelLayout(*db_, " ", 2));
    EXPECT_EQ(CardStyles(*db_, " ").size(), 2u);  // the styles themselves stay
}

}  // namespace
}  // namespace assetdesk::testing
