// Times, over the payroll server module on a fresh account set, every wage statistics report
// over a year of 12 pay runs of 10,000 employees in 50 departments and 3 employee types (the
// goal: under 3 s each), and checks each grand total against the sum the bench wrote.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <string>

#include "paydesk/reports/wagestatistics.h"
#include "wagefixture.h"

namespace paydesk::reports {
namespace {

using base::Currency;

// Prepare() sends its rows in batches of 500 with no remainder step, so this must stay a multiple
// of 500.
constexpr int EmployeeCount = 10000;
constexpr int Runs = 12;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keeps the sum of jbgz while writing the rows, so the one figure in total_ can check every
// report.
class StatisticsBench : public wages::testing::WageSetTest {
protected:
    void Prepare() {
        std::string sql = "delete from GZ_GZ\ndelete from PubBmxx\ndelete from GZ_Zylx\n";
        for (int d = 1; d <= 5; ++d) {
            sql += "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0" + std::to_string(d) + "', '部" +
                   std::to_string(d) + "')\n";
            // Nine departments under each of the five make 45 leaves, and 50 departments in all.
            for (int s = 10; s < 19; ++s)
                sql += "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '0" + std::to_string(d) +
                       std::to_string(s) + "', '科" + std::to_string(s) + "')\n";
        }
        for (const char* t : {"1", "2", "3"})
            sql += std::string("insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '") + t + "', '类" + t + "')\n";
        Ok(sql);
        sql.clear();
        for (int i = 0; i < EmployeeCount; ++i) {
            // 5 and 9 share no factor, so employees reach all 45 leaves. Employee 13 goes to 0414.
            // No wages are booked on a top department, so reports over the leaves and over all
            // departments give the same total.
            const int d = i % 5 + 1, s = 10 + i % 9;
            const std::string bmdm = "0" + std::to_string(d) + std::to_string(s);
            // Quarter units are exact in a double, so total_ gathers no rounding error and can be
            // compared for equality.
            const double jbgz = 1000 + i % 900 + 0.25;
            // Counts all 12 runs at once, because the later runs are copies of run 1.
            total_ += jbgz * Runs;
            sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz, jj) "
                   "values (' ', '2001', '01', '普通工资类别', '" + bmdm + "', '科', '" + std::to_string(i % 3 + 1) +
                   "', '类', 'E" + std::to_string(100000 + i) + "', '职员', '20010101', 1, " + std::to_string(jbgz) +
                   ", " + std::to_string(i % 300) + ")\n";
            if (i % 500 == 499) {
                Ok(sql);
                sql.clear();
            }
        }
        // Copying inside the database saves sending 110,000 rows. The select takes run 1 only, so
        // each pass adds 10,000 rows and never copies an earlier copy.
        for (int run = 2; run <= Runs; ++run)
            Ok("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz, jj) "
               "select gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, " + std::to_string(run) +
               ", jbgz, jj from GZ_GZ where ffcs=1");
    }
    double total_ = 0;
};

// Calls the reports one after another on the same rows, with scopes wide enough that each must
// come to the same grand total.
TEST_F(StatisticsBench, AYearOfTenThousandEmployees) {
    auto start = std::chrono::steady_clock::now();
    Prepare();
    std::cout << "writing 120,000 wage rows: " << Seconds(start) << " s\n";
    Connect();
    TReportScope s;
    s.lbdm = "01";
    s.bmbmfa = "2-2";
    const std::vector<TGZFields> items = {{"基本工资", "jbgz", 2}, {"奖金", "jj", 2}};
    const TStatRange year{"2001", 1, Runs};
    const std::vector<TCodeName> types = {{"1", "类1"}, {"2", "类2"}, {"3", "类3"}};
    // Read before the timing starts. The composition and the item by department reports take a
    // list of departments, and all the leaves together cover every wage row.
    const std::vector<TCodeName> leaves = LeafCodes(*db_, s, "BM");
    const Currency expected(total_);
    // Each entry reduces its report to the total of jbgz. Reports that end in a total row give it
    // through back(); those with a row per item give it in row 0, as jbgz is the first item.
    struct Report {
        const char* name;
        std::function<Currency()> run;
    } reports[] = {
        {"department and category list",
         [&] { return DeptCategoryWageList(*db_, s, "BM", "", "", items, year).back().Values[0]; }},
        {"category and department list",
         [&] { return DeptCategoryWageList(*db_, s, "LX", "", "", items, year).back().Values[0]; }},
        {"employee-type summary", [&] { return EmployeeTypeWageSummary(*db_, s, "", "", items, year).back().Values[0]; }},
        {"department summary",
         [&] { return DeptWageSummary(*db_, s, {}, {}, items, year, TDeptLevel::All).back().Values[0]; }},
        {"item statistics", [&] { return ItemWageStatistics(*db_, s, "", "", items, year, false)[0].Total; }},
        {"composition analysis", [&] { return CompositionAnalysis(*db_, s, items, leaves, year)[0].Total; }},
        {"item by department", [&] { return ItemDeptStatistics(*db_, s, "jbgz", leaves, year).back().Total; }},
        {"department's items", [&] { return DeptItemStatistics(*db_, s, "", items, year)[0].Total; }},
        {"item by category", [&] { return ItemCategoryStatistics(*db_, s, "jbgz", types, year).back().Total; }},
        {"category's items", [&] { return CategoryItemStatistics(*db_, s, "", items, year)[0].Total; }},
        {"item by employee", [&] { return EmployeeItemStatistics(*db_, s, "jbgz", "BM", "", year).back().Total; }},
    };
    for (const Report& report : reports) {
        start = std::chrono::steady_clock::now();
        const Currency total = report.run();
        const double took = Seconds(start);
        std::cout << report.name << ": " << took << " s (goal 3 s)\n";
        // A wrong total or a slow report is recorded without stopping the loop, so the others are
        // still measured.
        EXPECT_EQ(total, expected) << report.name;
        EXPECT_LT(took, 3.0) << report.name;
    }
}

}  // namespace
}  // namespace paydesk::reports
