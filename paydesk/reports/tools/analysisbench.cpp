// Times, over the payroll server module on a fresh account set, the three change reports, the
// budget-subject summary and the wage pivot's select over a year of 12 pay runs of 10,000
// employees (the goal: under 3 s each): each run a tenth of the employees get a rise, some
// move department (and budget subject with it), one in fifty leaves and is replaced by a
// newcomer. Each report's total is checked against the sum the bench wrote.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>

#include "paydesk/reports/budgetsubjects.h"
#include "paydesk/reports/changereports.h"
#include "paydesk/reports/wagepivot.h"
#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::reports {
namespace {

// Numbers from 10,000 up belong to the newcomers, so the loops below run to EmployeeCount +
// EmployeeCount / 50, which is 10,200.
constexpr int EmployeeCount = 10000;
constexpr int Runs = 12;

// The steady clock is not moved by changes to the system time, so a measured span cannot jump.
double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Employee i's pay in a run (0: not paid) and department.
double Wage(int i, int run) {
    if (i % 50 == 0 && run > 6) return 0;             // left after run 6
    if (i >= EmployeeCount) return run > 6 ? 900 : 0;  // the newcomers of run 7
    // The rise goes to employees whose last digit equals that of the run, and holds for that run
    // only. Employee 13 gets 1013 + 76.5 = 1089.5 in run 3 and 1013 again in run 4. All amounts
    // are whole or half units, which doubles hold exactly.
    return 1000 + i % 700 + (i % 10 == run % 10 ? 25.5 * run : 0);
}
std::string Department(int i, int run) {
    // From run 10 on, every seventh employee is one department further, with 05 wrapping round to
    // 01. Employee 7 goes from 03 to 04.
    return "0" + std::to_string((i + (i % 7 == 0 && run > 9 ? 1 : 0)) % 5 + 1);
}

class AnalysisBench : public wages::testing::WageSetTest {
protected:
    // Wage() and Department() are the single source both of the rows written here and of the sums
    // the test expects, so a change to either function moves both together.
    void Prepare() {
        std::string sql = "delete from GZ_GZ\ndelete from PubBmxx\ndelete from GL_Fzxzl where lbdm = '4'\n";
        for (int d = 1; d <= 5; ++d)
            sql += "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0" + std::to_string(d) + "', '部')\n"
                   "insert into GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, f1, f2) values ('4', '0" + std::to_string(d) +
                   "01', ' ', '科目', '', '')\n";
        Ok(sql);
        sql.clear();
        int rows = 0;
        for (int run = 1; run <= Runs; ++run)
            for (int i = 0; i < EmployeeCount + EmployeeCount / 50; ++i) {
                const double jbgz = Wage(i, run);
                // Someone not paid in a run gets no row, rather than a row of zero, so the reports
                // see them as absent.
                if (jbgz == 0) continue;
                // yfhj is jbgz plus 100, which the staff change check relies on. yskmdm is the
                // department code followed by 01, matching the five subjects inserted above.
                sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, "
                       "jbgz, yfhj, sfhj, yskmdm) values (' ', '2001', '01', '普通工资类别', '" + Department(i, run) +
                       "', '1', '类', 'E" + std::to_string(100000 + i) + "', '职员', '20010101', " +
                       std::to_string(run) + ", " + std::to_string(jbgz) + ", " + std::to_string(jbgz + 100) +
                       ", " + std::to_string(jbgz + 50) + ", '" + Department(i, run) + "01')\n";
                // Rows are sent 500 at a time to keep each batch small; the rest goes out after
                // the loops.
                if (++rows % 500 == 0) {
                    Ok(sql);
                    sql.clear();
                }
            }
        if (!sql.empty()) Ok(sql);
    }
};

TEST_F(AnalysisBench, AYearOfTenThousandEmployees) {
    auto start = std::chrono::steady_clock::now();
    Prepare();
    std::cout << "writing the wage rows: " << Seconds(start) << " s\n";
    Connect();
    TReportScope s;
    s.lbdm = "01";
    const std::string modes = DataRightsModes(*db_, 1);
    // Run 10 against run 9 in department 02, where some arrive from 01 and others leave for 03.
    double before = 0, now = 0, changedNow = 0;
    std::size_t shown = 0;
    int changed = 0;
    for (int i = 0; i < EmployeeCount + EmployeeCount / 50; ++i) {
        // Being in 02 needs both the department and some pay in that run. Employee 35 comes from
        // 01 in run 10, and employee 21 leaves for 03.
        const bool was = Department(i, 9) == "02" && Wage(i, 9) > 0, is = Department(i, 10) == "02" && Wage(i, 10) > 0;
        const double b = was ? Wage(i, 9) : 0, n = is ? Wage(i, 10) : 0;
        before += b;
        now += n;
        shown += was || is ? 1 : 0;
        // Those who stay in 02 have numbers ending in 1 or 6 and get no rise in run 9 or 10, so
        // the changes counted here are the moves.
        if ((was || is) && (was != is || b != n)) {
            ++changed;
            // Adds the 100 by which yfhj exceeds jbgz. An employee who has left 02 has no amount
            // in the current run.
            changedNow += is ? n + 100 : 0;
        }
    }
    // Only run 10 is named; the report itself sets it against run 9, as the checks on `before`
    // show.
    const TChangeConditions c{"2001", "10", "02", "jbgz"};
    struct Report {
        const char* name;
        TChangeReport report;
    } reports[] = {{"wage change analysis", TChangeReport::WageChange},
                   {"wage summary change", TChangeReport::SummaryChange},
                   {"staff change analysis", TChangeReport::StaffChange}};
    for (const Report& report : reports) {
        start = std::chrono::steady_clock::now();
        // Only building and running the call is timed. The checks come after the clock is read.
        const data::DataPacket rows = db_->Select(ChangeReportCall(report.report, s, 1, modes, c));
        const double took = Seconds(start);
        std::cout << report.name << ": " << took << " s, " << rows.Rows.size() << " rows (goal 3 s)\n";
        EXPECT_LT(took, 3.0) << report.name;
        ASSERT_FALSE(rows.Rows.empty()) << report.name;
        const std::size_t last = rows.Rows.size() - 1;
        switch (report.report) {
            case TChangeReport::WageChange:
                // Every employee of 02 in either run, then the total row.
                EXPECT_EQ(rows.Rows.size(), shown + 1);
                EXPECT_DOUBLE_EQ(wages::PacketValue(rows, last, "sygz").AsFloat(), before);
                EXPECT_DOUBLE_EQ(wages::PacketValue(rows, last, "bygz").AsFloat(), now);
                break;
            case TChangeReport::SummaryChange:
                // This report has a row per wage item, so the basic wage is found by its name,
                // trimmed of padding.
                for (std::size_t r = 0; r < rows.Rows.size(); ++r)
                    if (std::string(base::Trim(wages::PacketText(rows, r, "name"))) == "基本工资") {
                        EXPECT_DOUBLE_EQ(wages::PacketValue(rows, r, "SYJS").AsFloat(), before);
                        EXPECT_DOUBLE_EQ(wages::PacketValue(rows, r, "BYJS").AsFloat(), now);
                    }
                break;
            case TChangeReport::StaffChange:
                // The total row is not an employee.
                EXPECT_EQ(static_cast<int>(rows.Rows.size()) - 1, changed);
                EXPECT_DOUBLE_EQ(wages::PacketValue(rows, last, "byyfhj").AsFloat(), changedNow);
                break;
        }
    }

    // The year's runs 1 to 12 per budget subject and department, and the pivot of run 10 by
    // department.
    double year = 0, department = 0;
    int paid = 0;
    for (int run = 1; run <= Runs; ++run)
        for (int i = 0; i < EmployeeCount + EmployeeCount / 50; ++i) {
            year += Wage(i, run);
            // Run 10 in department 02 is summed and counted apart, for the pivot's sum and
            // average.
            if (run == 10 && Department(i, run) == "02" && Wage(i, run) > 0) {
                department += Wage(i, run);
                ++paid;
            }
        }
    // All five subjects and departments are listed, so the result must add up to the pay of the
    // whole year.
    TBudgetSummaryConditions budget{"2001", 1, Runs, *CodeListParameter({"0101", "0201", "0301", "0401", "0501"}),
                                    *CodeListParameter({"01", "02", "03", "04", "05"}), false, true};
    start = std::chrono::steady_clock::now();
    data::DataPacket rows = db_->Select(BudgetSummaryCall(s, 1, modes, budget, "2-2", 4, 2));
    double took = Seconds(start);
    std::cout << "budget-subject summary: " << took << " s, " << rows.Rows.size() << " rows (goal 3 s)\n";
    EXPECT_LT(took, 3.0);
    double summed = 0;
    // Every row is added, so this holds only while the summary returns no total row of its own.
    for (std::size_t r = 0; r < rows.Rows.size(); ++r) summed += wages::PacketValue(rows, r, "jbgz").AsFloat();
    EXPECT_NEAR(summed, year, 0.005);

    const std::vector<TPivotItem> grouping = {{"bmdm", "部门代码"}};
    const std::vector<TPivotStatistic> statistics = {{{"jbgz", "基本工资"}, false}, {{"jbgz", "基本工资"}, true}};
    start = std::chrono::steady_clock::now();
    rows = db_->Select(*PivotStatement(s, "2001", 10, grouping, statistics));
    common::TDecisionCube cube;
    // Filling the cube counts towards the pivot's time, along with the select.
    FillPivotCube(cube, rows, grouping, statistics);
    took = Seconds(start);
    std::cout << "wage pivot: " << took << " s, " << rows.Rows.size() << " groups (goal 3 s)\n";
    EXPECT_LT(took, 3.0);
    double value = 0;
    // Index 0 is the sum over department 02.
    ASSERT_TRUE(cube.Value({"02"}, {}, 0, value));
    EXPECT_NEAR(value, department, 0.005);
    ASSERT_TRUE(cube.Value({"02"}, {}, 2, value));  // the average
    EXPECT_NEAR(value, department / paid, 0.005);
}

}  // namespace
}  // namespace paydesk::reports
