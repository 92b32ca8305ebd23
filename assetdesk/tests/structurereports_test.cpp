/*
 * Checks the report row loaders against sums worked out separately from the scenario's cards. A
 * fixture test first calls ThreeMonths() to fill the books, then takes card states for a month
 * from States() or StateOf(), adds them up with SumOf() and compares the sums with the loaded rows
 * through ExpectLine() and Cell(). The two structure checkers walk their rows from top to bottom,
 * because a heading sets the group for the lines under it. The last tests compare the loaders with
 * each other, and SQL builders with the cards their queries return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "assetdesk/reports/rows/categorystructure.h"
#include "assetdesk/reports/rows/cumulativeaverage.h"
#include "assetdesk/reports/rows/departmentstructure.h"
#include "assetdesk/reports/rows/depreciationtime.h"
#include "assetdesk/reports/rows/scaledsum.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/reports/rows/usagestatelist.h"
#include "assetdesk/reports/rows/valuestructure.h"
#include "assetdesk/tests/threemonthscenario.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace assetdesk::testing {
namespace {

// Six digits of year and month. The tests append a day such as 00 or subtract 1 to reach the month
// before, which works because none of these is January.
const char* const Months[] = {"200305", "200306", "200307"};

// The sums of a selection of the cards' states.
struct TSum {
    // Number of cards, compared as text with a report's quantity column.
    long n = 0;
    // Original value, accumulated depreciation and the month's own depreciation. Net value is not
    // stored; it is yz less ljzj.
    double yz = 0, ljzj = 0, yzj = 0;
};
using TStates = std::vector<ThreeMonthScenario::TState>;
// Cards that are not shown are dropped before pick runs, so the callers' conditions need not test
// for it. A selection that matches nothing gives zeros.
TSum SumOf(const TStates& states,
           const std::function<bool(const ThreeMonthScenario::TState&)>& pick) {
    TSum s;
    for (const auto& c : states)
        if (c.shown && pick(c)) {
            ++s.n;
            s.yz += c.yz;
            s.ljzj += c.ljzj;
            s.yzj += c.yzj;
        }
    return s;
}
// An empty prefix matches any code, which the value structure cases use for "no restriction". A
// code shorter than the prefix simply differs: "0" does not match "02", while "0201" does.
bool Prefix(const std::string& code, const std::string& of) {
    return code.compare(0, of.size(), of) == 0;
}
// The default of 0 stands in for text that is not a number, so a blank cell reads as 0 here. Where
// blank matters, the tests look at the cell's text instead.
double Cell(const TReportRows& rows, std::size_t r, const char* column) {
    return base::StrToFloatDef(rows.At(r, column), 0);
}
// Labels carry leading spaces for their level, so they are trimmed before being compared with
// words such as 合计.
std::string Trimmed(const std::string& text) {
    return std::string(base::Trim(text));
}
// The sums of one line against the books: quantity, original value, depreciation, net value.
void ExpectLine(const TReportRows& rows, std::size_t r, const TSum& s, const char* sl,
                const char* yz, const char* ljzj, const char* net) {
    // The helper is called from many loops; the trace puts the row number into a failure message.
    SCOPED_TRACE("row " + std::to_string(r));
    // Reports without a quantity column pass null for it.
    if (sl) {
        EXPECT_EQ(rows.At(r, sl), std::to_string(s.n));
    }
    // The tolerance is half of 0.01, so figures must agree to two decimals without having to be
    // the same double.
    EXPECT_NEAR(Cell(rows, r, yz), s.yz, 0.005);
    EXPECT_NEAR(Cell(rows, r, ljzj), s.ljzj, 0.005);
    // The expected net value comes from the books, not from the row's other two cells, so a row
    // that is wrong but consistent in itself still fails.
    EXPECT_NEAR(Cell(rows, r, net), s.yz - s.ljzj, 0.005);
}

class StructureReports : public ThreeMonthScenario {
protected:
    // Runs a code list query on the scenario's database. The single space handed to the list
    // builders is the company value, seen as gsdm=' ' in the count SQL checked further down.
    std::vector<TCodeName> List(const std::string& sql) { return LoadCodeList(*db_, sql); }
    std::vector<TCodeName> Categories() { return List(CategoryListSql(" ")); }
    std::vector<TCodeName> Departments() { return List(DepartmentListSql(" ")); }
};

TEST(ScaledSums, CountTenThousandthsAndShareAboveTheThreshold) {
    TScaledSum s;
    // 0.1 has no exact binary form, so a plain sum of doubles would drift. Here each step adds
    // 1000 ten-thousandths, and 100000 steps give exactly 100000000, shown as 10000.
    for (int i = 0; i < 100000; ++i) s.Add(0.1);
    EXPECT_EQ(s.Count(), 100000000);
    EXPECT_EQ(ScaledText(s.Count()), "10000");
    EXPECT_EQ(ScaledCount(0.00005), 0);  // halves to even
    // -1.23456 is -12345.6 ten-thousandths, which rounds to -12346; cutting off the decimals would
    // give -12345.
    EXPECT_EQ(ScaledCount(-1.23456), -12346);
    // The second argument is the whole. Wholes of 3 and 10 give a blank share and 40 gives 25
    // percent; with 1 as the third argument a whole of 2 is large enough and gives 50.
    EXPECT_EQ(ShareText(1, 3), "");
    EXPECT_EQ(ShareText(10, 10), "");
    EXPECT_EQ(ShareText(10, 40), "25");
    EXPECT_EQ(ShareText(1, 2, 1), "50");
    // The length of the first level is the number before the first dash. A rule without a dash is
    // a single level, and an empty rule gives 0.
    EXPECT_EQ(FirstLevelLength("2-1-1-2"), 2);
    EXPECT_EQ(FirstLevelLength("3"), 3);
    EXPECT_EQ(FirstLevelLength(""), 0);
}

TEST_F(StructureReports, CategorySummaryFollowsTheBooksForTheCompanyAndACategory) {
    ThreeMonths();
    // The 2 limits the list to codes of the first level. Two are expected, and the row counts
    // below rest on that, hence the ASSERT.
    const std::vector<TCodeName> firstLevel = List(CategoryListSql(" ", 2));
    ASSERT_EQ(firstLevel.size(), 2u);
    for (const char* ym : Months) {
        SCOPED_TRACE(ym);
        const TStates states = States(ym);
        // Sum over the shown cards; it is both the expected total line and the whole for the
        // shares.
        const TSum company = SumOf(states, [](auto&) { return true; });
        TReportRows rows = LoadCategorySummaryRows(*procedures_, " ", ym, firstLevel, {});
        // One row for each first-level category, then the total.
        ASSERT_EQ(rows.Count(), 3u);
        for (std::size_t r = 0; r < 2; ++r) {
            const std::string code = rows.At(r, "collbdm");
            // Lower categories roll up into their first level: a card in 0201 counts under 02.
            const TSum s = SumOf(states, [&](auto& c) { return Prefix(c.lbdm, code); });
            ExpectLine(rows, r, s, nullptr, "Colqmyz", "colljzj", "coljz");
            EXPECT_NEAR(Cell(rows, r, "colyzj"), s.yzj, 0.005);
            // Share of the company's original value in percent. The tight tolerance means the cell
            // must keep its decimals rather than a rounded percentage.
            EXPECT_NEAR(Cell(rows, r, "ColZzzbl"), s.yz * 100 / company.yz, 1e-6);
        }
        EXPECT_EQ(rows.At(2, "ColLbmc"), "总计");
        EXPECT_EQ(rows.At(2, "ColZzzbl"), "100");
        ExpectLine(rows, 2, company, nullptr, "Colqmyz", "colljzj", "coljz");
        EXPECT_NEAR(Cell(rows, 2, "colyzj"), company.yzj, 0.005);
        // A chosen category replaces the first-level list even though that list is still passed:
        // one row comes back, under the given name and without a total.
        TReportRows one =
            LoadCategorySummaryRows(*procedures_, " ", ym, firstLevel, {"0201", "车床"});
        ASSERT_EQ(one.Count(), 1u);
        EXPECT_EQ(one.At(0, "ColLbmc"), "车床");
        ExpectLine(one, 0, SumOf(states, [](auto& c) { return Prefix(c.lbdm, "0201"); }), nullptr,
                   "Colqmyz", "colljzj", "coljz");
    }
    // A month without figures gives no rows at all, not a total line of zeros.
    EXPECT_TRUE(LoadCategorySummaryRows(*procedures_, " ", "200012", firstLevel, {}).Empty());
}

// Walks the category structure list: every department line, subtotal and the total against
// the books.
void CheckCategoryStructure(const TReportRows& rows, const TStates& states, bool lower,
                            bool chosen) {
    // Code of the heading read last. The lines that follow belong to it, so the rows must be
    // visited in order.
    std::string category;
    // With lower categories included a heading covers the codes that begin with its own; otherwise
    // the code must be equal. The lambda reads category by reference and so follows the walk.
    auto inCategory = [&](const ThreeMonthScenario::TState& c) {
        return lower ? Prefix(c.lbdm, category) : c.lbdm == category;
    };
    bool total = false;
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        const std::string label = Trimmed(rows.At(r, "ColLbmc"));
        if (label == "合计") {
            ExpectLine(rows, r, SumOf(states, inCategory), "Colsl", "Colqmyz", "colljzj", "coljz");
        } else if (label == "总计") {
            total = true;
            ExpectLine(rows, r, SumOf(states, [](auto&) { return true; }), "Colsl", "Colqmyz",
                       "colljzj", "coljz");
        } else if (!label.empty()) {
            // Set before the department column is read below, because a heading can share its row
            // with its first department.
            category = SplitCodeName(label).code;
        }
        const std::string d = SplitCodeName(rows.At(r, "ColBmmc")).code;
        // A row without a department code is a bare heading, a subtotal or the total, and has no
        // department line to check.
        if (d.empty()) continue;
        // The department is matched exactly even when lower categories are included; that switch
        // widens the category alone.
        const TSum s = SumOf(states, [&](auto& c) { return inCategory(c) && c.bmdm == d; });
        ExpectLine(rows, r, s, "Colsl", "Colqmyz", "colljzj", "coljz");
        const TSum whole = SumOf(states, inCategory);
        // The share divides by the category's original value, so categories worth nothing, or next
        // to nothing, are left out of this check.
        if (whole.yz > 0.001) {
            EXPECT_NEAR(Cell(rows, r, "ColZlbbl"), s.yz * 100 / whole.yz, 1e-6) << r;
        }
    }
    // The grand total must appear for the company list and must be absent when one category was
    // chosen.
    EXPECT_EQ(total, !chosen);
}

TEST_F(StructureReports, CategoryStructureFollowsTheBooksWithAndWithoutLowerCategories) {
    ThreeMonths();
    // The month is left blank here and set in the loop; the two code lists are read once and
    // reused for the passes.
    TCategoryStructureInput in{" ", "", CategoryRule, Categories(), Departments(), {}, true};
    for (const char* ym : Months)
        for (bool lower : {true, false}) {
            SCOPED_TRACE(std::string(ym) + (lower ? " lower" : " own"));
            in.ym = ym;
            in.includeLower = lower;
            // Clears the category that the previous pass chose, so that the company list is loaded
            // first.
            in.category = {};
            const TStates states = States(ym);
            TReportRows rows = LoadCategoryStructureRows(*procedures_, in);
            ASSERT_FALSE(rows.Empty());
            CheckCategoryStructure(rows, states, lower, false);
            // "    01 房屋" opens the company list, indented by its level.
            EXPECT_EQ(rows.At(0, "ColLbmc"), "  01 房屋");
            in.category = {"02", "机器"};
            rows = LoadCategoryStructureRows(*procedures_, in);
            ASSERT_FALSE(rows.Empty());
            EXPECT_EQ(rows.At(0, "ColLbmc"), "  02 机器");
            EXPECT_FALSE(rows.At(0, "ColBmmc").empty());  // the first department shares the line
            CheckCategoryStructure(rows, states, lower, true);
        }
    // Without a department line to share, the label keeps its own line above the subtotal.
    in.ym = "200306";
    // The input still holds category 02 without lower categories from the loop's last pass. With
    // no departments only the heading and the subtotal remain, and a chosen category has no grand
    // total.
    in.departments.clear();
    TReportRows rows = LoadCategoryStructureRows(*procedures_, in);
    ASSERT_EQ(rows.Count(), 2u);
    EXPECT_EQ(rows.At(0, "ColLbmc"), "  02 机器");
    EXPECT_EQ(rows.At(1, "ColLbmc"), "        合计");
}

// Walks a department structure list against the books.
void CheckDepartmentStructure(const TReportRows& rows, const TStates& states, bool lower,
                              bool usingDepartment) {
    std::string department;
    // Picks the using or the owning department, so the same walk serves both kinds of list.
    auto code = [&](const ThreeMonthScenario::TState& c) {
        return usingDepartment ? c.sybmdm : c.bmdm;
    };
    auto inDepartment = [&](const ThreeMonthScenario::TState& c) {
        return lower ? Prefix(code(c), department) : code(c) == department;
    };
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        const std::string label = Trimmed(rows.At(r, "Colbmmc"));
        if (label == "合计") {
            ExpectLine(rows, r, SumOf(states, inDepartment), "Colsl", "Colyz", "colljzj", "coljz");
            // The subtotal leaves the share within the department blank; only the category lines
            // carry it.
            EXPECT_TRUE(rows.At(r, "ColZbmbl").empty());
        } else if (label == "总计") {
            ExpectLine(rows, r, SumOf(states, [](auto&) { return true; }), "Colsl", "Colyz",
                       "colljzj", "coljz");
            EXPECT_EQ(rows.At(r, "ColZZcBl"), "100");
        } else if (!label.empty()) {
            // As in the category walk, the heading takes effect before the category column of the
            // same row is read.
            department = SplitCodeName(label).code;
        }
        const std::string c = SplitCodeName(rows.At(r, "Colzclb")).code;
        if (c.empty()) continue;
        // The category must match exactly, whatever the lower switch says, since that switch
        // applies to departments here.
        const TSum s = SumOf(states, [&](auto& x) { return inDepartment(x) && x.lbdm == c; });
        ExpectLine(rows, r, s, "Colsl", "Colyz", "colljzj", "coljz");
        const TSum whole = SumOf(states, inDepartment);
        EXPECT_NEAR(Cell(rows, r, "ColZbmbl"), s.yz * 100 / whole.yz, 1e-6) << r;
    }
}

TEST_F(StructureReports, DepartmentStructureByOwningAndUsingDepartmentFollowsTheBooks) {
    ThreeMonths();
    TDepartmentStructureInput in{" ", "", DepartmentRule, Departments(), Categories(), {}, true};
    for (const char* ym : Months)
        for (bool usingDepartment : {false, true})
            for (bool lower : {true, false}) {
                SCOPED_TRACE(std::string(ym) + (usingDepartment ? " using" : " owning") +
                             (lower ? " lower" : " own"));
                in.ym = ym;
                in.usingDepartment = usingDepartment;
                in.includeLower = lower;
                in.department = {};
                const TStates states = States(ym);
                TReportRows rows = LoadDepartmentStructureRows(*procedures_, in);
                ASSERT_FALSE(rows.Empty());
                EXPECT_EQ(rows.At(0, "Colbmmc"), "  01 行政部");
                // The company list closes with the grand total, while the list for one department
                // further down closes with that department's subtotal. The walk itself does not
                // check which line comes last.
                EXPECT_EQ(rows.At(rows.Count() - 1, "Colbmmc"), "总计");
                CheckDepartmentStructure(rows, states, lower, usingDepartment);
                in.department = {"02", "生产部"};
                rows = LoadDepartmentStructureRows(*procedures_, in);
                ASSERT_FALSE(rows.Empty());
                EXPECT_EQ(rows.At(rows.Count() - 1, "Colbmmc"), "        合计");
                CheckDepartmentStructure(rows, states, lower, usingDepartment);
            }
    // The transfer of June: S09 counts in 0201 in May, in 0202 from June on.
    in.usingDepartment = false;
    in.includeLower = false;
    in.department = {"0202", "二车间"};
    for (const char* ym : {"200305", "200306"}) {
        in.ym = ym;
        TReportRows rows = LoadDepartmentStructureRows(*procedures_, in);
        // ym[5] is the month's last digit. The last row is the department's subtotal, so its
        // quantity goes from 2 in May to 3 once S09 has moved in.
        EXPECT_EQ(rows.At(rows.Count() - 1, "Colsl"), ym[5] == '5' ? "2" : "3") << ym;
    }
}

TEST_F(StructureReports, ValueStructureFollowsTheBooksForTheCompanyADepartmentAndACategory) {
    ThreeMonths();
    TValueStructureInput in{" ", "", CategoryRule, "", "", true};
    // Category, department and whether lower codes count. An empty code puts no restriction on
    // that side.
    struct {
        const char *category, *department;
        bool lower;
    } cases[] = {{"", "", true},    {"", "", false},  {"02", "", true},
                 {"02", "", false}, {"", "02", true}, {"01", "01", true}};
    for (const char* ym : Months)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ym) + " " + c.category + "/" + c.department +
                         (c.lower ? " lower" : " own"));
            in.ym = ym;
            in.category = c.category;
            in.department = c.department;
            in.includeLower = c.lower;
            // The procedure counts a card by the codes it had when the month began; a card
            // sold in the month is no longer among them.
            TStates states;
            // The states are built card by card instead of taken from States(), because figures at
            // the month's end must be paired with codes from its start.
            for (const std::string& gddm : Rows("select gddm from FA_Kp order by gddm")) {
                TState end = StateOf(gddm, ym);
                if (!end.shown || end.reduced) continue;
                // The state at the end of the month before is this month's start: 200306 less 1 is
                // 200305.
                const TState start = StateOf(gddm, std::to_string(base::StrToInt(ym) - 1));
                // A card that first appears in this month has no earlier state and keeps its codes
                // from the month's end.
                if (start.shown) {
                    end.lbdm = start.lbdm;
                    end.bmdm = start.bmdm;
                }
                // Changes dated in the month itself count as after its start.
                const std::string in_month =
                    Scalar("select top 1 bdqnr from FA_Bdd where gddm='" + gddm +
                           "' and left(bdrq,6)='" + ym + "' and bdlx='Y' order by bddbh");
                // The first change by record number supplies the department held before the
                // month's moves. Without such a change the code found above stays.
                if (!in_month.empty()) end.bmdm = in_month;
                states.push_back(end);
            }
            // The report's own restriction goes by prefix in both modes; the lower switch matters
            // only for the single category lines below.
            auto within = [&](const TState& s) {
                return Prefix(s.lbdm, c.category) && Prefix(s.bmdm, c.department);
            };
            TReportRows rows = LoadValueStructureRows(*procedures_, *db_, in);
            ASSERT_FALSE(rows.Empty());
            // The total is the last row. The ASSERT above keeps Count() - 1 from wrapping round on
            // an empty, unsigned count.
            const std::size_t total = rows.Count() - 1;
            EXPECT_EQ(rows.At(total, "colzclb"), "合计");
            const TSum all = SumOf(states, within);
            ExpectLine(rows, total, all, "Colsl", "colqmyz", "colqmljzjsz", "colqmjzsz");
            EXPECT_NEAR(Cell(rows, total, "colqmljzjbl"), all.ljzj * 100 / all.yz, 1e-6);
            for (std::size_t r = 0; r < total; ++r) {
                const std::string label = Trimmed(rows.At(r, "colzclb"));
                std::string code;
                // Code and name are joined without a space in this report, so the code is found by
                // comparing the label with the category list.
                for (const TCodeName& k : Categories())
                    if (label == k.code + k.name) code = k.code;
                // An empty code would match every card as a prefix and give a misleading
                // comparison, so an unknown label ends the test here.
                ASSERT_FALSE(code.empty()) << label;
                const TSum s = SumOf(states, [&](auto& x) {
                    return within(x) && (c.lower ? Prefix(x.lbdm, code) : x.lbdm == code);
                });
                ExpectLine(rows, r, s, "Colsl", "colqmyz", "colqmljzjsz", "colqmjzsz");
                // Net value as a percentage of original value: 1000 with 250 depreciated gives 75.
                EXPECT_NEAR(Cell(rows, r, "colqmjzbl"), (s.yz - s.ljzj) * 100 / s.yz, 1e-6);
            }
        }
    // The quote inside the category is doubled and so stays part of the literal, and the empty
    // department adds no condition.
    EXPECT_EQ(ValueStructureCountSql(" ", "200306", "0'1", ""),
              "select count(gddm) sl from FA_KP where gsdm=' ' and substring(ksrq,1,6)<='200306' "
              "and ysh='1' and lbdm like '0''1%'");
}

TEST_F(StructureReports, UsageStateListFollowsTheBooks) {
    ThreeMonths();
    const std::vector<TCodeName> states = List(UsageStateListSql(" "));
    for (const char* ym : Months) {
        SCOPED_TRACE(ym);
        const TStates cards = States(ym);
        const TSum all = SumOf(cards, [](auto&) { return true; });
        TReportRows rows = LoadUsageStateListRows(*procedures_, " ", ym, states);
        ASSERT_FALSE(rows.Empty());
        const std::size_t total = rows.Count() - 1;
        EXPECT_EQ(rows.At(total, "colsyzk"), "合计");
        EXPECT_EQ(rows.At(total, "colyzzzz"), "100");
        ExpectLine(rows, total, all, nullptr, "colyzsz", "colljzjsz", "coljzsz");
        for (std::size_t r = 0; r < total; ++r) {
            const std::string label = Trimmed(rows.At(r, "colsyzk"));
            std::string code;
            for (const TCodeName& k : states)
                if (label == k.code + k.name) code = k.code;
            ASSERT_FALSE(code.empty()) << label;
            // States roll up by prefix, so the line for 2 also holds the cards in 2001.
            const TSum s = SumOf(cards, [&](auto& x) { return Prefix(x.zkdm, code); });
            ExpectLine(rows, r, s, nullptr, "colyzsz", "colljzjsz", "coljzsz");
            EXPECT_NEAR(Cell(rows, r, "colyzzzz"), s.yz * 100 / all.yz, 1e-6);
        }
    }
    // June: 闲置 (2001) holds S02 and S06, indented under 未使用 (2).
    TReportRows june = LoadUsageStateListRows(*procedures_, " ", "200306", states);
    std::vector<std::string> labels;
    for (std::size_t r = 0; r < june.Count(); ++r) labels.push_back(june.At(r, "colsyzk"));
    // The labels are compared untrimmed, since their indentation and order are part of what is
    // expected.
    EXPECT_EQ(labels, (std::vector<std::string>{"    11在用", "    12停用", "2未使用", "  2001闲置",
                                                "合计"}));
}

// The totals of the reports over the same month's cards agree with each other.
TEST_F(StructureReports, TotalsOfTheReportsAgree) {
    ThreeMonths();
    for (const char* ym : Months) {
        SCOPED_TRACE(ym);
        // Original value and accumulated depreciation from each report's total line, in the order
        // the reports are loaded.
        std::vector<std::pair<double, double>> totals;
        // Relies on the total being the last row, which holds for these reports when no single
        // category or department is chosen.
        auto last = [&totals](const TReportRows& rows, const char* yz, const char* ljzj) {
            const std::size_t t = rows.Count() - 1;
            totals.push_back({Cell(rows, t, yz), Cell(rows, t, ljzj)});
        };
        last(LoadCategorySummaryRows(*procedures_, " ", ym, List(CategoryListSql(" ", 2)), {}),
             "Colqmyz", "colljzj");
        last(LoadCategoryStructureRows(
                 *procedures_, {" ", ym, CategoryRule, Categories(), Departments(), {}, true}),
             "Colqmyz", "colljzj");
        // Owning and using departments split the cards differently, yet the grand total has to be
        // the same. Lower departments are switched off here, which affects the department lines
        // but not that total.
        for (bool usingDepartment : {false, true})
            last(LoadDepartmentStructureRows(*procedures_, {" ",
                                                            ym,
                                                            DepartmentRule,
                                                            Departments(),
                                                            Categories(),
                                                            {},
                                                            false,
                                                            usingDepartment}),
                 "Colyz", "colljzj");
        last(LoadValueStructureRows(*procedures_, *db_, {" ", ym, CategoryRule, "", "", true}),
             "colqmyz", "colqmljzjsz");
        last(LoadUsageStateListRows(*procedures_, " ", ym, List(UsageStateListSql(" "))), "colyzsz",
             "colljzjsz");
        // The category summary was loaded first and serves as the reference for the others.
        for (const auto& t : totals) {
            EXPECT_NEAR(t.first, totals[0].first, 0.005);
            EXPECT_NEAR(t.second, totals[0].second, 0.005);
        }
    }
}

TEST_F(StructureReports, CumulativeAveragesAreTheMeanOfTheMonthsStartsAndEnds) {
    ThreeMonths();
    // The last case gives the months in reverse; the loader has to treat 7 to 5 as 5 to 7.
    struct {
        bool byCategory;
        int first, last;
    } cases[] = {{false, 5, 7}, {true, 6, 6}, {false, 7, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
        TReportRows rows = LoadCumulativeAverageRows(
            *procedures_, *db_, {" ", c.byCategory, "2-2", "2003", c.first, c.last});
        // Two first-level codes, 01 and 02, then the total line.
        ASSERT_EQ(rows.Count(), 3u);
        EXPECT_EQ(rows.At(0, "Colxm"), c.byCategory ? "房屋" : "行政部");
        EXPECT_EQ(rows.At(2, "Colxm"), "合计");
        const int first = std::min(c.first, c.last), last = std::max(c.first, c.last);
        double totalYz = 0, totalLj = 0;
        for (std::size_t r = 0; r < 2; ++r) {
            const std::string code = r == 0 ? "01" : "02";
            double yz = 0, lj = 0;
            for (const std::string& gddm : Rows("select gddm from FA_Kp where " +
                                                std::string(c.byCategory ? "lbdm" : "bmdm") +
                                                " like '" + code + "%' and ysh='1'")) {
                // Each month adds two states, its start and its end, so the end of May and the
                // start of June both count.
                for (int m = first; m <= last; ++m) {
                    // The start of month m is the state of month m - 1. The fixed "0" in front
                    // holds for months of one digit, which these are.
                    const TState start =
                        StateOf(gddm, "2003" + std::string("0") + std::to_string(m - 1));
                    const TState end = StateOf(gddm, "2003" + std::string("0") + std::to_string(m));
                    // Dates are compared as text. Day 00 sorts before any real day, so a card
                    // started on 20030501 had not yet begun at 20030500.
                    const bool began = Scalar("select ksrq from FA_Kp where gddm='" + gddm + "'") <
                                       "2003" + std::string("0") + std::to_string(m) + "00";
                    // A card adds to the month's start only if it began earlier and had not been
                    // sold by then.
                    if (began && start.shown && !start.reduced) {
                        yz += start.yz;
                        lj += start.ljzj;
                    }
                    if (!end.shown) continue;
                    yz += end.yz;
                    // A card sold in the month keeps its depreciation at the month's end.
                    lj += end.reduced ? start.ljzj + end.yzj : end.ljzj;
                }
            }
            // The divisor is two states a month, 6 for May to July, even for a card that was
            // present in only some of them.
            const double states = 2.0 * (last - first + 1);
            // Each average is rounded to four decimals before it enters the total, so the expected
            // total is the sum of the rounded rows and not a rounded sum.
            const double avgYz = std::nearbyint(yz / states * 10000) / 10000;
            const double avgLj = std::nearbyint(lj / states * 10000) / 10000;
            totalYz += avgYz;
            totalLj += avgLj;
            EXPECT_EQ(rows.At(r, "Colpjyz"), AverageText(avgYz)) << code;
            EXPECT_EQ(rows.At(r, "Colpjljzj"), AverageText(avgLj)) << code;
            EXPECT_EQ(rows.At(r, "Colpjjz"), AverageText(avgYz - avgLj)) << code;
        }
        EXPECT_EQ(rows.At(2, "Colpjyz"), AverageText(totalYz));
        EXPECT_EQ(rows.At(2, "Colpjljzj"), AverageText(totalLj));
    }
    // Averages are shown with thousands separators and two decimals.
    EXPECT_EQ(AverageText(1234567.891), "1,234,567.89");
    EXPECT_TRUE(
        LoadCumulativeAverageRows(*procedures_, *db_, {" ", false, "2-2", "2000", 1, 1}).Empty());
    // The states of every first-level code at once are those asked code by code.
    for (const char* ym : {"200305", "200306", "200307"})
        for (const char* column : {"bmdm", "lbdm"}) {
            SCOPED_TRACE(std::string(ym) + " " + column);
            // Asks for the states of both first-level codes in one call; @len 2 matches the two
            // digits of that level.
            const TQueryRows all = procedures_->Open(
                "DataSetProviderGDsumMonthByCode",
                {{"@sYM", ym}, {"@gsdm", " "}, {"@column", column}, {"@len", "2"}, {"@sh", "1"}});
            ASSERT_EQ(all.rows.size(), 2u);
            for (std::size_t r = 0; r < 2; ++r) {
                const std::string code = CellText(all, r, "dm");
                // The code goes into the filter of the grouped column, and the other filter is
                // opened with %.
                const bool bm = std::string(column) == "bmdm";
                // Days 00 and 32 lie just before and just after the real days, so they stand for
                // the month's start and end.
                for (const char* day : {"00", "32"}) {
                    const TQueryRows one = procedures_->Open("DataSetProviderGDsum",
                                                             {{"@finddate", ym + std::string(day)},
                                                              {"@gsdm", " "},
                                                              {"@lbdm", bm ? "%" : code},
                                                              {"@bmdm", bm ? code : "%"},
                                                              {"@gddm", "%"},
                                                              {"@sh", "1"}});
                    // The grouped result holds both moments in one row: yz0 is the start, yz1 the
                    // end.
                    const std::string end = day[0] == '3' ? "1" : "0";
                    for (const char* figure : {"yz", "ljzj", "jcz"})
                        EXPECT_NEAR(CellNumber(all, r, (figure + end).c_str()),
                                    CellNumber(one, 0, figure), 0.005)
                            << code << " " << figure << end;
                    // yzje has a single column without a suffix in the grouped result, so it is
                    // compared with the month's end alone.
                    if (day[0] == '3') {
                        EXPECT_NEAR(CellNumber(all, r, "yzje"), CellNumber(one, 0, "yzje"), 0.005);
                    }
                }
            }
        }
}

TEST_F(StructureReports, DepreciationTimeConditionsAreQuotedAndAnAssetOverridesTheTrees) {
    ThreeMonths();
    // The texts are code, space, name; 所有类别 and 所有部门 add no condition. An asset replaces the
    // category and department conditions. Its code ends at the first space, so the entry with
    // quotes yields S06' and matches no card, while S06 without a name does not parse.
    struct {
        const char *category, *department, *asset;
        bool parsed;
        const char* condition;
        const char* cards;
    } cases[] = {
        {"所有类别", "所有部门", "", true, "", "S01 S02 S03 S04 S05 S06 S07 S08 S09 S10"},
        {"02 机器", "所有部门", "", true, " and lbdm like '02%'", "S02 S03 S05 S07 S08"},
        {"所有类别", "02 生产部", "", true, " and bmdm like '02%'", "S02 S03 S04 S05 S07 S09"},
        {"02 机器", "02 生产部", "S06 资产S06", true, " and gddm='S06'", "S06"},
        {"", "", "S06' or '1'='1 x", true, " and gddm='S06'''", ""},
        {"02 机器", "", "S06", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + "/" + c.department + "/" + c.asset);
        const TDepreciationTimeChoice choice =
            DepreciationTimeChoice(c.category, c.department, c.asset);
        EXPECT_EQ(choice.parsed, c.parsed);
        EXPECT_EQ(DepreciationTimeConditionSql(choice.conditions), c.condition);
        // A choice that did not parse has an empty condition, and the list query is not run for
        // it.
        if (!choice.parsed) continue;
        std::string cards;
        // Columns are joined with a bar in a row's text, so the part before the first bar is the
        // card number.
        for (const std::string& row :
             Rows(DepreciationTimeListSql(" ", choice.conditions) + " order by gddm"))
            cards += (cards.empty() ? "" : " ") + row.substr(0, row.find('|'));
        EXPECT_EQ(cards, c.cards);
        // Card numbers here have three characters and are joined by one space: ten cards take 39
        // characters, and (39 + 1) / 4 is 10. Numbers of another length would break this count.
        EXPECT_EQ(Scalar(DepreciationTimeCountSql(" ", choice.conditions)),
                  std::to_string(cards.empty() ? 0 : (cards.size() + 1) / 4));
    }
    // The months left: life in months less the months depreciated.
    EXPECT_EQ(Rows(DepreciationTimeListSql(" ", {"", "", "S04"})),
              (std::vector<std::string>{Rows("select gddm, gdmc, yjnx*12, yyyf, yjnx*12-yyyf, "
                                             "yz, ljzj, jcz from FA_Kp where gddm='S04'")}));
}

TEST_F(StructureReports, FullyDepreciatedMonthModeListsACardOnceAndHonoursAuditAndWriteOff) {
    ThreeMonths();
    // S10 came to its end in May: the close wrote its record on the new month's first day.
    EXPECT_EQ(Rows(FullyDepreciatedSql(" ", true, "200306")).size(), 1u);
    // Gives S10 a second record in June beside the one from the close; the result below must still
    // name it once.
    Change("S10", 'F', "2", "1", "折旧提完(系统)", "20030615");
    Change("S08", 'F', "2", "1", "折旧提完(系统)", "20030618");
    Change("S11", 'F', "2", "1", "折旧提完(系统)", "20030619");
    // A July record for S08, which was sold in June: July's list must stay empty in spite of it.
    Change("S08", 'F', "2", "1", "折旧提完(系统)", "20030702");
    // Joins the card numbers in order, so a card listed twice would show up as a repeated number.
    auto cards = [this](bool month, const char* ym) {
        std::string out;
        for (const std::string& row : Rows(FullyDepreciatedSql(" ", month, ym) + " order by gddm"))
            out += (out.empty() ? "" : " ") + row.substr(0, row.find('|'));
        return out;
    };
    EXPECT_EQ(cards(true, "200306"), "S08 S10");  // sold in June: still June's
    EXPECT_EQ(cards(true, "200307"), "");         // sold before July; S11 not audited
    // All mode: the audited cards at the end of their life or of their value, whatever month.
    std::string done;
    // A life of 5 years ends at 60 depreciated months. The second condition takes cards whose
    // depreciation plus jcz has reached the original value, even if months remain.
    for (const std::string& gddm : Rows("select gddm from FA_Kp where ysh='1' and (yyyf>=yjnx*12 "
                                        "or yz<=ljzj+jcz) order by gddm"))
        done += (done.empty() ? "" : " ") + gddm;
    EXPECT_EQ(cards(false, "200307"), done);
    // Two empty lists would also be equal, so this makes sure that the comparison above covered at
    // least S10.
    EXPECT_NE(done.find("S10"), std::string::npos);
}

}  // namespace
}  // namespace assetdesk::testing
