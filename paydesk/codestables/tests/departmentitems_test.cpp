// A department's wage items: read with their names, replaced as a whole or not at all.

#include "paydesk/codestables/departmentitems.h"

#include <gmock/gmock.h>

#include "wagefixture.h"

namespace paydesk::codes {
namespace {

class DepartmentItemsTest : public wages::testing::WageSetTest {
protected:
    DepartmentItemsTest() {
        Ok("INSERT INTO GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) VALUES ('', '01', '0''1', 12)\n"
           "INSERT INTO GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) VALUES ('', '01', '02', 13)");
        Connect();
    }
    std::vector<int> Codes(const std::string& bmdm) {
        std::vector<int> codes;
        for (const TDepartmentItem& i : LoadDepartmentItems(*db_, " ", "01", bmdm)) codes.push_back(i.gzdm);
        return codes;
    }
};

TEST_F(DepartmentItemsTest, TheCategorysItemsAreOffered) {
    const std::vector<TDepartmentItem> items = CategoryItems(*db_, " ", "01");
    ASSERT_EQ(items.size(), 37u);  // the defaults of a new category
    EXPECT_EQ(items[0].gzdm, 1);
    EXPECT_EQ(items[11].gzdm, 12);
    EXPECT_EQ(items[11].name, "基本工资");
    EXPECT_TRUE(CategoryItems(*db_, " ", "09").empty());
}

TEST_F(DepartmentItemsTest, ReplacedAsAWholeOrNotAtAll) {
    std::vector<TDepartmentItem> items = LoadDepartmentItems(*db_, " ", "01", "0'1");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "基本工资");
    ASSERT_EQ(SaveDepartmentItems(*db_, " ", "01", "0'1", {18, 12, 27}), "");
    EXPECT_THAT(Codes("0'1"), ::testing::ElementsAre(12, 18, 27));
    // A repeated item breaks the key: nothing of the replacement is kept.
    EXPECT_NE(SaveDepartmentItems(*db_, " ", "01", "0'1", {13, 13}), "");
    EXPECT_THAT(Codes("0'1"), ::testing::ElementsAre(12, 18, 27));
    ASSERT_EQ(SaveDepartmentItems(*db_, " ", "01", "0'1", {}), "");
    EXPECT_TRUE(Codes("0'1").empty());
    EXPECT_THAT(Codes("02"), ::testing::ElementsAre(13));  // other departments untouched
}

}  // namespace
}  // namespace paydesk::codes
