// Wage categories: the next code, the name checks, creation and deletion all or nothing.

#include "paydesk/codestables/wagecategories.h"

#include <gmock/gmock.h>

#include "wagefixture.h"

namespace paydesk::codes {
namespace {

// Takes wage categories through their life: choosing a code, checking the name, creating, listing,
// flagging and deleting. Creation fills several tables under one category code, and deletion has
// to empty them again, so the tests count rows per table by lbdm. Category 01 comes with the
// fixture and serves as the neighbour that must stay untouched. An empty message from a function
// means success.
class WageCategoryTest : public wages::testing::WageSetTest {
protected:
    WageCategoryTest() { Connect(); }
    // Only the code and name vary. The last two values are the close date and run number that
    // creation stores in GZ_Month.
    TNewCategory Category(const std::string& code, const std::string& name) {
        return {" ", code, name, "20010105", "系统管理员", "20010131", 3};
    }
    int Count(const std::string& query) { return std::stoi(Scalar(query)); }
};

TEST_F(WageCategoryTest, ANewCategoryGetsItsDefaultsAllAtOnce) {
    EXPECT_EQ(NextCategoryCode(*db_, " "), "02");
    Ok("INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, gs) VALUES ('', '05', 'x', 1, 'x', 'x', ' ')");
    // No category 05 exists, only an item row carrying that code, yet the next code skips past it.
    // Taking 05 would mix the new category with those leftover items.
    EXPECT_EQ(NextCategoryCode(*db_, " "), "06");  // past the items' category codes

    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"  ", "工资类别名称不能为空，请输入。"},
        {" 汇总工资类别 ", "您不能输入系统预定义项:汇总工资类别，请重新输入。"},
        {"普通工资类别", "工资类别名称重复，请重新输入！"},
        {"退休人员工资（含返聘内退及临时聘用人员）", ""},  // forty bytes fit in every table
    };
    // Blanks around a name are ignored, so two spaces count as empty and the padded reserved name
    // is still refused.
    for (const Case& c : cases) EXPECT_EQ(CheckNewCategoryName(*db_, " ", c.name), c.message) << c.name;

    const std::string name = "退休人员工资（含返聘内退及临时聘用人员）";
    ASSERT_EQ(CreateWageCategory(*db_, Category("06", name)), "");
    // Comparing the full name as well as the code shows that it was stored uncut in all 37 items.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Ysgzx WHERE lbdm = '06' AND RTRIM(lbmc) = '" + name + "'"), 37);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Ftlx WHERE lbdm = '06' AND RTRIM(lbmc) = '" + name + "'"), 4);
    EXPECT_EQ(Scalar("SELECT jzdate + '/' + CONVERT(varchar(4), jzcs) FROM GZ_Month WHERE lbdm = '06'"),
              "20010131/3");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Ysgzx WHERE lbdm = '06' AND sdsx = '1' AND FieldName = 'yfhj'"), "1");
    // The name accepted above is now refused, because the category holding it exists.
    EXPECT_EQ(CheckNewCategoryName(*db_, " ", "退休人员工资（含返聘内退及临时聘用人员）"),
              "工资类别名称重复，请重新输入！");

    // A creation that fails half way leaves nothing behind.
    Ok("INSERT INTO GZ_Ftlx (gsdm, lbdm, lbmc, ftlxdm, ftlx, gzze, tqbl) VALUES ('', '07', 'x', 3, 'x', '', 0)");
    // The planted GZ_Ftlx row for 07 makes creation fail at that table. Only the start of the
    // message is compared, as more text may follow it.
    EXPECT_THAT(CreateWageCategory(*db_, Category("07", "临时工")), ::testing::StartsWith("存盘失败，请重试！"));
    // These three tables must be empty for 07 after the failure. GZ_Ftlx isn't counted, since the
    // planted row remains there.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Gzlb WHERE lbdm = '07'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Ysgzx WHERE lbdm = '07'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Month WHERE lbdm = '07'"), 0);
}

TEST_F(WageCategoryTest, ACategoryGoesOnlyWithoutEmployeesAndTakesEverythingAlong) {
    ASSERT_EQ(CreateWageCategory(*db_, Category("02", "计件工资")), "");
    // An employee of the category, whatever name the record carries, keeps it.
    Ok("INSERT INTO GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) "
       "VALUES ('', '02', '旧名称', '01', '部', '01', '类', '0001', '张三', 'ZS')");
    // The employee record carries an outdated category name, so the refusal must come from the
    // code 02.
    EXPECT_EQ(DeleteWageCategory(*db_, " ", "02", "01"), "正在使用的工资类别，您不能删除。");
    // Here the category to delete equals the last argument, and the answer is the same refusal.
    EXPECT_EQ(DeleteWageCategory(*db_, " ", "01", "01"), "正在使用的工资类别，您不能删除。");
    Ok("DELETE FROM GZ_Zyxx WHERE lbdm = '02'");
    Ok("INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs) "
       "VALUES ('', '2000', '02', '计件工资', '01', '01', '类', '0001', '张三', '20001231', 1)\n"
       "INSERT INTO GZ_Gzft (gsdm, lbdm, ftlx, bmdm, lxdm) VALUES ('', '02', '工资总额', '01', '01')\n"
       "INSERT INTO GZ_BMGZXMSZ (gsdm, lbdm, bmdm, gzdm) VALUES ('', '02', '01', 12)");
    // The employee is gone, so deletion succeeds even though a pay row, an allocation row and a
    // department item row still carry 02.
    ASSERT_EQ(DeleteWageCategory(*db_, " ", "02", "01"), "");
    for (const char* table : {"GZ_Gzlb", "GZ_Month", "GZ_Ysgzx", "GZ_Gz", "GZ_Ftlx", "GZ_Gzft", "GZ_BMGZXMSZ"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE lbdm = '02'"), 0) << table;
    // Category 01 keeps its 37 items, so the deletes were limited to the given code.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GZ_Ysgzx WHERE lbdm = '01'"), 37);
}

TEST_F(WageCategoryTest, TheListTheSwitchAndTheSummaryFlags) {
    // The quote in the name has to survive both the insert and the later lookup by name.
    ASSERT_EQ(CreateWageCategory(*db_, Category("02", "计件'工资")), "");
    const data::DataPacket list = db_->Select(CategoryListSelect(" "));
    ASSERT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(wages::PacketText(list, 1, "lbmc"), "计件'工资");
    EXPECT_EQ(CategoryCodeByName(*db_, " ", "计件'工资"), "02");
    EXPECT_THAT(CategoryCodes(*db_, " "), ::testing::ElementsAre("01", "02"));
    // The same name under company 001 finds nothing, which is reported as nullopt rather than an
    // empty code.
    EXPECT_EQ(CategoryCodeByName(*db_, "001", "计件'工资"), std::nullopt);

    // The runs of the latest close date, the highest first.
    Ok("INSERT INTO GZ_Month (gsdm, lbdm, jzdate, jzcs) VALUES (' ', '02', '20010131', 2)\n"
       "INSERT INTO GZ_Month (gsdm, lbdm, jzdate, jzcs) VALUES (' ', '02', '20010228', 1)\n"
       "INSERT INTO GZ_Month (gsdm, lbdm, jzdate, jzcs) VALUES (' ', '02', '20010228', 3)");
    // Creation already stored 20010131/3, so 02 now has four runs. Only the two dated 20010228
    // return, run 3 before run 1; the earlier date is left out although it also has a run 3.
    const data::DataPacket runs = LatestRuns(*db_, " ", "02");
    ASSERT_EQ(runs.Rows.size(), 2u);
    EXPECT_EQ(wages::PacketText(runs, 0, "jzdate") + "/" + wages::PacketText(runs, 0, "jzcs"), "20010228/3");
    EXPECT_TRUE(LatestRuns(*db_, " ", "09").Rows.empty());

    ASSERT_EQ(SetSummaryFlags(*db_, " ", {{"01", "1"}, {"02", "0"}}), "");
    // Each string is the code followed by its flag: 01 with 1 gives 011, 02 with 0 gives 020.
    EXPECT_THAT(Rows("SELECT lbdm + hzbz FROM GZ_Gzlb ORDER BY lbdm"), ::testing::ElementsAre("011", "020"));
    // An empty list of flags is accepted as a success, not reported as an error.
    EXPECT_EQ(SetSummaryFlags(*db_, " ", {}), "");
}

}  // namespace
}  // namespace paydesk::codes
