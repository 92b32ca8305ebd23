// The style designer's layouts: what can be placed on a card or a label, the names and numbers
// of styles across the companies, and a layout saved whole or not at all.

#include "assetdesk/codetables/cardstyledesign.h"

#include <gmock/gmock.h>

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

// Sets up two companies with one style each, card layouts in FA_Ys and label layouts in FA_Ysout,
// and turns layouts and style names into short strings. Style 1 of company ' ' has a line,
// numbered below zero, and two items; the row of 001 has the same style number, so a statement
// that forgets the company shows up.
class CardStyleDesignTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("DELETE FA_Yslb\nDELETE FA_Ys\nDELETE FA_Ysout\n"
            "INSERT INTO FA_Yslb (gsdm, ysdm, ysmc) VALUES (' ', 1, '通用样式')\n"
            "INSERT INTO FA_Yslb (gsdm, ysdm, ysmc) VALUES ('001', 4, 'O''房屋')");
        Place("FA_Ys", " ", 1, 3, "原值");
        Place("FA_Ys", " ", 1, -1, "细实线");
        Place("FA_Ys", " ", 1, 0, "卡片编号");
        Place("FA_Ys", "001", 1, 5, "他公司");
        Place("FA_Ysout", " ", 1, 0, "卡片编号");
        Place("FA_Ysout", " ", 7, 0, "旧样式");  // left by a deleted style 7
    }
    // Gives only the place, width and font and leaves the other columns to the table. Names go in
    // unescaped, so an apostrophe would have to be doubled by the caller.
    void Place(const char* table, const char* gsdm, int ysdm, int xmdm, const char* xmmc) {
        Sql(std::string("INSERT INTO ") + table +
            " (gsdm, ysdm, xmdm, xmmc, xleft, xtop, xwidth, xFontName) VALUES ('" + gsdm + "', " +
            std::to_string(ysdm) + ", " + std::to_string(xmdm) + ", '" + xmmc +
            "', 0, 0, 80, '宋体')");
    }
    // The layout's rows as "xmdm xmmc style left,top,width font size color effect".
    std::vector<std::string> Layout(const char* table, int ysdm) {
        // Sorted by xmdm, so lines come first whatever the order in which the places were saved.
        std::vector<std::string> rows;
        const TQueryRows r = db_->Select(
            std::string("select convert(varchar,xmdm)+' '+rtrim(xmmc)+' '+style+' '+"
                        "convert(varchar,xleft)+','+convert(varchar,xtop)+','+"
                        "convert(varchar,xwidth)+' '+rtrim(xFontName)+' '+"
                        "convert(varchar,xFontSize)+' '+convert(varchar,xFontColor)+' '+"
                        "convert(varchar,xFontEffect) from ") +
            table + " where gsdm=' ' and ysdm=" + std::to_string(ysdm) + " order by xmdm");
        for (const auto& row : r.rows) rows.push_back(row[0].AsString());
        return rows;
    }
    // Covers all companies, so a rename that reaches another company's style is seen as well.
    std::string Names() {
        std::string names;
        for (const auto& row :
             db_->Select("select rtrim(gsdm)+':'+convert(varchar,ysdm)+' '+rtrim(ysmc) from "
                         "FA_Yslb order by gsdm, ysdm")
                 .rows)
            names += (names.empty() ? "" : ",") + row[0].AsString();
        return names;
    }
};

TEST_F(CardStyleDesignTest, WhatCanBePlacedAndTheStylesNamesAndNumbers) {
    EXPECT_TRUE(LabelLayoutExists(*db_, " ", 1));
    EXPECT_FALSE(LabelLayoutExists(*db_, " ", 2));
    // Company 001 has style 1 on a card but no label rows, so the card layout must not count.
    EXPECT_FALSE(LabelLayoutExists(*db_, "001", 1));

    std::vector<std::string> label;
    // A label takes its items from the style's card layout: 3 and 0 come back in ascending order,
    // the line -1 is left out and the type is blank. For a card the choice is the company's whole
    // item list, with types.
    for (const TPlaceableItem& item : PlaceableItems(*db_, " ", 1, true))
        label.push_back(std::to_string(item.xmdm) + item.name + item.ftype);
    EXPECT_THAT(label, ElementsAre("0卡片编号", "3原值"));  // no line, no other company's

    const std::vector<TPlaceableItem> items = PlaceableItems(*db_, " ", 1, false);
    ASSERT_EQ(items.size(), std::stoul(Scalar("select count(*) from FA_Kpjg where gsdm=' '")));
    for (std::size_t i = 1; i < items.size(); ++i) EXPECT_LT(items[i - 1].xmdm, items[i].xmdm);
    EXPECT_EQ(items[0].name, Scalar("select top 1 rtrim(name) from FA_Kpjg where gsdm=' ' order "
                                    "by xmdm"));
    EXPECT_EQ(items[0].ftype, "C");

    // The check takes no company, so the name used by 001 is taken for everyone. Only the full
    // name counts: 房屋 is free although O'房屋 exists.
    struct Case {
        const char* name;
        bool taken;
    } names[] = {{"通用样式", true}, {"O'房屋", true}, {"房屋", false}, {"x' or '1'='1", false}};
    for (const Case& c : names) EXPECT_EQ(CardStyleNameTaken(*db_, c.name), c.taken) << c.name;
    // The highest number over all companies is 4, in 001, hence 5; with no styles left the
    // numbering starts at 1.
    EXPECT_EQ(NextCardStyleNumber(*db_), 5);  // above the other company's style
    Sql("DELETE FA_Yslb");
    EXPECT_EQ(NextCardStyleNumber(*db_), 1);
}

TEST_F(CardStyleDesignTest, ALayoutIsSavedWholeWithItsNameRow) {
    // The line is listed second but has the lower number, and its font name holds an apostrophe to
    // check the quoting.
    const std::vector<TStylePlace> places = {
        {0, "卡片编号", '0', 10, 20, 200, "宋体", 9, 255, 1},
        {-2, "粗实线", '3', 0, 40, 400, "O'Font", 12, 0, 0},
    };
    // The cases build on one another, so their order matters. The first keeps the name, the second
    // renames style 1, the third adds style 7 with a name row, and the fourth saves the label of
    // style 1, where the new name must be ignored.
    struct Case {
        TStyleSave save;
        const char* table;
        const char* names;  // the name rows afterwards
        bool leftovers;     // the label rows of style 7 are still there
    } cases[] = {
        {{1, false, false, false, "通用样式"}, "FA_Ys", ":1 通用样式,001:4 O'房屋", true},
        {{1, false, false, true, "O'通用"}, "FA_Ys", ":1 O'通用,001:4 O'房屋", true},
        {{7, false, true, false, "新样式"}, "FA_Ys", ":1 O'通用,:7 新样式,001:4 O'房屋", false},
        {{1, true, false, true, "不改名"}, "FA_Ysout", ":1 O'通用,:7 新样式,001:4 O'房屋", false},
    };
    for (const Case& c : cases) {
        SaveCardStyleLayout(*db_, " ", c.save, places);
        EXPECT_THAT(Layout(c.table, c.save.ysdm),
                    ElementsAre("-2 粗实线 3 0,40,400 O'Font 12 0 0",
                                "0 卡片编号 0 10,20,200 宋体 9 255 1"))
            << c.save.ysdm << c.table;
        EXPECT_EQ(Names(), c.names) << c.save.ysmc;
    }
    // Style 7 is new but had label rows from an earlier style of that number; making it must clear
    // them, or it would start with a foreign label.
    EXPECT_THAT(Layout("FA_Ysout", 7), ElementsAre());
    // Style 1 was saved several times for company ' ', and the row of 001 under the same number
    // must still be there.
    EXPECT_EQ(Scalar("select count(*) from FA_Ys where gsdm='001'"), "1");

    // A place the table refuses: the layout and the name stand as they were.
    Sql("ALTER TABLE FA_Ys ADD CONSTRAINT CK_Test_Width CHECK (xwidth < 1000)");
    std::vector<TStylePlace> wrong = places;
    // Width 5000 breaks the limit of 1000. It follows two valid places, so the refusal concerns a
    // save that is otherwise good.
    wrong.push_back({9, "宽", '0', 0, 0, 5000, "宋体", 9, 0, 0});
    EXPECT_THROW(SaveCardStyleLayout(*db_, " ", {1, false, false, true, "又改"}, wrong),
                 base::EDatabaseError);
    EXPECT_EQ(Layout("FA_Ys", 1).size(), 2u);
    // The save also asked for the name 又改, which must be undone along with the layout.
    EXPECT_EQ(Names(), ":1 O'通用,:7 新样式,001:4 O'房屋");
}

}  // namespace
}  // namespace assetdesk::testing
