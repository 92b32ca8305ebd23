// The pay-out sheet's statement run against a real payroll set: the detail rows in order and
// the total row last, the department and type scope with sub-departments, the run span, rows
// that are alike kept, an order over the columns the category has, and typed codes as literals.

#include "paydesk/reports/payoutsheet.h"

#include <gmock/gmock.h>

#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::reports {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class PayoutSheet : public wages::testing::WageSetTest {
protected:
    void SetUp() override {
        Ok("delete from GZ_GZ");
        struct Row {
            const char *bmdm, *lxdm, *zydm, *zyxm;
            int run;
            double jbgz;
        } rows[] = {{"0102", "1", "Z03", "王五", 2, 300},  {"01", "1", "Z01", "张三", 1, 100},
                    {"01", "1", "Z01", "张三", 2, 110},    {"0101", "2", "Z02", "李四", 2, 200},
                    {"02", "1", "Z04", "赵六", 2, 400},    {"03", "2", "Z05", "孙七", 2, 500},
                    {"03", "2", "Z06", "孙七", 2, 500},    {"01", "1", "Z07", "周八", 3, 700}};
        for (const Row& r : rows)
            Ok(std::string("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz) "
                           "values (' ', '2001', '01', '类别', '") + r.bmdm + "', '部门', '" + r.lxdm + "', '类型', '" +
               r.zydm + "', '" + r.zyxm + "', '20010315', " + std::to_string(r.run) + ", " + std::to_string(r.jbgz) + ")");
        Connect();
        q_.lbdm = "01";
        q_.year = "2001";
        q_.columnList = "bmdm,zydm,zyxm,ffcs,jbgz";
        q_.sumSelectList = "'合计',' ' zydm,' ' zyxm,max(ffcs),sum(jbgz)";
    }
    // "bmdm zydm run jbgz" of every row, the total row's first column as it comes.
    std::vector<std::string> Sheet() {
        data::DataPacket rows = db_->Select(PayoutSheetStatement(q_));
        std::vector<std::string> out;
        for (const auto& r : rows.Rows)
            out.push_back(std::string(base::Trim(r.Values[0].AsString())) + " " +
                          std::string(base::Trim(r.Values[1].AsString())) + " " + r.Values[3].AsString() + " " +
                          (r.Values[4].IsNull() ? std::string("-") : std::to_string(static_cast<long long>(r.Values[4].AsFloat()))));
        return out;
    }
    TPayoutQuery q_;
};

TEST_F(PayoutSheet, DetailRowsInOrderThenTheTotalRow) {
    q_.startRun = q_.endRun = "2";
    EXPECT_THAT(Sheet(), ElementsAre("01 Z01 2 110", "0101 Z02 2 200", "0102 Z03 2 300", "02 Z04 2 400",
                                     "03 Z05 2 500", "03 Z06 2 500", "合计  2 2010"));
    q_.startRun = "1";
    q_.endRun = "3";
    EXPECT_THAT(Sheet(), ElementsAre("01 Z01 1 100", "01 Z01 2 110", "01 Z07 3 700", "0101 Z02 2 200",
                                     "0102 Z03 2 300", "02 Z04 2 400", "03 Z05 2 500", "03 Z06 2 500",
                                     "合计  3 2810"));
    // A span without rows: the total row alone.
    q_.year = "1999";
    EXPECT_EQ(Sheet().size(), 1u);
}

TEST_F(PayoutSheet, TheScopeTakesTheBoxAndTheTickedCodesWithTheirSubCodes) {
    q_.startRun = q_.endRun = "2";
    struct Case {
        std::vector<std::string> departments, types;
        std::vector<std::string> employees;
    } cases[] = {
        {{"01"}, {}, {"Z01", "Z02", "Z03"}},
        {{"0101", "03", "0101"}, {}, {"Z02", "Z05", "Z06"}},
        {{"01", "03"}, {"2"}, {"Z02", "Z05", "Z06"}},
        {{}, {"1"}, {"Z01", "Z03", "Z04"}},
        {{"0'1"}, {}, {}},
    };
    for (const Case& c : cases) {
        q_.departments = c.departments;
        q_.types = c.types;
        SCOPED_TRACE(PayoutWhere(q_));
        std::vector<std::string> employees;
        for (const std::string& row : Sheet())
            if (row.rfind("合计", 0) != 0) employees.push_back(row.substr(row.find(' ') + 1, 3));
        EXPECT_THAT(employees, ElementsAreArray(c.employees));
    }
    EXPECT_EQ(PayoutScopeCondition({"01", " 01 "}, {"1"}), "((bmdm like '01%')) and ((lxdm like '1%'))");
    EXPECT_EQ(PayoutScopeCondition({}, {}), "");
}

// A category without the department, employee or run columns still sorts, and rows alike in
// every listed column stay two rows.
TEST_F(PayoutSheet, RowsAlikeStayAndTheOrderNamesListedColumnsOnly) {
    q_.startRun = q_.endRun = "2";
    q_.columnList = "zyxm,jbgz";
    q_.sumSelectList = "'合计',sum(jbgz)";
    EXPECT_THAT(PayoutSheetStatement(q_), ::testing::EndsWith("order by a"));
    data::DataPacket rows = db_->Select(PayoutSheetStatement(q_));
    ASSERT_EQ(rows.Rows.size(), 7u);
    int sunQi = 0;
    for (const auto& r : rows.Rows) sunQi += std::string(base::Trim(r.Values[0].AsString())) == "孙七";
    EXPECT_EQ(sunQi, 2);
    EXPECT_EQ(rows.Rows.back().Values[0].AsString(), "合计");
    // Typed runs reach the statement as numbers only.
    q_.startRun = "2 or 1=1";
    q_.endRun = "3";
    EXPECT_THAT(PayoutWhere(q_), ::testing::HasSubstr("ffcs>=2 and ffcs<=3"));
}

}  // namespace
}  // namespace paydesk::reports
