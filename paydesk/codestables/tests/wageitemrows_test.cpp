// The wage items as rows: the lists, the wage table's columns, whether a column holds data, the
// columns a new custom item may take, and the rows written and deleted within the category.

#include "paydesk/codestables/wageitemrows.h"

#include <gmock/gmock.h>

#include "wagefixture.h"

namespace paydesk::codes {
namespace {

using ::testing::ElementsAre;

// Adds three custom items (gd '0') and connects afterwards. Two belong to company ' ', category
// 01, and one to company 001, category 05. The third repeats the name of item 51 and the number of
// item 50, so a query that drops its category condition gives another answer.
class WageItemRowsTest : public wages::testing::WageSetTest {
protected:
    WageItemRowsTest() {
        // Number 51 goes in before 50, so insertion order is the reverse of gzdm order. The
        // doubled quote puts one apostrophe into the stored name.
        Ok("INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, gd, gs) "
           "VALUES (' ', '01', 'x', 51, '伙食''补助', 'gz3', 'N', '0', ' ')\n"
           "INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, gd, gs) "
           "VALUES (' ', '01', 'x', 50, '交通', 'gz7', 'N', '0', ' ')\n"
           "INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, gd, gs) "
           "VALUES ('001', '05', 'x', 50, '伙食''补助', 'gz9', 'N', '0', ' ')");
        Connect();
    }
    // The category's run rows with these amounts of jbgz.
    void Run(const std::vector<std::string>& amounts) {
        // Rows of the case before must go first, or their amounts would count in this one; an
        // empty list then leaves the category without runs.
        Ok("DELETE GZ_GZ WHERE lbdm = '01'");
        // The index makes the employee codes E0, E1 and so on, so the rows differ even when their
        // amounts are equal.
        for (std::size_t n = 0; n < amounts.size(); ++n)
            Ok("INSERT INTO GZ_GZ (gsdm, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffnd, ffDate, "
               "ffcs, jbgz) "
               "VALUES (' ', '01', 'x', '01', '1', 'x', 'E" +
               std::to_string(n) + "', 'x', '2001', '20010101', 1, " + amounts[n] + ")");
    }
};

TEST_F(WageItemRowsTest, WhatTheItemWindowAsks) {
    EXPECT_EQ(db_->Select(WageItemRowsSelect(" ", "01")).Rows.size(), 39u);  // 37 defaults and two
    const data::DataPacket list = db_->Select(WageItemListSelect(" ", "01"));
    ASSERT_EQ(list.Rows.size(), 39u);
    // Each item becomes one text, name|type gd jcx, so a single lookup checks all three marks
    // turned into words.
    std::set<std::string> shown;
    for (std::size_t r = 0; r < list.Rows.size(); ++r)
        shown.insert(wages::PacketText(list, r, "name") + "|" +
                     wages::PacketText(list, r, "FieldType") + wages::PacketText(list, r, "gd") +
                     wages::PacketText(list, r, "jcx"));
    EXPECT_TRUE(shown.contains("交通|数值型变动项非继承项")) << ::testing::PrintToString(shown);
    const std::set<std::string> columns = WageTableColumns(*db_);
    EXPECT_TRUE(columns.contains("jbgz"));
    EXPECT_TRUE(columns.contains("ffdate"));  // in lower case
    EXPECT_TRUE(FixedItemNames(*db_, " ", "01").contains("基本工资"));
    EXPECT_FALSE(FixedItemNames(*db_, " ", "01").contains("交通"));

    // Equal amounts fall together under select distinct: 0 and 0 leave one value, which is no
    // data, while 3 and 3 leave one value that is. 0 and 3 leave two.
    struct Case {
        std::vector<std::string> amounts;
        bool holds;
    } cases[] = {{{}, false},      {{"0"}, false},     {{"0", "0"}, false},
                 {{"12.5"}, true}, {{"0", "3"}, true}, {{"3", "3"}, true}};
    for (const Case& c : cases) {
        Run(c.amounts);
        EXPECT_EQ(WageColumnHoldsData(*db_, " ", "01", "jbgz"), c.holds)
            << ::testing::PrintToString(c.amounts);
    }
}

TEST_F(WageItemRowsTest, TheColumnsANewCustomItemMayTake) {
    // The name is looked for across companies and categories, so gz9 of company 001 comes too. Its
    // apostrophe must also get through the quoting.
    EXPECT_THAT(SameNamedItemColumns(*db_, "伙食'补助", 'N'), ElementsAre("gz3", "gz9"));
    EXPECT_TRUE(SameNamedItemColumns(*db_, "伙食'补助", 'C').empty());
    EXPECT_EQ(LastCustomItemColumn(*db_, " ", "01"), "gz3");  // of the highest number, 51
    EXPECT_EQ(LastCustomItemColumn(*db_, " ", "02"), std::nullopt);
    EXPECT_EQ(GreatestCustomItemNumber(*db_, " ", "01"), 51);
    // With no custom item the maximum is taken over no rows, and the answer has to be 0.
    EXPECT_EQ(GreatestCustomItemNumber(*db_, " ", "02"), 0);
}

TEST_F(WageItemRowsTest, RowsAreWrittenAndDeletedWithinTheCategory) {
    // The default item 12 makes room, so that the row read back below is the inserted one.
    Ok("DELETE GZ_Ysgzx WHERE lbdm = '01' AND gzdm = 12");
    InsertStandardItemRow(*db_,
                          {" ", "01", "普通工资类别", 12, "基本工资", "jbgz", 'N', 12, 2, true});
    // The expected tail N12.211 reads as type N, length 12, a dot, 2 decimals, gd 1 and jcx 1.
    EXPECT_EQ(
        Scalar(
            "SELECT RTRIM(name) + '|' + RTRIM(FieldName) + '|' + FieldType + CONVERT(varchar, "
            "FieldLen) + '.' + "
            "CONVERT(varchar, FieldDec) + gd + jcx FROM GZ_Ysgzx WHERE lbdm = '01' AND gzdm = 12"),
        "基本工资|jbgz|N12.211");
    DeleteWageItemRow(*db_, " ", "01", 50);
    DeleteWageItemRow(*db_, "001", "01", 51);  // another company's category: nothing
    // RTRIM turns company ' ' into nothing, so its item 51 reads "51"; company 001 keeps its own
    // item 50 as "00150".
    EXPECT_THAT(Rows("SELECT RTRIM(gsdm) + CONVERT(varchar, gzdm) FROM GZ_Ysgzx WHERE gzdm >= 50 "
                     "ORDER BY gsdm, gzdm"),
                ElementsAre("51", "00150"));
}

}  // namespace
}  // namespace paydesk::codes
