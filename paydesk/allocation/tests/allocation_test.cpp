// The allocation of a pay run by type to departments and employee types: the bases parsed and
// checked, the sums against sums worked out here, the rows kept in one transaction, and a
// deleted type taking its rows along.

#include "paydesk/allocation/allocationrows.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>

#include "paydesk/allocation/allocationexpression.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::allocation {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Covers the three expression functions without a database: splitting a base, joining it again
// with its refusals, and translating it into columns.
TEST(AllocationExpression, ParsedBuiltAndChecked) {
    TAllocationTerms t = ParseAllocationExpression("基本工资+奖金-扣款合计");
    EXPECT_THAT(t.added, ElementsAre("基本工资", "奖金"));
    EXPECT_THAT(t.deducted, ElementsAre("扣款合计"));
    t = ParseAllocationExpression("-扣款合计");
    EXPECT_TRUE(t.added.empty());
    // The doubled sign and the trailing one each leave a blank term, which must vanish without
    // moving its neighbours to the other list.
    t = ParseAllocationExpression(" 基本工资 ++ 奖金 - ");
    EXPECT_THAT(t.added, ElementsAre("基本工资", "奖金"));
    EXPECT_TRUE(t.deducted.empty());

    std::string error;
    EXPECT_EQ(BuildAllocationExpression({{"基本工资", "奖金"}, {"扣款合计"}}, "福利", error),
              "基本工资+奖金-扣款合计");
    EXPECT_EQ(BuildAllocationExpression({{}, {"扣款合计"}}, "福利", error), "-扣款合计");
    EXPECT_EQ(BuildAllocationExpression({{"A+B"}, {}}, "福利", error), "");
    EXPECT_THAT(error, HasSubstr("A+B"));
    error.clear();
    // Thirty names of six Chinese characters are 360 bytes in GBK, and 29 plus signs make it 389.
    // Counted in characters the text would have only 209 and pass the limit of 255, so this case
    // also proves how the length is measured.
    EXPECT_EQ(BuildAllocationExpression({std::vector<std::string>(30, "岗位津贴补助"), {}}, "福利", error),
              "");
    EXPECT_THAT(error, HasSubstr("超过数据库定义的长度"));

    // The last two items must be refused: one is of type "C" and so cannot be summed, the other is
    // numeric but its column name would carry a second statement into the SQL text.
    std::vector<wages::TWageItem> items = {{12, "基本工资", "jbgz", "N", 2, "0", "", 0},
                                           {18, "奖金", "jj", "N", 2, "0", "", 0},
                                           {28, "扣款合计", "kkhj", "N", 2, "0", "", 0},
                                           {6, "职员姓名", "zyxm", "C", 0, "0", "", 0},
                                           {40, "怪项", "x;drop", "N", 2, "0", "", 0}};
    struct Case {
        const char* expression;
        const char* columns;
        const char* error;
    } cases[] = {
        {"基本工资+奖金-扣款合计", "jbgz+jj-kkhj", ""},
        {"奖金", "jj", ""},
        {"-扣款合计", "", ""},  // nothing added: the base is 0
        {"", "", ""},
        {"基本工资+未知", "", "未知工资项定义出错!"},
        {"职员姓名", "", "职员姓名工资项定义出错!"},  // no number
        {"怪项", "", "怪项工资项定义出错!"},        // a column name that is no plain name
    };
    for (const Case& c : cases) {
        // AllocationColumns does not reset the message, so without this a failed case would show
        // through in the next one.
        error.clear();
        EXPECT_EQ(AllocationColumns(ParseAllocationExpression(c.expression), items, error), c.columns)
            << c.expression;
        EXPECT_EQ(error, c.error) << c.expression;
    }
}

// "0101" begins with "01", so matching departments by prefix instead of by equality would spoil
// the sums and row counts below.
const char* const DepartmentCodes[] = {"01", "0101", "02", "03", "04"};

// Fills GZ_Gz with 200 pay rows of one run and adds up the expected figures beside them,
// independently of the code under test. The data goes in first; then the connection is opened, and
// items and types are loaded through it.
class AllocationTest : public wages::testing::WageSetTest {
protected:
    AllocationTest() {
        std::string sql =
            "DELETE FROM GZ_Ftlx\n"
            "INSERT INTO GZ_Ftlx (gsdm, lbdm, lbmc, ftlxdm, ftlx, gzze, tqbl) VALUES ('', '01', '普通', 1, '工资总额', '基本工资+奖金-扣款合计', 0)\n"
            "INSERT INTO GZ_Ftlx (gsdm, lbdm, lbmc, ftlxdm, ftlx, gzze, tqbl) VALUES ('', '01', '普通', 2, '计提职工教育经费（含培训）', '基本工资', 0.015)\n";
        for (int i = 1; i <= 200; ++i) {
            // Department follows i % 5 and employee type i % 2, so the two combine freely into ten
            // groups of 20 rows each.
            int d = i % 5;
            std::string lx = i % 2 ? "01" : "02";
            double jbgz = 1000 + i * 3.33, jj = (i % 9) * 25.5, kkhj = (i % 4) * 10.01;
            sql += "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
                   "ffDate, ffcs, jbgz, jj, kkhj) VALUES ('', '2001', '01', '普通', '" +
                   std::string(DepartmentCodes[d]) + "', '部门" + DepartmentCodes[d] + "', '" + lx +
                   "', '类型" + lx + "', '" + std::to_string(1000 + i) + "', '职员', '20010115', 1, " +
                   base::FloatToStr(jbgz) + ", " + base::FloatToStr(jj) + ", " +
                   base::FloatToStr(kkhj) + ")\n";
            // The sums worked out here, in cents.
            Sums& s = sums_[{DepartmentCodes[d], lx}];
            // Each pay row is turned into whole cents before it is added, so the expected sums
            // carry no floating-point drift. For i = 1 that is 1003.33 + 25.50 - 10.01 = 1018.82,
            // or 101882.
            s.total += std::llround((jbgz + jj - kkhj) * 100);
            s.base += std::llround(jbgz * 100);
            // The inserts are sent in batches of 50 pay rows; the first batch also carries the two
            // allocation types.
            if (i % 50 == 0) {
                Ok(sql);
                sql.clear();
            }
        }
        Ok(sql);
        Connect();
        // Run 1 of 2001 with departments unset and no rights condition, so all 200 rows are in
        // scope.
        scope_ = {" ", "01", "2001", 1, std::nullopt, ""};
        items_ = wages::LoadWageItems(*db_, " ", "01");
        types_ = LoadAllocationTypes(*db_, " ", "01");
    }
    struct Sums {
        long long total = 0;
        long long base = 0;
    };
    // Expected sums in cents, keyed by department code and employee type code.
    std::map<std::pair<std::string, std::string>, Sums> sums_;
    TAllocationScope scope_;
    std::vector<wages::TWageItem> items_;
    std::vector<TAllocationType> types_;
};

// Compares the wage total and the 1.5 % accrual with the fixture's own sums, group by group, then
// narrows the departments.
TEST_F(AllocationTest, TwoTypesOverFiveDepartmentsAndTwoEmployeeTypes) {
    ASSERT_EQ(types_.size(), 2u);
    std::string error;
    std::vector<TAllocationRow> total = AllocationRows(*db_, items_, types_[0], scope_, error);
    std::vector<TAllocationRow> accrual = AllocationRows(*db_, items_, types_[1], scope_, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(total.size(), 10u);
    ASSERT_EQ(accrual.size(), 10u);
    // The expected accrual is worked out in integers to avoid repeating the rounding under test. A
    // base of 100333 cents gives 1504995, plus 500 is 1505495, and dividing by 1000 cuts this to
    // 1505 cents, or 15.05.
    for (std::size_t r = 0; r < total.size(); ++r) {
        const Sums& s = sums_.at({total[r].bmdm, total[r].lxdm});
        EXPECT_NEAR(total[r].amount, s.total / 100.0, 1e-9) << total[r].bmdm << total[r].lxdm;
        EXPECT_NEAR(accrual[r].base, s.base / 100.0, 1e-6);
        // 1.5 % of the base, half away from zero to the cent.
        long long cents = (s.base * 15 + (s.base * 15 >= 0 ? 500 : -500)) / 1000;
        EXPECT_NEAR(accrual[r].amount, cents / 100.0, 1e-9) << accrual[r].bmdm << accrual[r].lxdm;
    }
    EXPECT_EQ(total[0].bmdm, "01");
    EXPECT_EQ(total[0].bmmc, "部门01");

    // Only the chosen departments, or none.
    scope_.departments = std::vector<std::string>{"0101", "03"};
    // Two departments with two employee types each make four rows.
    EXPECT_EQ(AllocationRows(*db_, items_, types_[0], scope_, error).size(), 4u);
    scope_.departments = std::vector<std::string>{};
    EXPECT_TRUE(AllocationRows(*db_, items_, types_[0], scope_, error).empty());
}

// Follows the rows of one type through saving, saving again, a failing save and the deletion of
// the type.
TEST_F(AllocationTest, RowsAreKeptOnceWithTheirAccountsAndGoWithTheirType) {
    std::string error;
    std::vector<TAllocationRow> rows = AllocationRows(*db_, items_, types_[1], scope_, error);
    // The debit account depends on the employee type, so neighbouring rows differ and a mix-up of
    // accounts on reloading would show.
    for (TAllocationRow& r : rows) {
        r.jfkm = r.lxdm == "01" ? "5101" : "5502";
        r.dfkm = "2153";
    }
    // The type's name is longer than the old 24 places of the allocation rows.
    ASSERT_EQ(SaveAllocationRows(*db_, scope_, types_[1].ftlx, rows), "");
    // The second save has to take the update branch; if it inserted again, the count below would
    // be 20 instead of 10.
    ASSERT_EQ(SaveAllocationRows(*db_, scope_, types_[1].ftlx, rows), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gzft WHERE yft = '1' AND RTRIM(ftlx) = '计提职工教育经费（含培训）'"), "10");
    std::vector<TAllocationRow> again = AllocationRows(*db_, items_, types_[1], scope_, error);
    // Rows come ordered by department and then employee type, so the first two are types "01" and
    // "02" of department "01".
    EXPECT_EQ(again[0].jfkm, "5101");
    EXPECT_EQ(again[1].jfkm, "5502");

    // One bad row and nothing of the save is kept.
    rows[0].jfkm = "5101";
    rows[3].amount = 1e20;  // beyond numeric(16,2)
    // This marker stands on a row after the overflowing one, so finding it in the table would mean
    // that the save had gone on past the failure and been kept.
    rows[5].jfkm = "9999";
    EXPECT_NE(SaveAllocationRows(*db_, scope_, types_[1].ftlx, rows), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gzft WHERE jfkm = '9999'"), "0");

    // The type goes with its rows, but for those of vouchers already made.
    const std::string vouchered = Scalar("SELECT COUNT(*) FROM GZ_Gzft WHERE jfkm = '5101'");
    // The five rows of employee type "01" are expected here. With none, the checks after the
    // deletion would have no surviving row to prove anything with.
    ASSERT_NE(vouchered, "0");
    Ok("UPDATE GZ_Gzft SET ybpz = '1' WHERE jfkm = '5101'");
    ASSERT_EQ(DeleteAllocationType(*db_, " ", "01", types_[1]), "");
    // The rows with account 5502 are unmarked and must be gone, leaving exactly the marked ones.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gzft"), vouchered);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Gzft WHERE ybpz <> '1'"), "0");
    // The wage total type remains, which shows that only the type with the given number was
    // deleted.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM GZ_Ftlx"), "1");
}

}  // namespace
}  // namespace paydesk::allocation
