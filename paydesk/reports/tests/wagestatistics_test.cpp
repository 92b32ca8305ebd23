// The wage statistics over a year of pay runs of 30 employees in 5 departments and 3 employee
// types: every row and total against sums worked out here from the rows the test wrote.

#include "paydesk/reports/wagestatistics.h"

#include <gmock/gmock.h>

#include <map>

#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::reports {
namespace {

using base::Currency;

// One inserted wage row, kept in memory so that expected sums come from here and not from a query.
// Dept and Type hold bare codes, without names.
struct TWage {
    std::string Dept, Type, Employee;
    int Run;
    Currency Jbgz, Jj;
};

// The codes nest by prefix: 01 holds 0101 and 0102. Wages are also booked on 01 itself, so a
// parent has rows of its own besides those below it.
const std::vector<TCodeName> Depts = {
    {"01", "总部"}, {"0101", "财务科"}, {"0102", "人事科"}, {"02", "车间"}, {"03", "仓库"}};
// Type 1 holds type 11 in the same way, and employees are booked on both.
const std::vector<TCodeName> TypesOf = {{"1", "在编"}, {"11", "干部"}, {"2", "合同"}};
// The order matters: Sum() puts jbgz at index 0 and jj at index 1, and row values are compared by
// that index.
const std::vector<TGZFields> Items = {{"基本工资", "jbgz", 2}, {"奖金", "jj", 2}};

// Writes each wage row both to the database and to wages_. The tests then compare a report with a
// plain loop over wages_, so the two must stay in step.
class WageStatistics : public wages::testing::WageSetTest {
protected:
    void SetUp() override {
        // The tables are emptied first, because a leftover row would enter the reports but not
        // wages_.
        std::string sql = "delete from GZ_GZ\ndelete from PubBmxx\ndelete from GZ_Zylx\ndelete from GZ_Zyxx\n";
        for (const TCodeName& d : Depts)
            sql += "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '" + d.Code + "', '" + d.Name + "')\n";
        for (const TCodeName& t : TypesOf)
            sql += "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '" + t.Code + "', '" + t.Name + "')\n";
        for (int i = 0; i < 30; ++i) {
            // 5 and 3 share no factor, so 30 employees fill each of the 15 department and type
            // pairs twice. Employee 7 gets department 0102 and type 11.
            const TCodeName& d = Depts[static_cast<std::size_t>(i % 5)];
            const TCodeName& t = TypesOf[static_cast<std::size_t>(i % 3)];
            const std::string zydm = "E" + std::to_string(100 + i);
            // gztf is set for employees 9, 19 and 29, which all fall in department 03. Only the
            // item statistics test expects it to change a result.
            sql += "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gztf) "
                   "values (' ', '01', '普通工资类别', '" + d.Code + "', '" + d.Name + "', '" + t.Code + "', '" +
                   t.Name + "', '" + zydm + "', '职员" + std::to_string(i) + "', 'ZY', '" +
                   (i % 10 == 9 ? "是" : "否") + "')\n";
            for (int run = 1; run <= 12; ++run) {
                if (i == 29 && run == 5) continue;  // not paid in one run
                // The amounts differ by employee and run, so a row put in the wrong group shows up
                // in a sum. Employee 3 in run 2 gets 1030.50 and 27.50.
                const TWage w{d.Code, t.Code, zydm, run, Currency(1000 + i * 10 + run * 0.25),
                              Currency((i * 7 + run * 3) % 50 + 0.5)};
                // The insert below takes its amounts from this same w, so the expected and the
                // stored values cannot drift apart.
                wages_.push_back(w);
                sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, "
                       "ffcs, jbgz, jj) values (' ', '2001', '01', '普通工资类别', '" + d.Code + "', '" + d.Name +
                       "', '" + t.Code + "', '" + t.Name + "', '" + zydm + "', '职员" + std::to_string(i) +
                       "', '20010101', " + std::to_string(run) + ", " + w.Jbgz.ToString() + ", " +
                       w.Jj.ToString() + ")\n";
            }
        }
        // Another year and another company are never counted.
        sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz, jj) "
               "values (' ', '2002', '01', '普通工资类别', '01', '总部', '1', '在编', 'E100', '职员0', '20020101', 1, 5000, 5)\n"
               "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz, jj) "
               "values ('X', '2001', '01', '普通工资类别', '01', '总部', '1', '在编', 'E100', '职员0', '20010101', 1, 5000, 5)";
        Ok(sql);
        Connect();
        // These must fit the rows above: 01 is their lbdm, 2-2 suits department codes of two and
        // then two more digits, and 1-1 suits types 1 and 11.
        scope_.lbdm = "01";
        scope_.bmbmfa = "2-2";
        scope_.lxfj = "1-1";
    }

    // The sums of the rows that `take` takes, within the runs.
    std::pair<long, std::vector<Currency>> Sum(const std::function<bool(const TWage&)>& take,
                                               int first = 1, int last = 12) const {
        // Counts wage rows, not different employees: someone paid in 12 runs adds 12. Over the
        // whole year that gives 30 * 12 - 1 = 359. Both run bounds are included.
        long people = 0;
        std::vector<Currency> sums(2);
        for (const TWage& w : wages_)
            if (w.Run >= first && w.Run <= last && take(w)) {
                ++people;
                sums[0] += w.Jbgz;
                sums[1] += w.Jj;
            }
        return {people, sums};
    }
    // Takes the department itself and those below it: "01" also takes 0101 and 0102, and "0" takes
    // them all. The code is captured by value, as the returned function outlives the argument.
    static std::function<bool(const TWage&)> DeptUnder(const std::string& code) {
        return [code](const TWage& w) { return w.Dept.starts_with(code); };
    }

    std::vector<TWage> wages_;
    TReportScope scope_;
    const TStatRange year_{"2001", 1, 12};
};

// Compares the row count and both sums exactly, with no tolerance. The department and type are
// printed to tell which row failed.
void ExpectRow(const TSummaryRow& row, const std::pair<long, std::vector<Currency>>& sums) {
    EXPECT_EQ(row.People, sums.first) << row.Dept << "|" << row.Type;
    EXPECT_EQ(row.Values, sums.second) << row.Dept << "|" << row.Type;
}

// Runs the list at each department level, then by employee type, then with narrowed scopes. At
// level All the subtotals overlap: 216 + 72 + 72 + 72 + 71 = 503 rows, while the total must stay
// at 359.
TEST_F(WageStatistics, TheDepartmentAndCategoryListSumsByLevelAndCountsNoRowTwice) {
    const auto all = [](const TWage&) { return true; };
    struct Case {
        TDeptLevel level;
        std::vector<std::string> subtotals;
        std::function<bool(const TWage&)> total;
    } cases[] = {
        {TDeptLevel::All, {"01", "0101", "0102", "02", "03"}, all},
        {TDeptLevel::Top, {"01", "02", "03"}, all},
        // The leaves only: the wages booked on 01 itself are in no row and not in the total.
        {TDeptLevel::Leaf, {"0101", "0102", "02", "03"}, [](const TWage& w) { return w.Dept != "01"; }},
    };
    for (const Case& c : cases) {
        // Names the level in the failure messages from inside the loop.
        SCOPED_TRACE(static_cast<int>(c.level));
        const auto rows = DeptCategoryWageList(*db_, scope_, "BM", "", "", Items, year_, c.level);
        std::vector<std::string> subtotals;
        for (const TSummaryRow& row : rows) {
            if (row.Kind == TSummaryRow::Subtotal) {
                const std::string code = SplitCodeName(row.Dept).Code;
                // Besides the final order check, the last code stored here gives the department of
                // detail rows that leave theirs blank, so a subtotal has to come before its
                // details.
                subtotals.push_back(code);
                ExpectRow(row, Sum(DeptUnder(code)));
            } else if (row.Kind == TSummaryRow::Detail) {
                // Level Top gives subtotals only, without detail rows.
                EXPECT_NE(c.level, TDeptLevel::Top);
                const std::string type = SplitCodeName(row.Type).Code;
                // A leaf's detail is under its subtotal; a non-leaf's names itself.
                const std::string dept = row.Dept == " " ? subtotals.back() : SplitCodeName(row.Dept).Code;
                // A detail matches the department exactly and not by prefix, so the row for 01
                // leaves out the wages of 0101 and 0102.
                ExpectRow(row, Sum([&](const TWage& w) { return w.Dept == dept && w.Type == type; }));
            }
        }
        EXPECT_EQ(subtotals, c.subtotals);
        ASSERT_EQ(rows.back().Kind, TSummaryRow::Total);
        EXPECT_EQ(rows.back().Dept, "合计");
        ExpectRow(rows.back(), Sum(c.total));
    }
    // Employee type first: type 1 holds type 11; only leaf types have detail rows.
    const auto byType = DeptCategoryWageList(*db_, scope_, "LX", "", "", Items, year_);
    std::vector<std::string> types;
    for (const TSummaryRow& row : byType) {
        if (row.Kind == TSummaryRow::Subtotal) {
            types.push_back(SplitCodeName(row.Type).Code);
            // The subtotal of type 1 includes type 11: 120 + 120 = 240 rows.
            ExpectRow(row, Sum([&](const TWage& w) { return w.Type.starts_with(types.back()); }));
        } else if (row.Kind == TSummaryRow::Detail) {
            // Wages booked on type 1 itself therefore appear in its subtotal and in the total, but
            // in no detail row.
            EXPECT_NE(types.back(), "1");
            const std::string dept = SplitCodeName(row.Dept).Code;
            ExpectRow(row, Sum([&](const TWage& w) { return w.Dept == dept && w.Type == types.back(); }));
        }
    }
    EXPECT_THAT(types, ::testing::ElementsAre("1", "11", "2"));
    ExpectRow(byType.back(), Sum(all));
    // A department prefix and a run range narrow the rows; a typed code stays a literal.
    const auto narrow = DeptCategoryWageList(*db_, scope_, "BM", "01", "", Items, {"2001", 3, 4});
    // 18 employees under 01 in two runs make 36 rows.
    ExpectRow(narrow.back(), Sum(DeptUnder("01"), 3, 4));
    const auto quoted = DeptCategoryWageList(*db_, scope_, "BM", "0' or '1'='1", "", Items, year_);
    // The text matches no department, and a list without matches still has its total row, with a
    // count of 0.
    ASSERT_EQ(quoted.size(), 1u);
    EXPECT_EQ(quoted.back().People, 0);
    // With no items to sum there is no row at all, not even the total.
    EXPECT_TRUE(DeptCategoryWageList(*db_, scope_, "BM", "", "", {}, year_).empty());
}

TEST_F(WageStatistics, TheTypeAndDepartmentSummariesTakeTheirScopes) {
    const auto types = EmployeeTypeWageSummary(*db_, scope_, "02", "", Items, year_);
    // Three types and the total row.
    ASSERT_EQ(types.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string code = SplitCodeName(types[i].Type).Code;
        // Department 02 has two employees of each type. The row of type 1 takes in type 11 and
        // counts 48, the other two count 24 each, and the total is 72, not 96.
        ExpectRow(types[i], Sum([&](const TWage& w) { return w.Dept == "02" && w.Type.starts_with(code); }));
    }
    EXPECT_EQ(types.back().Type, "合计");
    ExpectRow(types.back(), Sum(DeptUnder("02")));

    // Prefixes within a list are joined by "or", the two lists by "and". The quote in the second
    // code is doubled, which keeps the rest of the text inside the literal.
    EXPECT_EQ(DeptScopeCondition({"01", "0' or 1=1--"}, {"2"}),
              "((bmdm like '01%') or (bmdm like '0'' or 1=1--%')) and ((lxdm like '2%'))");
    // AtLevel with 2 picks the four-digit codes, so wages booked on 01 itself drop out of the
    // total. In the last case the level is Top, so the chosen 0101 is shown under its parent 01.
    struct Case {
        std::vector<std::string> depts, types;
        TDeptLevel level;
        int levelNumber;
        std::vector<std::string> subtotals;
        std::function<bool(const TWage&)> total;
    } cases[] = {
        {{}, {}, TDeptLevel::All, 1, {"01", "0101", "0102", "02", "03"}, [](const TWage&) { return true; }},
        {{"01"}, {}, TDeptLevel::AtLevel, 2, {"0101", "0102"},
         [](const TWage& w) { return w.Dept.size() == 4; }},
        {{"0101", "03"}, {"2"}, TDeptLevel::Top, 1, {"01", "03"},
         [](const TWage& w) { return (w.Dept == "0101" || w.Dept == "03") && w.Type == "2"; }},
    };
    for (const Case& c : cases) {
        const auto rows = DeptWageSummary(*db_, scope_, c.depts, c.types, Items, year_, c.level, c.levelNumber);
        std::vector<std::string> subtotals;
        // Stops before the total row. Writing i + 1 < size() avoids size() - 1, which would wrap
        // round on an empty result.
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            const std::string code = SplitCodeName(rows[i].Dept).Code;
            subtotals.push_back(code);
            // The scope is applied as well as the prefix: in the last case the subtotal 01 holds
            // only the type 2 wages of 0101, 24 rows.
            ExpectRow(rows[i], Sum([&](const TWage& w) { return w.Dept.starts_with(code) && c.total(w); }));
        }
        EXPECT_EQ(subtotals, c.subtotals);
        ExpectRow(rows.back(), Sum(c.total));
    }
}

TEST_F(WageStatistics, ItemStatisticsAverageOverTheEmployeesStillPaid) {
    for (bool showStopped : {false, true}) {
        const auto rows = ItemWageStatistics(*db_, scope_, "0", "", Items, year_, showStopped);
        ASSERT_EQ(rows.size(), 2u);
        // The totals are the same in both passes, as the wages of stopped employees stay in them.
        // Only the number of people, and so the average, changes.
        const auto sums = Sum(DeptUnder("0"));
        // Employees 9, 19 and 29 are stopped: 27 of 30 are counted unless stopped ones are shown.
        const long people = showStopped ? 30 : 27;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(rows[i].No, static_cast<int>(i) + 1);
            EXPECT_EQ(rows[i].Item, Items[i].Name);
            EXPECT_EQ(rows[i].Total, sums.second[i]);
            EXPECT_EQ(rows[i].People, people);
            // The average is the year's total per employee, not per pay run.
            EXPECT_DOUBLE_EQ(rows[i].Average, sums.second[i].ToDouble() / static_cast<double>(people));
        }
    }
    const auto none = ItemWageStatistics(*db_, scope_, "09", "", Items, year_, false);
    // No employee matches 09, yet the item rows are still there, with an average of 0 instead of a
    // division by zero.
    EXPECT_EQ(none[0].People, 0);
    EXPECT_EQ(none[0].Average, 0);
}

TEST_F(WageStatistics, TheCompositionSplitsEachItemOverTheChosenDepartments) {
    // Department 09 exists nowhere in the data, which gives the empty column checked below.
    const std::vector<TCodeName> chosen = {{"0101", "财务科"}, {"02", "车间"}, {"09", "无人"}};
    const auto rows = CompositionAnalysis(*db_, scope_, Items, chosen, {"2001", 2, 7});
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        Currency total;
        double shares = 0;
        for (std::size_t d = 0; d < chosen.size(); ++d) {
            // Amounts follow the order of the chosen departments, so index d serves both lists.
            const auto expected = Sum([&](const TWage& w) { return w.Dept == chosen[d].Code; }, 2, 7).second[i];
            EXPECT_EQ(rows[i].Amounts[d], expected);
            total += expected;
            shares += rows[i].Shares[d];
        }
        // The total covers the chosen departments only, so wages of 01, 0102 and 03 are not in it.
        EXPECT_EQ(rows[i].Total, total);
        EXPECT_EQ(rows[i].Shares[2], 0);
        // Shares are percentages of that total held as doubles, so their sum is compared with a
        // small tolerance.
        EXPECT_NEAR(shares, 100, 1e-9);
    }
}

TEST_F(WageStatistics, CrossTablesByRunSumEveryColumn) {
    const TStatRange runs{"2001", 3, 6};
    // Checks a cross table cell by cell. `take` turns a row into the filter for its wages, and
    // `item` picks the jbgz or jj sum. A failed ASSERT leaves only this lambda, and the test goes
    // on after the call.
    auto expectCross = [&](const std::vector<TCrossRow>& rows, std::size_t dataRows, bool totalRow,
                           const std::function<std::function<bool(const TWage&)>(const TCrossRow&)>& take,
                           std::size_t item) {
        ASSERT_EQ(rows.size(), dataRows + (totalRow ? 1 : 0));
        std::vector<Currency> columns(4);
        for (std::size_t r = 0; r < dataRows; ++r) {
            Currency total;
            for (int run = 3; run <= 6; ++run) {
                const Currency cell = Sum(take(rows[r]), run, run).second[item];
                // The cells start at the range's first run, so run 5 is at index 2.
                EXPECT_EQ(rows[r].Runs[static_cast<std::size_t>(run - 3)], cell) << rows[r].Code << rows[r].Name;
                columns[static_cast<std::size_t>(run - 3)] += cell;
                total += cell;
            }
            EXPECT_EQ(rows[r].Total, total);
            // Divides by the four runs of the range, not by the runs paid. Employee 29 has 3873.25
            // from three runs and an average of 968.3125.
            EXPECT_EQ(rows[r].Average, Currency(total.ToDouble() / 4));
        }
        if (totalRow) {
            EXPECT_EQ(rows.back().Code, "合计");
            EXPECT_EQ(rows.back().Runs, columns);
        }
    };
    // 02 stands ahead of 0101 here, so the order check below can tell a sorted result from one
    // left as given.
    const std::vector<TCodeName> leaves = {{"02", "车间"}, {"0101", "财务科"}, {"0102", "人事科"}};
    const auto byDept = ItemDeptStatistics(*db_, scope_, "jbgz", leaves, runs);
    // Sorted by code and name in a real category.
    EXPECT_EQ(byDept[0].Code, "0101");
    expectCross(byDept, 3, true, [](const TCrossRow& r) { return [c = r.Code](const TWage& w) { return w.Dept == c; }; }, 0);

    const auto itemsOfDept = DeptItemStatistics(*db_, scope_, "01", Items, runs);
    for (std::size_t i = 0; i < 2; ++i)
        expectCross({itemsOfDept[i]}, 1, false, [](const TCrossRow&) { return DeptUnder("01"); }, i);
    // The item rows come in the order of Items, with the total row after them.
    EXPECT_TRUE(itemsOfDept.back().IsTotal);

    const auto byType = ItemCategoryStatistics(*db_, scope_, "jj", TypesOf, runs);
    // A type's row takes that exact code, so type 1 leaves out type 11. The item table for type
    // "1" further down goes by prefix and includes it.
    expectCross(byType, 3, true, [](const TCrossRow& r) { return [c = r.Code](const TWage& w) { return w.Type == c; }; }, 1);

    const auto itemsOfType = CategoryItemStatistics(*db_, scope_, "1", Items, runs);
    ASSERT_EQ(itemsOfType.size(), 2u);  // no total row
    expectCross({itemsOfType[1]}, 1, false,
                [](const TCrossRow&) { return [](const TWage& w) { return w.Type.starts_with("1"); }; }, 1);

    // Employees of a department: employee 29 (in 03) has no row in run 5.
    const auto byEmployee = EmployeeItemStatistics(*db_, scope_, "jbgz", "BM", "03", runs);
    // Employees 4, 9, 14, 19, 24 and 29 make the six rows; the stopped ones among them are listed
    // too.
    expectCross(byEmployee, 6, true,
                [](const TCrossRow& r) { return [c = r.Code](const TWage& w) { return w.Employee == c; }; }, 0);
    EXPECT_EQ(byEmployee[5].Code, "E129");
    // The run without pay reads as zero, and the employee keeps the row.
    EXPECT_EQ(byEmployee[5].Runs[2], Currency());
    EXPECT_EQ(byEmployee.back().Name, "   ");
    // Ten employees of type 2 and the total row.
    EXPECT_EQ(EmployeeItemStatistics(*db_, scope_, "jbgz", "LB", "2", runs).size(), 11u);
    // A column name that is not one is never sent.
    EXPECT_TRUE(EmployeeItemStatistics(*db_, scope_, "jbgz) from x--", "BM", "", runs).empty());
}

}  // namespace
}  // namespace paydesk::reports
