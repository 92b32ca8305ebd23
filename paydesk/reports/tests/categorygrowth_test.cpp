// The summary-category statistics and the department wage growth over two years of pay runs
// of 12 employees in three departments and two categories: every row and total against sums
// worked out here from the rows the test wrote.

#include <gmock/gmock.h>

#include <cmath>
#include <map>

#include "paydesk/reports/wagestatistics.h"
#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::reports {
namespace {

using base::Currency;

// One wage row as SetUp writes it, kept in memory so the tests can work out expected sums without
// asking the database.
struct TWage {
    std::string Year, Category, Dept;
    int Run;
    Currency Sfhj, Jj;
};

// Indexed by employee number modulo 3, so each department gets four of the twelve employees. 0101
// begins with 01, so a request for 01 that works by code prefix must take both.
const char* const DeptOf[] = {"01", "0101", "02"};

// Holds the written rows beside the scope the reports are asked with. A TEST_F gets a fresh
// fixture, so a test may change scope_ or delete rows without touching the next one.
class CategoryAndGrowth : public wages::testing::WageSetTest {
protected:
    // Builds one script and the matching wages_ together, then runs the script before connecting.
    // Of 12 employees × 2 years × 6 runs = 144 rows, four are skipped, which leaves 140.
    void SetUp() override {
        // The old wage rows go first, or the table would hold amounts that wages_ does not know.
        // Only categories 02 and 03 are added here; the tests also rely on a category 01 that the
        // base set already has.
        std::string sql =
            "delete from GZ_GZ\n"
            "insert into GZ_Gzlb (gsdm, lbdm, lbmc, state, jlrq, jlr) values (' ', '02', '临时工资', '0', '20010101', 'sa')\n"
            "insert into GZ_Gzlb (gsdm, lbdm, lbmc, state, jlrq, jlr) values (' ', '03', '离休工资', '0', '20010101', 'sa')\n";
        for (int i = 0; i < 12; ++i)
            for (const char* year : {"2000", "2001"})
                for (int run = 1; run <= 6; ++run) {
                    const std::string dept = DeptOf[i % 3];
                    // Department 02 is not paid in run 3 of 2001.
                    if (dept == "02" && run == 3 && std::string(year) == "2001") continue;
                    // Employees 0 to 7 fall in category 01 and 8 to 11 in 02. The amount depends
                    // on employee, run and year, so a row taken from the wrong one changes the
                    // sum: employee 5 in run 2 of 2001 gets 1000 + 50 + 2 + 50.25 = 1102.25 and a
                    // jj of 5 % 4 + 2 = 3.
                    const TWage w{year, i < 8 ? "01" : "02", dept, run,
                                  Currency(1000 + i * 10 + run + (std::string(year) == "2001" ? 50.25 : 0)),
                                  Currency(i % 4 + run)};
                    // The same w feeds both the list and the insert below, which keeps them in
                    // step; a skipped run has already left the loop and is in neither.
                    wages_.push_back(w);
                    sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, "
                           "sfhj, jj) values (' ', '" + w.Year + "', '" + w.Category + "', '类别', '" + w.Dept +
                           "', '部门', '1', '在编', 'E" + std::to_string(100 + i) + "', '职员', '" + w.Year + "0101', " +
                           std::to_string(run) + ", " + w.Sfhj.ToString() + ", " + w.Jj.ToString() + ")\n";
                }
        // Another company's rows are never counted.
        sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, sfhj, jj) "
               "values ('X', '2001', '01', '类别', '01', '部门', '1', '在编', 'E100', '职员', '20010101', 1, 9999, 9)";
        Ok(sql);
        Connect();
        scope_.lbdm = "01";
        scope_.bmbmfa = "2-2";
    }

    // Counts and adds up the written rows that take accepts. An employee has one row per run, so
    // the count is a number of people within a single run, but over several runs it counts a
    // person once for each. No match gives 0 and a zero sum.
    std::pair<long, Currency> Sum(const std::function<bool(const TWage&)>& take) const {
        long people = 0;
        Currency sum;
        for (const TWage& w : wages_)
            if (take(w)) {
                ++people;
                sum += w.Sfhj;
            }
        return {people, sum};
    }

    // The rows of the set's own company; the row of company X is left out on purpose, so a report
    // that picked it up would differ from the sums made here.
    std::vector<TWage> wages_;
    TReportScope scope_;
};

// The order matters: Values holds one amount per item in this order, so index 0 is sfhj and index
// 1 is jj.
const std::vector<TGZFields> Items = {{"实发合计", "sfhj", 2}, {"奖金", "jj", 2}};

// Compares each category row with sums over wages_, then adds those sums up for the total row. The
// failing outcomes come last because one of them deletes the categories.
TEST_F(CategoryAndGrowth, EveryCategoryOfTheCompanyHasItsRowAndTheTotalCountsEachOnce) {
    for (const std::string category : {"01", ""}) {
        SCOPED_TRACE(category);
        // Whatever the session's category, every category of the company is listed.
        scope_.lbdm = category;
        // Runs 2 to 5 are inclusive at both ends. Runs 1 and 6 have rows as well, so a bound that
        // is off by one shows in the sums.
        const TCategoryStatistics result = SummaryCategoryStatistics(*db_, scope_, Items, {"2001", 2, 5});
        ASSERT_EQ(result.Outcome, TCategoryStatistics::Filled);
        // Three categories and the total. The assertion stops the test here, since the checks
        // below index up to row 3.
        ASSERT_EQ(result.Rows.size(), 4u);
        // Row c is checked against code c, so this also fixes the order of the rows: ascending by
        // category code, total last.
        const char* const codes[] = {"01", "02", "03"};
        std::vector<Currency> total(2);
        for (std::size_t c = 0; c < 3; ++c) {
            Currency sfhj, jj;
            // Departments are not looked at: a category's sum runs across all three of them.
            for (const TWage& w : wages_)
                if (w.Year == "2001" && w.Category == codes[c] && w.Run >= 2 && w.Run <= 5) {
                    sfhj += w.Sfhj;
                    jj += w.Jj;
                }
            EXPECT_EQ(result.Rows[c].Values, (std::vector<Currency>{sfhj, jj})) << codes[c];
            EXPECT_FALSE(result.Rows[c].IsTotal);
            // The total is built from the expected sums and not from the rows returned, so a wrong
            // row cannot hide in an equally wrong total.
            total[0] += sfhj;
            total[1] += jj;
        }
        // The category without wage rows shows zeros.
        EXPECT_EQ(result.Rows[2].Category, "离休工资");
        EXPECT_EQ(result.Rows[2].Values, std::vector<Currency>(2));
        EXPECT_EQ(result.Rows[3].Category, "合计");
        EXPECT_TRUE(result.Rows[3].IsTotal);
        EXPECT_EQ(result.Rows[3].Values, total);
    }
    // The categories still exist, but 1999 has no wage rows, and that is reported as NoData and
    // not as a table of zeros.
    EXPECT_EQ(SummaryCategoryStatistics(*db_, scope_, Items, {"1999", 1, 6}).Outcome, TCategoryStatistics::NoData);
    // An item whose column is no plain name never reaches the statement.
    EXPECT_TRUE(SummaryCategoryStatistics(*db_, scope_, {{"怪项", "sfhj);drop table GZ_GZ--", 2}}, {"2001", 1, 6})
                    .Rows.empty());
    // Asked again after the refused item, the report still finds its table and gives a total with
    // one value for each of the two items.
    EXPECT_EQ(SummaryCategoryStatistics(*db_, scope_, Items, {"2001", 1, 6}).Rows[3].Values.size(), 2u);
    // Must stay at the end of the test, as the expectations above need the categories. The wage
    // rows remain, so NoCategories is told apart from NoData.
    Ok("delete from GZ_Gzlb where gsdm=' '");
    EXPECT_EQ(SummaryCategoryStatistics(*db_, scope_, Items, {"2001", 1, 6}).Outcome,
              TCategoryStatistics::NoCategories);
}

// Adds items to categories 02 and 03 while the scope stands at 01, so finding them shows that the
// list is drawn from the company's categories and not just from the session's.
TEST_F(CategoryAndGrowth, TheCompanyItemsNameEachItemOnceByItemNumber) {
    // Items 45 and 46 share a name but differ in column and decimals, 47 has a column that is no
    // plain name, and 48 is of type C where the others are N.
    Ok("insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx, sdsx, gs) "
       "values (' ', '02', '临时', 45, '临时补贴', 'lsbt', 'N', 12, 0, '1', '0', '0', ' ')\n"
       "insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx, sdsx, gs) "
       "values (' ', '03', '离休', 46, '临时补贴', 'lsbt2', 'N', 12, 2, '1', '0', '0', ' ')\n"
       "insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx, sdsx, gs) "
       "values (' ', '03', '离休', 47, '怪项', 'x;drop', 'N', 12, 2, '1', '0', '0', ' ')\n"
       "insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, FieldDec, gd, jcx, sdsx, gs) "
       "values (' ', '03', '离休', 48, '备注', 'bz', 'C', 12, 0, '1', '0', '0', ' ')");
    const std::vector<TGZFields> items = CompanyNumericItems(*db_, scope_);
    int extra = 0;
    for (const TGZFields& item : items) {
        // The count includes the item itself, so 1 means that no other entry has its name.
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [&](const TGZFields& i) { return i.Name == item.Name; }), 1)
            << item.Name;
        EXPECT_NE(item.Name, "怪项");
        EXPECT_NE(item.Name, "备注");
        if (item.Name == "临时补贴") {
            // Without this count the two checks below would pass unrun if the item were missing
            // from the list.
            ++extra;
            // The lower item number wins: 45 with lsbt and no decimals, not 46 with lsbt2 and two.
            EXPECT_EQ(item.FieldName, "lsbt");
            EXPECT_EQ(item.FieldDec, 0);
        }
    }
    EXPECT_EQ(extra, 1);
    // The items that were there before are still listed, so the checks in the loop did not run
    // over an empty list.
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const TGZFields& i) { return i.FieldName == "sfhj"; }));
}

// A plain calculation without database rows. A zero base cannot be divided by, so it has fixed
// answers: 0 when both sides are zero, 100 when something came from nothing.
TEST_F(CategoryAndGrowth, GrowthIsZeroFromNothingToNothingAndAHundredFromOrToNothing) {
    const struct {
        // The other cases follow (now - before) / before × 100: 10000 to 15000 gives 50, and 1000
        // to 900 gives -10.
        double before, now, growth;
    } cases[] = {{0, 0, 0}, {0, 5, 100}, {10000, 0, -100}, {10000, 15000, 50}, {1000, 900, -10}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(GrowthPercent(c.before, c.now), c.growth) << c.before << "→" << c.now;
}

// Works out people, total, average and growth for each run from wages_ and compares them with the
// row, adding up as it goes for the total row.
TEST_F(CategoryAndGrowth, EachRunOfTheDepartmentIsSetAgainstTheSameRunOfTheYearBefore) {
    const std::vector<TGZFields> net = {{"实发合计", "sfhj", 2}};
    for (const std::string dept : {"", "01", "02"}) {
        SCOPED_TRACE(dept);
        // Runs 2 to 7: run 7 has no rows in either year.
        const auto rows = DepartmentWageGrowth(*db_, scope_, dept, net, {"2001", 2, 7});
        // Six runs and the total: run 7 keeps its row although nobody was paid in it.
        ASSERT_EQ(rows.size(), 7u);
        long lastPeople = 0, thisPeople = 0;
        Currency lastTotal, thisTotal;
        for (int run = 2; run <= 7; ++run) {
            // The request starts at run 2, so run 2 is row 0, run 3 is row 1 and run 7 is row 5.
            const TGrowthRow& row = rows[static_cast<std::size_t>(run - 2)];
            // Takes one year's rows of this run in category 01, with the department matched by
            // prefix. In a normal run department 01 has six people, 0, 3 and 6 of its own and 1, 4
            // and 7 of 0101, while 02 has two, employees 2 and 5.
            const auto in = [&](const char* year) {
                return Sum([&](const TWage& w) {
                    return w.Year == year && w.Category == "01" && w.Run == run && w.Dept.starts_with(dept);
                });
            };
            const auto [lp, lt] = in("2000");
            const auto [tp, tt] = in("2001");
            EXPECT_EQ(row.Run, "第" + std::to_string(run) + "次");
            EXPECT_EQ(row.LastPeople, lp);
            EXPECT_EQ(row.ThisPeople, tp);
            EXPECT_EQ(row.LastTotal, lt);
            EXPECT_EQ(row.ThisTotal, tt);
            // A run with nobody paid has an average of 0, which also avoids dividing by zero.
            // Averages are doubles, hence the tolerance in the checks below, while totals are
            // compared exactly.
            const double la = lp ? lt.ToDouble() / static_cast<double>(lp) : 0;
            const double ta = tp ? tt.ToDouble() / static_cast<double>(tp) : 0;
            EXPECT_NEAR(row.LastAverage, la, 1e-9);
            EXPECT_NEAR(row.ThisAverage, ta, 1e-9);
            EXPECT_NEAR(row.TotalGrowth, GrowthPercent(lt.ToDouble(), tt.ToDouble()), 1e-9);
            lastPeople += lp;
            thisPeople += tp;
            lastTotal += lt;
            thisTotal += tt;
        }
        // Department 02's run 3 was not paid this year; run 7 in neither year.
        if (dept == "02") {
            // Row 1 is run 3: employees 2 and 5 were paid in 2000 and nobody in 2001, so both the
            // total and the average fall by 100 percent.
            EXPECT_EQ(rows[1].ThisPeople, 0);
            EXPECT_DOUBLE_EQ(rows[1].TotalGrowth, -100);
            EXPECT_DOUBLE_EQ(rows[1].AverageGrowth, -100);
        }
        EXPECT_EQ(rows[5].LastPeople + rows[5].ThisPeople, 0);
        EXPECT_DOUBLE_EQ(rows[5].TotalGrowth, 0);
        const TGrowthRow& total = rows.back();
        EXPECT_TRUE(total.IsTotal);
        EXPECT_EQ(total.Run, "合计");
        // The total adds up the people of the runs, so a person counts once per run paid. Across
        // all departments that is 8 × 5 = 40 for 2000, and 38 for 2001, where run 3 lacks two.
        EXPECT_EQ(total.LastPeople, lastPeople);
        EXPECT_EQ(total.ThisPeople, thisPeople);
        EXPECT_EQ(total.LastTotal, lastTotal);
        EXPECT_EQ(total.ThisTotal, thisTotal);
        // The total's averages are those of the total, not sums of the runs' averages.
        EXPECT_NEAR(total.ThisAverage, thisTotal.ToDouble() / static_cast<double>(thisPeople), 1e-9);
        // The growth in the total row is likewise taken from its own two averages, not put
        // together from the growth of the runs.
        EXPECT_NEAR(total.AverageGrowth, GrowthPercent(total.LastAverage, total.ThisAverage), 1e-9);
    }
}

TEST_F(CategoryAndGrowth, TheWageTotalSumsTheItemsAndWholeNumberItemsAverageAsDecimals) {
    // The summary category takes both categories; jj holds whole numbers.
    scope_.lbdm = "";
    // Department 0101 has employees 1, 4, 7 and 10. The last is in category 02, so a count of four
    // needs both categories.
    const auto rows = DepartmentWageGrowth(*db_, scope_, "0101", {{"奖金", "jj", 0}}, {"2001", 1, 1});
    ASSERT_EQ(rows.size(), 2u);
    Currency jj;
    long people = 0;
    for (const TWage& w : wages_)
        if (w.Year == "2001" && w.Run == 1 && w.Dept == "0101") {
            jj += w.Jj;
            ++people;
        }
    // The bonuses in run 1 are 2, 1, 4 and 3, which make 10.
    EXPECT_EQ(rows[0].ThisTotal, jj);
    EXPECT_EQ(people, 4);
    EXPECT_NEAR(rows[0].ThisAverage, jj.ToDouble() / 4.0, 1e-9);
    // 10 / 4 is 2.5; a division in whole numbers would give 2 and fail here.
    EXPECT_NE(std::fmod(rows[0].ThisAverage, 1.0), 0.0);
    // With two items the row's total is their sum: 4425 of sfhj and 10 of jj make 4435.
    const auto both = DepartmentWageGrowth(*db_, scope_, "0101", Items, {"2001", 1, 1});
    EXPECT_EQ(both[0].ThisTotal, Sum([](const TWage& w) { return w.Year == "2001" && w.Run == 1 && w.Dept == "0101"; }).second + jj);
    // Without items there are no rows at all, not even a total.
    EXPECT_TRUE(DepartmentWageGrowth(*db_, scope_, "0101", {}, {"2001", 1, 1}).empty());
    // The same holds for a department without wage rows in the whole request, unlike a single
    // unpaid run among paid ones, which keeps its zero row.
    EXPECT_TRUE(DepartmentWageGrowth(*db_, scope_, "09", Items, {"2001", 1, 1}).empty());
    // A typed department code stays a quoted literal.
    EXPECT_TRUE(DepartmentWageGrowth(*db_, scope_, "0' or '1'='1", Items, {"2001", 1, 1}).empty());
}

}  // namespace
}  // namespace paydesk::reports

namespace paydesk::reports {
namespace {

// A group of a parent company 01 with its branch 0101, a company 02 and a company 03 without
// wage rows.
class GroupItemSummaryTest : public wages::testing::WageSetTest {
protected:
    // Writes nine employees, three to a company, with twelve runs each, and sorts every amount
    // into the expected sums while writing it. The companies are replaced as a whole, so the group
    // consists of just these four.
    void SetUp() override {
        std::string sql =
            "delete from GZ_GZ\ndelete from PUBGSZL\n"
            "insert into PUBGSZL (gsdm, gsmc, syzt) values ('01', '总公司', '0')\n"
            "insert into PUBGSZL (gsdm, gsmc, syzt) values ('0101', '分公司', '0')\n"
            "insert into PUBGSZL (gsdm, gsmc, syzt) values ('02', '二公司', '0')\n"
            "insert into PUBGSZL (gsdm, gsmc, syzt) values ('03', '三公司', '0')\n";
        const char* const companies[] = {"01", "0101", "02"};
        for (int i = 0; i < 9; ++i)
            for (int run = 1; run <= 12; ++run) {
                const std::string gsdm = companies[i % 3];
                // The amount varies by employee and run: employee 4 in run 3 gets 2000 + 400 + 1.5
                // = 2401.5.
                const Currency sfhj(2000 + i * 100 + run * 0.5);
                (run >= 3 && run <= 9 ? inRange_ : outside_)[gsdm] += sfhj;
                sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, "
                       "sfhj) values ('" + gsdm + "', '2001', '01', '类别', '01', '部门', '1', '在编', 'E" +
                       std::to_string(100 + i) + "', '职员', '20010101', " + std::to_string(run) + ", " +
                       sfhj.ToString() + ")\n";
            }
        Ok(sql);
        Connect();
        scope_.lbdm = "01";
        scope_.jtzt = true;
    }
    // Sums by company code. The split at runs 3 to 9 has to match the range the test asks for;
    // change one and the other must follow.
    std::map<std::string, Currency> inRange_, outside_;
    TReportScope scope_;
};

// The row of company 01 includes its branch, which also has a row of its own, so the total cannot
// be the sum of the rows shown.
TEST_F(GroupItemSummaryTest, ACompanyHoldsItsBranchesAndTheTotalCountsEachCompanyOnce) {
    const std::vector<TGZFields> net = {{"实发合计", "sfhj", 2}};
    struct Case {
        std::string gsdm;
        std::vector<std::pair<std::string, Currency>> rows;
    } cases[] = {
        {" ",
         {{"总公司", inRange_["01"] + inRange_["0101"]}, {"分公司", inRange_["0101"]}, {"二公司", inRange_["02"]}}},
        {"01", {{"总公司", inRange_["01"] + inRange_["0101"]}, {"分公司", inRange_["0101"]}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gsdm);
        // A blank code asks for the whole group, while 01 narrows it to that company and its
        // branch.
        scope_.gsdm = c.gsdm;
        const auto rows = GroupItemSummary(*db_, scope_, net, {"2001", 3, 9});
        ASSERT_EQ(rows.size(), c.rows.size() + 1);
        Currency total;
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(rows[r].Company, c.rows[r].first);
            EXPECT_EQ(rows[r].Values, std::vector<Currency>{c.rows[r].second}) << c.rows[r].first;
        }
        // Adds each company's own sum once: 48363 + 50463 + 52563 = 151389 for the group. Adding
        // up the rows would give 201852, with the branch's 50463 in it twice.
        for (const auto& [code, sum] : inRange_)
            if (c.gsdm == " " || code.starts_with(base::Trimmed(c.gsdm))) total += sum;
        // The company without wage rows is left out; the total counts the branch once.
        EXPECT_EQ(rows.back().Company, "合计");
        EXPECT_EQ(rows.back().Values, std::vector<Currency>{total});
    }
    EXPECT_TRUE(GroupItemSummary(*db_, scope_, net, {"1999", 1, 12}).empty());
    // Here an item is told apart by its column, not by its name as in the company's item list.
    const std::vector<TGZFields> items = GroupItems(*db_, scope_);
    for (const TGZFields& item : items)
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [&](const TGZFields& i) { return i.FieldName == item.FieldName; }), 1);
}

}  // namespace
}  // namespace paydesk::reports
