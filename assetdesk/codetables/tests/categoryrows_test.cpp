// What the card windows read of the categories: the selects of their trees and boxes, the card
// style of each category, and what a new card of a category starts from.

#include "assetdesk/codetables/categoryrows.h"

#include <gmock/gmock.h>

#include "assetdesk/codetables/departmentstaff.h"
#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

// Runs the category and department selects on a small set of rows from two companies, then the
// functions that turn the same rows into styles and card defaults. The two sides treat missing
// values differently, and the tests fix that: a select hands a NULL on, while the typed readers
// give 0 or an empty string. Codes are inserted out of order, so the expected sequences show that
// the selects sort.
class CategoryRowsTest : public FaDatabaseTest {
protected:
    void SetUp() override {
        FaDatabaseTest::SetUp();
        Sql("DELETE FA_Gdlb\nDELETE PubBmxx\n"
            "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, kpys, zjff, yjnx, cjl, jldw, jtss) "
            "VALUES (' ', '02', '设备', 1, 4, 8, 0.05, '台', '0')\n"
            "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, kpys, zjff) VALUES (' ', '01', '房屋', 2, 2)\n"
            "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, zjff) VALUES (' ', '0101', '厂房', 2)\n"
            "INSERT INTO FA_Gdlb (gsdm, lbdm, lbmc, kpys, zjff) VALUES ('001', '03', '他', 3, 2)\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '02', '车间', '0')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES (' ', '01', '行政部', '0')\n"
            "INSERT INTO PubBmxx (gsdm, bmdm, bmmc, syzt) VALUES ('001', '03', '他', '0')");
    }
    // Flattens each row to one line such as 02|设备|1, with NULL spelled out so that it differs from
    // a blank. The separator depends on the line being non-empty, so a blank first column would
    // lose its bar; the selects used here start with a code.
    std::vector<std::string> Rows(const std::string& sql) {
        const TQueryRows rows = db_->Select(sql);
        std::vector<std::string> lines;
        for (const auto& row : rows.rows) {
            std::string line;
            for (const auto& value : row)
                line += (line.empty() ? "" : "|") +
                        (value.IsNull() ? std::string("NULL") : base::Trimmed(value.AsString()));
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(CategoryRowsTest, TheTreesAndBoxesOfTheCompanysCodes) {
    EXPECT_THAT(Rows(CategoryNamesSelect(" ")), ElementsAre("01|房屋", "0101|厂房", "02|设备"));
    EXPECT_THAT(Rows(CategoryNamesStylesSelect(" ")),
                ElementsAre("01|房屋|2", "0101|厂房|NULL", "02|设备|1"));
    // Rows come in code order, so index 2 is category 02, the one seeded with a unit.
    const TQueryRows tree = db_->Select(CategoryTreeSelect(" "));
    ASSERT_EQ(tree.rows.size(), 3u);
    EXPECT_EQ(base::Trimmed(tree.Value(2, "jldw").AsString()), "台");
    EXPECT_THAT(Rows(DepartmentNamesSelect(" ")), ElementsAre("01|行政部", "02|车间"));
    EXPECT_THAT(Rows(DepartmentNamesSelect("001")), ElementsAre("03|他"));
}

TEST_F(CategoryRowsTest, EachCategorysStyleAndWhatANewCardStartsFrom) {
    std::vector<std::string> styles;
    for (const TCategoryStyle& s : CategoryStyles(*db_, " "))
        styles.push_back(s.lbdm + "|" + std::to_string(s.kpys));
    EXPECT_THAT(styles, ElementsAre("01|2", "0101|0", "02|1"));

    // Category 0101 gives 0 although its parent 01 has style 2, as nothing is inherited. Code 03
    // is found only under '001', and the code with quotes must be compared as plain text, or it
    // would match every row.
    struct Case {
        const char* gsdm;
        const char* lbdm;
        int style;
    } cases[] = {{" ", "01", 2},
                 {" ", "0101", 0},
                 {" ", "03", 0},
                 {"001", "03", 3},
                 {" ", "0' or '1'='1", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CategoryStyle(*db_, c.gsdm, c.lbdm), c.style) << c.gsdm << c.lbdm;

    TCategoryDefaults defaults;
    ASSERT_TRUE(ReadCategoryDefaults(*db_, " ", "02", defaults));
    EXPECT_EQ(defaults.lbmc, "设备");
    EXPECT_EQ(defaults.yjnx, "8");
    EXPECT_DOUBLE_EQ(defaults.cjl, 0.05);
    EXPECT_EQ(defaults.jldw, "台");
    EXPECT_EQ(defaults.zjff, 4);
    EXPECT_EQ(defaults.jtss, "0");
    TCategoryDefaults blank;
    ASSERT_TRUE(ReadCategoryDefaults(*db_, " ", "0101", blank));  // nulls read as blank and 0
    EXPECT_EQ(blank.yjnx, "");
    EXPECT_EQ(blank.cjl, 0);
    EXPECT_EQ(blank.jtss, "");
    EXPECT_FALSE(ReadCategoryDefaults(*db_, " ", "03", blank));  // the other company's

    // A failed read has to reach the caller as an error; an empty list would look like a company
    // without categories.
    TFailingDatabase failing(*db_, "FA_GDLB");
    EXPECT_THROW(CategoryStyles(failing, " "), base::EDatabaseError);
}

}  // namespace
}  // namespace assetdesk::testing
