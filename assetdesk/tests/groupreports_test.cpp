/*
 * Checks the group reports of three companies against sums taken from the scenario's card states.
 * SetUp builds the group and runs its months; after that Books adds up one company's cards for a
 * month, GroupBooks those of all companies, and ExpectAmounts compares a report line with such a
 * sum. Most reports put a heading line before its detail lines, so the tests walk the rows and
 * remember the last heading. A few tests take the expected values from the tables by SQL instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "assetdesk/reports/rows/carddetaillist.h"
#include "assetdesk/reports/rows/groupstatistics.h"
#include "assetdesk/reports/rows/groupsummary.h"
#include "assetdesk/reports/rows/groupyearly.h"
#include "assetdesk/tests/groupscenario.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace assetdesk::testing {
namespace {

// Periods are texts of year and month with a fixed width, so they can be compared as text.
const char* const Months[] = {"200305", "200306", "200307"};

// The sums of the chosen cards' states: original value, accumulated and month's depreciation.
struct TSum {
    int n = 0;
    double yz = 0, ljzj = 0, yzj = 0;
    // Takes a single card as well as a finished sum, so companies can be added up to a group in
    // the same way as cards to a company.
    void Add(const TSum& o) {
        n += o.n;
        yz += o.yz;
        ljzj += o.ljzj;
        yzj += o.yzj;
    }
};
using TPick = std::function<bool(const ThreeMonthScenario::TState&)>;

// For cells with plain numbers; an empty cell counts as 0.
double Cell(const TReportRows& rows, std::size_t r, const char* column) {
    return base::StrToFloatDef(rows.At(r, column), 0);
}
// For cells formatted with thousands separators: "918,000.00" becomes 918000 once the commas are
// gone.
double NumberCell(const TReportRows& rows, std::size_t r, const char* column) {
    std::string text = rows.At(r, column);
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return base::StrToFloatDef(text, 0);
}
std::string Trimmed(const std::string& text) {
    return std::string(base::Trim(text));
}
// One line's amounts against the books: original value, month's and accumulated depreciation,
// net value (a cell left empty reads 0).
void ExpectAmounts(const TReportRows& rows, std::size_t r, const TSum& s,
                   const char* const (&columns)[4]) {
    // The first two columns name the failing line, because a report has many lines with the same
    // columns.
    SCOPED_TRACE("row " + std::to_string(r) + " " + rows.At(r, rows.columns[0]) + "|" +
                 rows.At(r, rows.columns[1]));
    // Amounts have two decimals, so half a cent absorbs the rounding of doubles but not a wrong
    // cent.
    EXPECT_NEAR(Cell(rows, r, columns[0]), s.yz, 0.005);
    EXPECT_NEAR(Cell(rows, r, columns[1]), s.yzj, 0.005);
    EXPECT_NEAR(Cell(rows, r, columns[2]), s.ljzj, 0.005);
    EXPECT_NEAR(Cell(rows, r, columns[3]), s.yz - s.ljzj, 0.005);
}
// The order is fixed, as ExpectAmounts reads by position: original value, the month's
// depreciation, accumulated depreciation, net value. The two lists exist because the reports name
// these columns differently.
constexpr const char* const SummaryAmounts[4] = {"ColTzjyz", "ColBqzj", "ColLjzj", "Coljz"};
constexpr const char* const StatisticsAmounts[4] = {"Colyz", "Colbqzj", "Colljzj", "Coljz"};

class GroupReports : public GroupScenario {
protected:
    void SetUp() override {
        GroupScenario::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // months would be run on a half-built group.
        if (HasFatalFailure()) return;
        GroupMonths();
    }
    // The books' sums of a company's chosen cards at the end of the month.
    TSum Books(const std::string& company, const std::string& ym, const TPick& pick) {
        TSum s;
        // Cards not marked as shown in that month are left out before pick is asked.
        for (const auto& [gddm, c] : CompanyStates(company, ym))
            if (c.shown && pick(c)) s.Add({1, c.yz, c.ljzj, c.yzj});
        return s;
    }
    // Every shown card of the company.
    TSum Books(const std::string& company, const std::string& ym) {
        return Books(company, ym, [](auto&) { return true; });
    }
    TSum GroupBooks(const std::string& ym, const TPick& pick) {
        TSum s;
        for (const TCompany& c : Companies()) s.Add(Books(c.code, ym, pick));
        return s;
    }
    std::map<std::string, std::string> Names() { return CompanyNames(LoadGroupCompanies(*db_)); }
};

TEST_F(GroupReports, TheMonthsCloseInEveryCompany) {
    // All three companies stand at 1 July, so none was left behind when the months were closed.
    // The row with the blank code belongs to no company and is skipped.
    EXPECT_EQ(Rows("select gsdm, rq from FA_rq where gsdm<>' ' order by gsdm"),
              (std::vector<std::string>{"01|20030701", "02|20030701", "0201|20030701"}));
    // July's depreciation has been calculated too, checked on the last company.
    EXPECT_GT(Number("select count(*) from FA_Zjfp where gsdm='0201' and zj07>0"), 0);
}

// One line per company with its books, the total the companies listed.
TEST_F(GroupReports, SummaryByCompanyFollowsEachCompanysBooks) {
    for (const char* ym : Months) {
        SCOPED_TRACE(ym);
        TReportRows rows = LoadGroupSummaryRows(*procedures_, *db_, "", ym);
        // Three company lines and the total.
        ASSERT_EQ(rows.Count(), 4u);
        TSum group;
        for (std::size_t r = 0; r < 3; ++r) {
            const TCompany c = Companies()[r];
            EXPECT_EQ(rows.At(r, "Colgsmc"), std::string(c.code) + c.name);
            const TSum s = Books(c.code, ym);
            ExpectAmounts(rows, r, s, SummaryAmounts);
            group.Add(s);
        }
        EXPECT_EQ(rows.At(3, "Colgsmc"), "总计");
        ExpectAmounts(rows, 3, group, SummaryAmounts);
        TReportRows one = LoadGroupSummaryRows(*procedures_, *db_, "02", ym);
        // Here 02 means that company alone, one line and the total; the usage state list below
        // takes 0201 in under the same code.
        ASSERT_EQ(one.Count(), 2u);
        EXPECT_EQ(one.At(0, "Colgsmc"), "02分公司");
        ExpectAmounts(one, 1, Books("02", ym), SummaryAmounts);
    }
    // A company without cards in the month has no line; the total stands alone at 0.
    TReportRows none = LoadGroupSummaryRows(*procedures_, *db_, "", "200012");
    ASSERT_EQ(none.Count(), 1u);
    // Compared as text because Cell reads "0" and an empty cell alike, and the two columns differ
    // in just that.
    EXPECT_EQ(none.At(0, "ColTzjyz"), "0");
    EXPECT_EQ(none.At(0, "ColLjzj"), "");
}

// Per company its line and its usage states; under a chosen code its companies alone, and the
// total theirs, not the whole group's.
TEST_F(GroupReports, UsageStateListSumsTheCompaniesListed) {
    const char* const ym = "200306";
    TReportRows rows = LoadGroupUsageStateListRows(*procedures_, *db_, "02", ym, false);
    TSum listed;
    std::string company;
    std::vector<std::string> companies;
    // The last row is the total and is checked apart. Writing r + 1 < Count() also holds for an
    // empty result, where Count() - 1 would wrap around.
    for (std::size_t r = 0; r + 1 < rows.Count(); ++r) {
        const std::string line = rows.At(r, "Colgsmc");
        // A row with a company name opens that company; the rows after it have the name empty and
        // are its states.
        if (!line.empty()) {
            // The code is the run of digits at the start: "0201分厂" gives "0201".
            company = line.substr(0, line.find_first_not_of("0123456789"));
            companies.push_back(company);
            const TSum s = Books(company, ym);
            ExpectAmounts(rows, r, s, SummaryAmounts);
            listed.Add(s);
            continue;
        }
        // A state label such as "  1001在用" is trimmed and cut to its four-digit code, here 1001.
        const std::string code = Trimmed(rows.At(r, "ColSyzk")).substr(0, 4);
        ExpectAmounts(rows, r, Books(company, ym, [&](auto& c) { return c.zkdm == code; }),
                      SummaryAmounts);
    }
    // The code 02 selects 02 and 0201 but not 01, so the total has to equal the sum of these two.
    EXPECT_EQ(companies, (std::vector<std::string>{"02", "0201"}));
    EXPECT_EQ(rows.At(rows.Count() - 1, "Colgsmc"), "总计");
    ExpectAmounts(rows, rows.Count() - 1, listed, SummaryAmounts);
    // The state rows: the second level indented, its name after the code; 0201 names 12 its way.
    std::vector<std::string> states;
    TReportRows one = LoadGroupUsageStateListRows(*procedures_, *db_, "0201", ym, true);
    // Row 0 is the company's line and the last row the total; the states lie between them.
    for (std::size_t r = 1; r + 1 < one.Count(); ++r) states.push_back(one.At(r, "ColSyzk"));
    EXPECT_EQ(one.At(0, "Colgsmc"), "0201分厂");
    EXPECT_EQ(states, (std::vector<std::string>{"  1001在用", "  1002封存", "  2001闲置"}));
    ExpectAmounts(one, one.Count() - 1, Books("0201", ym), SummaryAmounts);
    // A month without cards stops this report, whereas the summary by company returns a total line
    // of 0.
    EXPECT_THROW(LoadGroupUsageStateListRows(*procedures_, *db_, "", "200012", false), EReportStop);
}

// Per company its line and its categories of a positive value; the company's own names.
TEST_F(GroupReports, CategoryDepreciationListsEachCompanysCategories) {
    const char* const ym = "200307";
    TReportRows rows = LoadGroupCategoryDepreciationRows(*procedures_, *db_, "", ym, "2-2");
    std::vector<std::string> labels;
    std::string company;
    for (std::size_t r = 0; r + 1 < rows.Count(); ++r) {
        const std::string line = rows.At(r, "Colgsmc");
        if (!line.empty()) {
            company = line.substr(0, line.find_first_not_of("0123456789"));
            labels.push_back(line);
            ExpectAmounts(rows, r, Books(company, ym), SummaryAmounts);
            continue;
        }
        const std::string label = rows.At(r, "ColZclb");
        labels.push_back(label);
        // The indent tells the level: a label starting with two blanks has a four-digit code such
        // as 0201, any other a two-digit one such as 01.
        const std::string code = Trimmed(label).substr(0, label.find("  ") == 0 ? 4 : 2);
        // The code must match exactly: the line of 02 holds only the cards directly under 02, as
        // those of 0201 have a line of their own.
        ExpectAmounts(rows, r, Books(company, ym, [&](auto& c) { return c.lbdm == code; }),
                      SummaryAmounts);
    }
    // The same code keeps each company's own name: 02 is 机器 in 01 and 0201, but 设备 in 02.
    EXPECT_EQ(labels, (std::vector<std::string>{"01总公司", "01房屋", "02机器", "  0201车床",
                                                "02分公司", "01房屋", "02设备", "  0201车床",
                                                "0201分厂", "01房屋", "02机器", "  0201车床"}));
    ExpectAmounts(rows, rows.Count() - 1, GroupBooks(ym, [](auto&) { return true; }),
                  SummaryAmounts);
    TReportRows one = LoadGroupCategoryDepreciationRows(*procedures_, *db_, "02", ym, "2-2");
    // The company, its three categories and the total, which is therefore row 4.
    ASSERT_EQ(one.Count(), 5u);
    ExpectAmounts(one, 4, Books("02", ym), SummaryAmounts);
}

// Category by category over all companies: a code two companies name differently is one block;
// the companies' lines under it; with the lower categories the total still counts each card once.
TEST_F(GroupReports, CategorySummaryHasOneBlockPerCodeAndCountsEveryCardOnce) {
    const char* const ym = "200306";
    const auto categories = LoadCodeList(*db_, GroupCodeListSql("FA_GDLB", "lbdm", "lbmc"));
    // Three codes, although 02 goes by two names in the group.
    ASSERT_EQ(categories.size(), 3u);
    for (bool lower : {false, true}) {
        SCOPED_TRACE(lower);
        TReportRows rows = LoadGroupCategorySummaryRows(*procedures_, ym, {}, lower, categories,
                                                        Names(), "2-2");
        std::string category;
        std::vector<std::string> blocks;
        // With the lower categories a block takes every code that begins with its own, so a card
        // of 0201 counts in block 02 and in block 0201; without them only the exact code counts.
        // category is captured by reference, so the test follows the block being read.
        auto inCategory = [&](const ThreeMonthScenario::TState& c) {
            return lower ? c.lbdm.compare(0, category.size(), category) == 0 : c.lbdm == category;
        };
        for (std::size_t r = 0; r + 1 < rows.Count(); ++r) {
            const std::string label = Trimmed(rows.At(r, "Collbmc"));
            // A label opens a block for one category; rows without a label are the companies'
            // lines in it.
            if (!label.empty()) {
                category = label.substr(0, label.find_first_not_of("0123456789"));
                blocks.push_back(category);
                ExpectAmounts(rows, r, GroupBooks(ym, inCategory), StatisticsAmounts);
                continue;
            }
            const std::string line = rows.At(r, "Colgsmc");
            const std::string company = line.substr(0, line.find_first_not_of("0123456789"));
            EXPECT_EQ(line, company + Names()[company]);
            if (!lower)
                ExpectAmounts(rows, r, Books(company, ym, inCategory), StatisticsAmounts);
        }
        EXPECT_EQ(blocks, (std::vector<std::string>{"01", "02", "0201"}));
        EXPECT_EQ(rows.At(rows.Count() - 1, "Collbmc"), "总计");
        // The total must equal the books, not the sum of the blocks, which overlap once the lower
        // categories are included.
        ExpectAmounts(rows, rows.Count() - 1, GroupBooks(ym, [](auto&) { return true; }),
                      StatisticsAmounts);
    }
    // One category with the lower ones: its own line and the lines of 02 and 0201 below it.
    TReportRows one = LoadGroupCategorySummaryRows(*procedures_, ym, {"02", "机器"}, true, {},
                                                   Names(), "2-2");
    // The prefix takes 02 and 0201 together. The block's line and the total must both show this
    // sum, as there is only one block.
    const TSum s = GroupBooks(ym, [](auto& c) { return c.lbdm.compare(0, 2, "02") == 0; });
    ExpectAmounts(one, 0, s, StatisticsAmounts);
    ExpectAmounts(one, one.Count() - 1, s, StatisticsAmounts);
    // No card carries 03, and the report stops instead of showing an empty table.
    EXPECT_THROW(LoadGroupCategorySummaryRows(*procedures_, ym, {"03", "x"}, false, {}, Names(),
                                              "2-2"),
                 EReportStop);
}

// State by state, every company's line under it; the total adds every company line in full.
TEST_F(GroupReports, UsageStateSummaryAddsEveryCompanyLine) {
    const char* const ym = "200307";
    TReportRows rows = LoadGroupUsageStateSummaryRows(*procedures_, *db_, ym, "", Names());
    std::string state;
    std::vector<std::string> states;
    TSum total;
    for (std::size_t r = 0; r + 1 < rows.Count(); ++r) {
        const std::string label = Trimmed(rows.At(r, "ColSyzk"));
        if (!label.empty()) {
            state = label.substr(0, label.find_first_not_of("0123456789"));
            // The label is kept with its indent, which the comparison below includes; only the
            // code is taken from the trimmed text.
            states.push_back(rows.At(r, "ColSyzk"));
            ExpectAmounts(rows, r, GroupBooks(ym, [&](auto& c) { return c.zkdm == state; }),
                          StatisticsAmounts);
            continue;
        }
        const std::string line = rows.At(r, "Colgsmc");
        const TSum s = Books(line.substr(0, line.find_first_not_of("0123456789")), ym,
                             [&](auto& c) { return c.zkdm == state; });
        ExpectAmounts(rows, r, s, StatisticsAmounts);
        // Only the company lines are added, because the state lines repeat the same amounts.
        total.Add(s);
    }
    // 1002 is one state for all three companies, under the least of its names (封 before 停).
    EXPECT_EQ(states, (std::vector<std::string>{"  1001在用", "  1002封存", "  2001闲置"}));
    ExpectAmounts(rows, rows.Count() - 1, total, StatisticsAmounts);
    // The states together must cover every shown card: one without a line would make this sum
    // smaller than the books.
    EXPECT_NEAR(total.yz, GroupBooks(ym, [](auto&) { return true; }).yz, 0.005);
    // A first-level state whose cards all carry second-level codes shows nothing.
    TReportRows first = LoadGroupUsageStateSummaryRows(*procedures_, *db_, ym, "2", Names());
    ASSERT_EQ(first.Count(), 1u);
    EXPECT_EQ(first.At(0, "Colyz"), "0");
}

// Additions and removals by method: a first-level method's own changes count in the total, a
// method two companies name differently is one line with its changes once.
TEST_F(GroupReports, ChangeMethodsCountEveryChangeOnce) {
    // The factor k is 1 for 01, 2 for 02 and 3 for 0201. May's additions come to 24000 + 48000 +
    // 72000 = 144000 and June's to 7000 x 6 = 42000, together the 186000 of the total; the sales
    // come to 6000 x 6 = 36000.
    TReportRows rows = LoadGroupChangeMethodRows(*db_, "", "2003", "05", "06");
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < rows.Count(); ++r)
        lines.push_back(rows.At(r, "ColZjfs") + "|" + rows.At(r, "Colgsmc") + "|" +
                        rows.At(r, "Colzje") + "|" + rows.At(r, "Coljse"));
    // Worked out from the scenario: May's additions 24000 x k (1001 for 01 and 0201, 1002 for 02),
    // June's additions 7000 x k under 1 itself and sales of 6000 x k.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1 增加||186000|", "  1001 直接购入||96000|", "|01总公司|24000|",
                         "|0201分厂|72000|", "  1002 投入||48000|", "|02分公司|48000|",
                         "2 减少|||36000", "  2001 出售|||36000", "|01总公司||6000",
                         "|02分公司||12000", "|0201分厂||18000", "总计||186000|36000"}));
    // The totals are checked again from the change records. An addition has its value in bdhnr,
    // the content after the change, and a removal in bdqnr, the content before it; both are text
    // and must be converted to be summed.
    const double added = Number("select sum(convert(float,bdhnr)) from FA_Bdd where bdlx='1'");
    const double removed = Number("select sum(convert(float,bdqnr)) from FA_Bdd where bdlx='2'");
    EXPECT_NEAR(Cell(rows, rows.Count() - 1, "Colzje"), added, 0.005);
    EXPECT_NEAR(Cell(rows, rows.Count() - 1, "Coljse"), removed, 0.005);
    TReportRows june = LoadGroupChangeMethodRows(*db_, "2001", "2003", "06", "06");
    // One method alone: its own line, three companies and the total, without the line of its
    // parent.
    ASSERT_EQ(june.Count(), 5u);
    EXPECT_EQ(june.At(4, "Coljse"), "36000");
    EXPECT_THROW(LoadGroupChangeMethodRows(*db_, "", "2003", "07", "07"), EReportStop);
}

// The year's categories at both ends, by company and for the group; one line per code.
TEST_F(GroupReports, CategoryYearSummaryComparesTheYearsEnds) {
    // Sums one company, or all for an empty code, at one end of the year. The end is read from the
    // states of 200312, the beginning from those of 200304, before the first month of the
    // scenario.
    auto books = [&](const std::string& company, const std::string& code, bool end) {
        TSum s;
        for (const TCompany& c : Companies()) {
            if (!company.empty() && company != c.code) continue;
            for (const auto& [gddm, st] : CompanyStates(c.code, end ? "200312" : "200304")) {
                // A card belongs to the beginning of the year only if its start date lies in 2002
                // or earlier: 200212 counts, 200305 does not. Fixed-width year and month make the
                // text comparison valid.
                const bool before = Scalar("select left(ksrq,6) from FA_Kp where gsdm='" +
                                           std::string(c.code) + "' and gddm='" + gddm + "'") <= "200212";
                // A code takes its sub-codes with it, and an empty code takes every card.
                if (st.shown && (end || before) && st.lbdm.compare(0, code.size(), code) == 0)
                    s.Add({1, st.yz, st.ljzj, st.yzj});
            }
        }
        return s;
    };
    for (const std::string company : {"", "02"}) {
        SCOPED_TRACE(company);
        TReportRows rows = LoadGroupCategoryYearRows(*procedures_, *db_, company, "2003");
        ASSERT_EQ(rows.Count(), 4u);
        for (std::size_t r = 0; r < rows.Count(); ++r) {
            // The last row is the total; the empty code makes books return the sum over all
            // categories for it.
            const std::string code = r + 1 < rows.Count() ? rows.At(r, "lbdm") : "";
            const TSum qc = books(company, code, false), qm = books(company, code, true);
            EXPECT_NEAR(NumberCell(rows, r, "ncyz"), qc.yz, 0.005) << r;
            EXPECT_NEAR(NumberCell(rows, r, "ncljzj"), qc.ljzj, 0.005) << r;
            EXPECT_NEAR(NumberCell(rows, r, "nmyz"), qm.yz, 0.005) << r;
            EXPECT_NEAR(NumberCell(rows, r, "nmljzj"), qm.ljzj, 0.005) << r;
            EXPECT_NEAR(NumberCell(rows, r, "nmjz"), qm.yz - qm.ljzj, 0.005) << r;
        }
        // The row of 02 shows one name for the whole group but the company's own name when only 02
        // is listed.
        EXPECT_EQ(rows.At(1, "lbmc"), company.empty() ? "机器" : "设备");
        EXPECT_EQ(rows.At(3, "lbdm"), "    合计");
    }
    EXPECT_EQ(LoadGroupCategoryYearRows(*procedures_, *db_, "", "2003").At(0, "nmyz"),
              "918,000.00");
    EXPECT_THROW(LoadGroupCategoryYearRows(*procedures_, *db_, "", "2000"), EReportStop);
}

// Every addition and removal of the year, audited or not, company by company, with the total.
TEST_F(GroupReports, YearChangeDetailListsEveryAdditionAndRemoval) {
    company_ = "02";
    // Company 02's removals are marked as not audited. Its 12000 must still be part of the
    // 36,000.00 expected at the end.
    Sql("update FA_Bdd set ysh='0' where gsdm='02' and bdlx='2'");
    TReportRows rows = LoadGroupYearChangeRows(*db_, "2003");
    const std::vector<std::string> changes =
        Rows("select b.gsdm, b.gddm, b.bdlx, b.bdqnr, b.bdhnr, k.gdsl from FA_Bdd b, FA_Kp k "
             "where k.gsdm=b.gsdm and k.gddm=b.gddm and b.bdlx in ('1','2') order by b.gsdm, b.bddbh");
    // One row for each change record, in the order of the query, and the total.
    ASSERT_EQ(rows.Count(), changes.size() + 1);
    double added = 0, removed = 0;
    for (std::size_t r = 0; r < changes.size(); ++r) {
        std::vector<std::string> f;
        // Rows joins the columns with a bar. The parts are company, asset code, kind of change,
        // value before, value after and quantity.
        std::istringstream in(changes[r]);
        for (std::string part; std::getline(in, part, '|');) f.push_back(part);
        EXPECT_EQ(rows.At(r, "gsmc"), Names()[f[0]]);
        EXPECT_EQ(rows.At(r, "gddm"), f[1]);
        const bool add = f[2] == "1";
        // An addition counts with its value after the change, a removal with the one before.
        const double value = base::StrToFloat(add ? f[4] : f[3]);
        (add ? added : removed) += value;
        EXPECT_NEAR(NumberCell(rows, r, add ? "zjyz" : "jsyz"), value, 0.005);
        // The quantity is cut at the decimal point before it is read as an integer; without a
        // point the whole text is used.
        EXPECT_EQ(rows.At(r, add ? "zjsl" : "jssl"), std::to_string(base::StrToInt(f[5].substr(0, f[5].find('.')))));
    }
    const std::size_t t = changes.size();
    EXPECT_EQ(rows.At(t, "gsmc"), "    合计");
    EXPECT_NEAR(NumberCell(rows, t, "zjyz"), added, 0.005);
    EXPECT_NEAR(NumberCell(rows, t, "jsyz"), removed, 0.005);
    // Compared as text to fix the thousands separator and the two decimals.
    EXPECT_EQ(rows.At(t, "jsyz"), "36,000.00");
    EXPECT_THROW(LoadGroupYearChangeRows(*db_, "2002"), EReportStop);
}

// The categories by company, five companies to a subtotal; a code named differently is one row.
TEST_F(GroupReports, CategoryValueDetailCrossesCategoriesAndCompanies) {
    // Each year counts the cards entered up to its end, so 2003 includes those of 2002.
    for (const char* year : {"2002", "2003"}) {
        SCOPED_TRACE(year);
        TGroupValueTable t = LoadGroupCategoryValueRows(*db_, year);
        // Three companies do not fill a block of five, yet the block still gets its subtotal
        // before the grand total.
        EXPECT_EQ(t.captions, (std::vector<std::string>{"01 总公司", "02 分公司", "0201 分厂",
                                                        "小计", "合计"}));
        ASSERT_EQ(t.rows.Count(), 4u);
        double all = 0;
        for (std::size_t r = 0; r < 3; ++r) {
            const std::string code = SplitCodeName(t.rows.At(r, "Colgsmc")).code;
            double row = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                // Without isnull a category that a company does not use would give null instead of
                // 0.
                const double v = Number("select isnull(sum(yz),0) from FA_Kp where gsdm='" +
                                        std::string(Companies()[c].code) + "' and lbdm='" + code +
                                        "' and left(lrrq,4)<='" + year + "'");
                // Column 0 holds the category, so company c stands in column c + 1.
                EXPECT_NEAR(base::StrToFloat(t.rows.cells[r][c + 1]), v, 0.005);
                row += v;
            }
            // With a single block, the subtotal and the grand total of a row must be the same.
            EXPECT_NEAR(base::StrToFloat(t.rows.At(r, "Colxj1")), row, 0.005);
            EXPECT_NEAR(base::StrToFloat(t.rows.At(r, "Colhj")), row, 0.005);
            all += row;
        }
        EXPECT_EQ(t.rows.At(3, "Colgsmc"), "        总计");
        EXPECT_NEAR(base::StrToFloat(t.rows.At(3, "Colhj")), all, 0.005);
    }
    // Twelve companies: five, 小计, five, 小计, two, 小计, 合计.
    for (int i = 1; i <= 9; ++i) Sql("insert into PubGszl (gsdm, gsmc) values ('9" + std::to_string(i) + "', 'g')");
    const TGroupValueTable twelve = LoadGroupCategoryValueRows(*db_, "2003");
    // Twelve companies, three subtotals and one grand total make 16 captions. The subtotals come
    // after 5, 10 and 12 companies, at positions 5, 11 and 14.
    ASSERT_EQ(twelve.captions.size(), 16u);
    EXPECT_EQ(twelve.captions[5], "小计");
    EXPECT_EQ(twelve.captions[11], "小计");
    EXPECT_EQ(twelve.captions[14], "小计");
    EXPECT_EQ(twelve.captions[15], "合计");
}

// The dialogs' counts: a card written off in the month counts for the usage-state list only.
TEST_F(GroupReports, TheDialogsCountTheCardsOfTheMonth) {
    auto count = [&](const std::string& sql) { return base::StrToInt(Scalar(sql)); };
    const int june = count(GroupCardsCountSql("HZ", "200306", ""));
    // The three more are the cards sold in June, one in each company.
    EXPECT_EQ(count(GroupCardsCountSql("SYZK", "200306", "")), june + 3);
    // The dates are texts, so day 31 serves as the upper bound of any month, June included. The
    // prefix 02 takes in company 0201.
    EXPECT_EQ(count(GroupCardsCountSql("FLZJ", "200306", "02")),
              count("select count(*) from FA_Kp where gsdm like '02%' and ksrq<='20030631' and "
                    "(zxrq is null or zxrq='')"));
    // The quote must be escaped in the statement; the query then runs and simply finds no such
    // company.
    EXPECT_EQ(count(GroupCardsCountSql("HZ", "200306", "x'")), 0);
    EXPECT_EQ(count(GroupCategoryCardsCountSql("200306", "02")),
              count("select count(*) from FA_Kp where ysh='1' and lbdm like '02%' and ksrq<='20030631'"));
    // Cards are counted under 2 although the summary for the same code and month is empty: the
    // dialog's count includes the lower states.
    EXPECT_EQ(count(GroupUsageStateCardsCountSql("200307", "2")), 3);
    // A card counts by its addition's method followed by its removal's: the sold ones never.
    EXPECT_EQ(count(GroupChangeMethodCardsCountSql("2003", "06", "1001")), 21);
    EXPECT_EQ(count(GroupChangeMethodCardsCountSql("2003", "06", "2001")), 0);
}

// The card detail list of one company or of all: every card within the codes and their
// sub-codes, those of no original value too, company after company, and one total row whose
// quantity counts them all.
TEST_F(GroupReports, CardDetailListsEveryCardOfTheCompaniesChosen) {
    const char* const ym = "200307";
    // An empty category or department sets no limit. The cases cover all companies, a single one,
    // a first-level and a second-level category, and a department with and without a category.
    const struct {
        std::vector<std::string> companies;
        const char *category, *department;
    } cases[] = {{{"01", "02", "0201"}, "02", ""},
                 {{"02"}, "02", ""},
                 {{"01", "02", "0201"}, "", "01"},
                 {{"0201"}, "0201", "01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + "/" + c.department + " of " +
                     std::to_string(c.companies.size()));
        std::vector<std::string> expected;
        double yz = 0, ljzj = 0, gdsl = 0;
        long zero = 0;
        for (const std::string& company : c.companies)
            for (const auto& [gddm, s] : CompanyStates(company, ym)) {
                // rfind with position 0 tests for a prefix, so sub-codes are included and an empty
                // code lets every card pass. Cards already removed are skipped even where they are
                // shown.
                if (!s.shown || s.reduced || s.lbdm.rfind(c.category, 0) != 0 ||
                    s.bmdm.rfind(c.department, 0) != 0)
                    continue;
                expected.push_back(company + "|" + gddm);
                yz += s.yz;
                ljzj += s.ljzj;
                gdsl += base::StrToFloatDef(gddm.substr(1), 0);  // a card's quantity is its number
                if (s.yz == 0) ++zero;
            }
        const TQueryRows rows =
            LoadGroupCardDetailRows(*procedures_, c.companies, ym, c.category, c.department);
        // One row for each card and the total; fatal because the rows are indexed below.
        ASSERT_EQ(rows.rows.size(), expected.size() + 1);
        std::vector<std::string> listed;
        for (std::size_t r = 0; r < expected.size(); ++r)
            listed.push_back(Trimmed(CellText(rows, r, "gsdm")) + "|" + CellText(rows, r, "gddm"));
        // The order counts as well: the companies as they were passed, and in each the cards in
        // the order of its states.
        EXPECT_EQ(listed, expected);
        const std::size_t t = expected.size();
        EXPECT_EQ(rows.rows[t][rows.Column("gddm")].AsString(), "  合计");
        EXPECT_NEAR(CellNumber(rows, t, "yz"), yz, 0.005);
        EXPECT_NEAR(CellNumber(rows, t, "ljzj"), ljzj, 0.005);
        EXPECT_NEAR(CellNumber(rows, t, "gdsl"), gdsl, 1e-9);
        // Makes sure that the cases for 02 really contain a card without value in every company;
        // otherwise the list could drop such cards unnoticed.
        if (c.category == std::string("02")) {
            EXPECT_EQ(zero, static_cast<long>(c.companies.size()));  // P08 of each
        }
        // Numbers, rates and lives of single cards have no meaning as a sum, so the total row
        // leaves them null and not 0.
        for (const char* never : {"kpbh", "yzjl", "jczl", "zjff", "yyyf", "yynx", "yjnx"})
            EXPECT_TRUE(rows.Value(t, never).IsNull()) << never;
    }
    // Without cards there is not even a total row.
    EXPECT_TRUE(LoadGroupCardDetailRows(*procedures_, {"01", "02"}, "200012", "01", "").Empty());
}

}  // namespace
}  // namespace assetdesk::testing
