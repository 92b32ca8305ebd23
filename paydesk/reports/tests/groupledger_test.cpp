// The group pay-out summary and the employee wage ledger over a group set of two companies
// (the first with a branch) and a year of twelve pay runs: every row and total against sums
// worked out here from the rows the test wrote.

#include <gmock/gmock.h>

#include <map>

#include "paydesk/reports/employeeledger.h"
#include "paydesk/reports/grouppayout.h"
#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::reports {
namespace {

using base::Currency;

// One wage row as written, the source of the expected sums in the tests.
struct TPaid {
    std::string Company, Category, Employee;
    int Run;
    Currency Sfhj, Jbgz;
};

// The companies that have employees and wage rows. 03 is missing on purpose, so that a company
// without wages can be seen to drop out of the summary.
const char* const Companies[] = {"01", "0101", "02"};

// Serves both the group summary, which reads across companies, and the ledger, which follows one
// employee of company 01. paid_ mirrors the wage rows of 2001.
class GroupAndLedger : public wages::testing::WageSetTest {
protected:
    // Replaces companies, employees and wages, and gives company 01 its own copy of the wage items
    // by way of a temporary table. The script is collected in full and run before the connection
    // is made.
    void SetUp() override {
        std::string sql =
            "delete from GZ_GZ\ndelete from PUBGSZL\ndelete from GZ_Zyxx\n"
            "insert into PUBGSZL (gsdm, gsmc, syzt) values ('01', '一公司', '0')\n"
            "insert into PUBGSZL (gsdm, gsmc, syzt) values ('0101', '一分公司', '0')\n"
            "insert into PUBGSZL (gsdm, gsmc, syzt) values ('02', '二公司', '0')\n"
            "insert into PUBGSZL (gsdm, gsmc, syzt) values ('03', '三公司', '0')\n"
            // The company 01 has the items of the set's own company.
            "select * into #items from GZ_Ysgzx where gsdm = ' '\nupdate #items set gsdm = '01'\n"
            "insert into GZ_Ysgzx select * from #items\n";
        for (const char* gsdm : Companies)
            for (int i = 1; i <= 3; ++i) {
                // The company code leads the employee code, so 01E1 and 0101E1 are different
                // people.
                const std::string zydm = std::string(gsdm) + "E" + std::to_string(i);
                // Employees 1 and 3 are put in department 02 (车间) and employee 2 in 01 (总部); the
                // picker's department filter depends on this split.
                sql += "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gztf) values ('" +
                       std::string(gsdm) + "', '01', '普通工资类别', '0" + std::to_string(i % 2 + 1) + "', '" +
                       (i % 2 ? "车间" : "总部") + "', '1', '在编', '" + zydm + "', '职员" + zydm + "', 'ZY', '否')\n";
                // Employee 1 misses runs 4 and 9, employee 2 runs 3 and 8, and employee 3 runs 2,
                // 7 and 12.
                for (int run = 1; run <= 12; ++run) {
                    // Each employee misses some runs; nobody of the branch is paid in run 12.
                    if ((i + run) % 5 == 0 || (std::string(gsdm) == "0101" && run == 12)) continue;
                    // Employee 2 in run 4 gets 1000 + 20 + 1 = 1021 of sfhj and 804 of jbgz.
                    Add(sql, {gsdm, "01", zydm, run, Currency(1000 + i * 10 + run * 0.25), Currency(800 + run)});
                }
                // A second category, counted in the summary category only.
                Add(sql, {gsdm, "02", zydm, 1, Currency(55.5), Currency(5)});
            }
        // Another year is never counted.
        sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, sfhj, jbgz) "
               "values ('01', '2000', '01', '类别', '01', '部门', '1', '在编', '01E1', '职员', '20000101', 1, 777, 7)\n";
        Ok(sql);
        Connect();
        scope_.lbdm = "01";
        scope_.jtzt = true;
    }

    // Appends the row to the expected list and its insert to the script in one go, so they cannot
    // drift apart. Nothing reaches the database until SetUp runs the script. The row of 2000 does
    // not go through here and so stays out of the expected sums.
    void Add(std::string& sql, const TPaid& p) {
        paid_.push_back(p);
        sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, sfhj, jbgz) "
               "values ('" + p.Company + "', '2001', '" + p.Category + "', '类别', '01', '部门', '1', '在编', '" +
               p.Employee + "', '职员', '20010101', " + std::to_string(p.Run) + ", " + p.Sfhj.ToString() + ", " +
               p.Jbgz.ToString() + ")\n";
    }

    // The sum of sfhj of a run (0: every run) over the rows `take` takes.
    Currency Sum(const std::function<bool(const TPaid&)>& take, int run = 0) const {
        Currency sum;
        for (const TPaid& p : paid_)
            if ((run == 0 || p.Run == run) && take(p)) sum += p.Sfhj;
        return sum;
    }

    // Rows of both categories are in here, so each expected sum has to select the category itself.
    std::vector<TPaid> paid_;
    TReportScope scope_;
};

const TGZFields Net{"实发合计", "sfhj", 2};

// Checks twelve run columns and a total for each company. A company's row takes in its branch,
// while the total row counts every written row once.
TEST_F(GroupAndLedger, EachCompanyHoldsItsBranchInEveryRunAndTheTotalCountsEachCompanyOnce) {
    struct Case {
        std::string gsdm, lbdm;
        // The codes say whose rows are added up under the name, so 一公司 lists the branch's code as
        // well. The order is that of the rows in the report.
        std::vector<std::pair<std::string, std::vector<std::string>>> rows;  // name, its codes
    } cases[] = {
        {" ", "01", {{"一公司", {"01", "0101"}}, {"一分公司", {"0101"}}, {"二公司", {"02"}}}},
        {"01", "01", {{"一公司", {"01", "0101"}}, {"一分公司", {"0101"}}}},
        // The summary category sums every category.
        {" ", "", {{"一公司", {"01", "0101"}}, {"一分公司", {"0101"}}, {"二公司", {"02"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gsdm + "/" + c.lbdm);
        scope_.gsdm = c.gsdm;
        scope_.lbdm = c.lbdm;
        const TGroupPayoutSummary summary = GroupPayoutSummary(*db_, scope_, Net, "2001");
        ASSERT_EQ(summary.Outcome, TGroupPayoutSummary::Filled);
        ASSERT_EQ(summary.Runs, 12);
        // The company without wage rows is left out.
        ASSERT_EQ(summary.Rows.size(), c.rows.size() + 1);
        // When the case names no category the rows of 55.5 count too, and run 1 is higher by that
        // much for each employee.
        const auto inCategory = [&](const TPaid& p) { return c.lbdm.empty() || p.Category == c.lbdm; };
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            const auto& [name, codes] = c.rows[r];
            const auto take = [&](const TPaid& p) {
                return inCategory(p) && std::find(codes.begin(), codes.end(), p.Company) != codes.end();
            };
            EXPECT_EQ(summary.Rows[r].Company, name);
            // Runs are numbered from 1 and their columns from 0.
            for (int run = 1; run <= 12; ++run) EXPECT_EQ(summary.Rows[r].Runs[run - 1], Sum(take, run)) << name << run;
            EXPECT_EQ(summary.Rows[r].Total, Sum(take)) << name;
        }
        const TPayoutRunRow& total = summary.Rows.back();
        EXPECT_TRUE(total.IsTotal);
        EXPECT_EQ(total.Company, "合计");
        // Works from the company of each wage row, not from the rows shown, where the branch's
        // money appears twice.
        const auto inScope = [&](const TPaid& p) {
            return inCategory(p) && (c.gsdm == " " || p.Company.starts_with(base::Trimmed(c.gsdm)));
        };
        for (int run = 1; run <= 12; ++run) EXPECT_EQ(total.Runs[run - 1], Sum(inScope, run)) << run;
        EXPECT_EQ(total.Total, Sum(inScope));
    }
    // The branch paid nobody in run 12: its column is 0, the company's holds its own rows.
    EXPECT_EQ(GroupPayoutSummary(*db_, scope_, Net, "2001").Rows[1].Runs[11], Currency());
}

// Tells the two refusals apart: NoItem for a column that cannot be used, NoData when the request
// is sound but finds no rows.
TEST_F(GroupAndLedger, TheGroupSummaryRefusesAColumnThatIsNoPlainNameAndFindsNothingInAnEmptyYear) {
    EXPECT_EQ(GroupPayoutSummary(*db_, scope_, {"x", "sfhj) from GZ_GZ--", 2}, "2001").Outcome,
              TGroupPayoutSummary::NoItem);
    EXPECT_EQ(GroupPayoutSummary(*db_, scope_, Net, "1999").Outcome, TGroupPayoutSummary::NoData);
    // Rights that leave out every employee leave no row.
    scope_.employeeRights = "zydm in ('nobody')";
    EXPECT_EQ(GroupPayoutSummary(*db_, scope_, Net, "2001").Outcome, TGroupPayoutSummary::NoData);
}

// Company 01's employee 1 has ten paid runs, which makes the zero columns and the divisor of the
// average visible.
TEST_F(GroupAndLedger, TheLedgerShowsEveryRunOfTheYearWithZeroForARunNotPaidAndAveragesOverAllRuns) {
    scope_.gsdm = "01";
    const std::vector<TGZFields> items = {Net, {"基本工资", "jbgz", 2}};
    const TEmployeeLedger ledger = EmployeeLedger(*db_, scope_, "01E1", "2001", items);
    ASSERT_EQ(ledger.Outcome, TEmployeeLedger::Filled);
    ASSERT_EQ(ledger.Runs, 12);
    ASSERT_EQ(ledger.Rows.size(), 2u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TLedgerRow& row = ledger.Rows[i];
        EXPECT_EQ(row.Item, items[i].Name);
        Currency total;
        for (int run = 1; run <= 12; ++run) {
            // Stays zero for a run without a row, which is what the ledger must show there. The
            // employee's category 02 row in run 1 is kept out by the category check.
            Currency v;
            for (const TPaid& p : paid_)
                if (p.Company == "01" && p.Category == "01" && p.Employee == "01E1" && p.Run == run)
                    v += i == 0 ? p.Sfhj : p.Jbgz;
            EXPECT_EQ(row.Runs[run - 1], v) << run;
            total += v;
        }
        // Employee 1 is not paid in runs 4 and 9.
        EXPECT_EQ(row.Runs[3], Currency());
        EXPECT_EQ(row.Total, total);
        // Divided by the twelve runs of the year, not by the ten paid: the sfhj total of 10116.25
        // gives about 843.02, where ten would give 1011.63.
        EXPECT_DOUBLE_EQ(row.Average, total.ToDouble() / 12);
    }
}

// The rights condition shuts out employee 2, and the ledger, the search and the list must all
// respect it, or one of them would give away what the others hide.
TEST_F(GroupAndLedger, TheLedgerAndItsPickerKeepToTheOperatorsRights) {
    scope_.gsdm = "01";
    scope_.employeeRights = "zydm not in ('01E2')";
    // The employee has wages in 2001, so it is the rights alone that lead to NoEmployee.
    EXPECT_EQ(EmployeeLedger(*db_, scope_, "01E2", "2001", {Net}).Outcome, TEmployeeLedger::NoEmployee);
    // The flag chooses what the text is matched with: true for the code, false for the name.
    EXPECT_FALSE(FindLedgerEmployee(*db_, scope_, true, "01E2"));
    EXPECT_FALSE(FindLedgerEmployee(*db_, scope_, false, "职员01E2"));
    // A blank after the typed name does not prevent the match. The assertion guards the lookup
    // below, which reads through the result.
    ASSERT_TRUE(FindLedgerEmployee(*db_, scope_, false, "职员01E3 "));
    EXPECT_EQ(FindLedgerEmployee(*db_, scope_, false, "职员01E3")->Code, "01E3");
    EXPECT_EQ(FindLedgerEmployee(*db_, scope_, true, "01E1")->Dept, "车间");
    std::vector<std::string> codes;
    // The list holds company 01's own people in code order. The branch's employees are not in it,
    // although their company code begins with 01.
    for (const TLedgerEmployee& e : LedgerEmployees(*db_, scope_, "")) codes.push_back(e.Code);
    EXPECT_THAT(codes, ::testing::ElementsAre("01E1", "01E3"));
    codes.clear();
    for (const TLedgerEmployee& e : LedgerEmployees(*db_, scope_, "车间")) codes.push_back(e.Code);
    EXPECT_THAT(codes, ::testing::ElementsAre("01E1", "01E3"));
    EXPECT_TRUE(LedgerEmployees(*db_, scope_, "无此部门").empty());
    // A year without wage rows of the employee.
    EXPECT_EQ(EmployeeLedger(*db_, scope_, "01E1", "1999", {Net}).Outcome, TEmployeeLedger::NoData);
    // Employee and year are good here, so the outcome comes from the empty item list alone.
    EXPECT_EQ(EmployeeLedger(*db_, scope_, "01E1", "2001", {}).Outcome, TEmployeeLedger::NoItems);
}

// A saved choice is used to pick from the list and never to add to it, so text that matches no
// item has no effect.
TEST_F(GroupAndLedger, TheSavedItemChoiceNamesOnlyItemsOfTheListInTheListsOrder) {
    scope_.gsdm = "01";
    const std::vector<TGZFields> all = LedgerItems(*db_, scope_, {});
    // The full list comes from the items SetUp copied to company 01; if it were empty, the
    // comparison below would prove nothing.
    ASSERT_FALSE(all.empty());
    // The choice as the settings file gives it back, its outer quotes gone.
    EXPECT_THAT(ParseLedgerChoice("sfhj','jbgz"), ::testing::ElementsAre("sfhj", "jbgz"));
    // Saving writes the quotes round each column, and reading starts from the same text without
    // the outermost pair.
    EXPECT_EQ(SavedLedgerChoice({Net, {"基本工资", "jbgz", 2}}), "'sfhj','jbgz'");
    const std::vector<TGZFields> chosen = LedgerItems(*db_, scope_, ParseLedgerChoice("sfhj','jbgz','x') or 1=1--"));
    std::vector<std::string> fields;
    for (const TGZFields& item : chosen) fields.push_back(item.FieldName);
    // Built by walking the full list, so the expected order is the list's own and not that of the
    // saved choice.
    std::vector<std::string> expected;
    for (const TGZFields& item : all)
        if (item.FieldName == "sfhj" || item.FieldName == "jbgz") expected.push_back(item.FieldName);
    EXPECT_EQ(fields, expected);
    // Makes sure both columns were found, since two empty lists would be equal too.
    EXPECT_EQ(expected.size(), 2u);
    // A choice without a single known item gives an empty list, not the full one.
    EXPECT_TRUE(LedgerItems(*db_, scope_, {"nothing"}).empty());
}

}  // namespace
}  // namespace paydesk::reports
