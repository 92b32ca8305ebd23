/*
 * Checks the row builders of the statistics reports against figures worked out a second way, from
 * the scenario's card states or by plain SQL on the books. A test on the books calls ThreeMonths,
 * which runs the scenario's months, then loads a report and compares it row by row, amounts within
 * half a cent. Cards changed before that call go through the months with the change; cards changed
 * after it show it just in the reports. The tests without the fixture feed hand-made rows or lists
 * to the same builders to reach cases of rounding, grouping and column choice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assetdesk/reports/rows/accrualdetail2.h"
#include "assetdesk/reports/rows/cardinputlist.h"
#include "assetdesk/reports/rows/carddetaillist.h"
#include "assetdesk/reports/rows/categorydepartmentvalue.h"
#include "assetdesk/reports/rows/changetable.h"
#include "assetdesk/reports/rows/departmentdepreciation.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/reports/rows/valuechanges.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/writeoffstatistics.h"
#include "assetdesk/tests/threemonthscenario.h"
#include "platform/base/conversions.h"

namespace assetdesk::testing {
namespace {

// The tests that pass a business date use 20030701, so the last of these is the business month and
// the other two are past.
const char* const Months[] = {"200305", "200306", "200307"};

// An empty `of` matches any code, which is how an empty category or department means no
// restriction. A code shorter than `of` does not match: 02 lies under 02, but not under 0201.
bool Prefix(const std::string& code, const std::string& of) {
    return code.compare(0, of.size(), of) == 0;
}

// The statistics reports over the scenario's three months, against the books.
class StatisticsReports : public ThreeMonthScenario {
protected:
    // The codes of the scenario's cards in code order, with their states at the month's end.
    std::map<std::string, TState> StateMap(const std::string& ym) {
        std::map<std::string, TState> out;
        for (const std::string& gddm : Rows("select gddm from FA_Kp order by gddm"))
            out[gddm] = StateOf(gddm, ym);
        return out;
    }
    // A card's accumulated depreciation at the end of 2002: less every depreciation and change
    // of 2003; none for a card started later.
    std::optional<double> Opening2003(const std::string& gddm) {
        const std::string card = " from FA_Kp where gddm='" + gddm + "'";
        // Dates are text in year, month, day order, so comparing the first six characters compares
        // months. A card that has not passed its audit has no opening either.
        if (Scalar("select ysh" + card) != "1" || Scalar("select left(ksrq,6)" + card) > "200212")
            return std::nullopt;
        double booked = 0;
        // The year's depreciation lies in twelve columns, zj01 to zj12, one for each month, so the
        // column name needs its leading zero.
        for (int m = 1; m <= 12; ++m)
            booked += Number("select isnull(sum(zj" + std::string(m < 10 ? "0" : "") +
                             std::to_string(m) + "),0) from FA_Zjfp where kjnd='2003' and gddm='" +
                             gddm + "'");
        // Works back from the card as it stands now. With 500 accumulated, 60 booked in 2003 and a
        // change from 100 to 140, the opening is 500 - 60 - 40 = 400. The bound 20021299 sorts
        // after any December day and before 20030101. Records with the system's write-off reason
        // are kept out of the changes.
        return Number("select ljzj" + card) - booked -
               Number("select isnull(sum(convert(float,bdhnr)-convert(float,bdqnr)),0) from FA_Bdd "
                      "where gddm='" + gddm + "' and bdrq>'20021299' and ysh='1' and bdlx='L' "
                      "and bmyy<>'资产减少(系统)'");
    }
};

TEST_F(StatisticsReports, CardDetailListShowsTheMonthsCardsAndTotalsThemWithoutWritingTheCards) {
    ThreeMonths();
    // A card of no original value: hidden by the list, counted in its sums, not in its quantity.
    Sql("update FA_Kp set yz=0 where gddm='S06'\nupdate FA_Kp set jz=-1 where gddm='S01'");
    // With `lower` a code takes in the codes under it, so 01 also picks cards of 0101; without it
    // the code must be equal. When both a category and a department are given, a card has to meet
    // both.
    const struct {
        const char *category, *department;
        bool lower;
        std::function<bool(const TState&)> pick;
    } cases[] = {
        {"01", "", true, [](const TState& s) { return Prefix(s.lbdm, "01"); }},
        {"01", "", false, [](const TState& s) { return s.lbdm == "01"; }},
        {"", "02", true, [](const TState& s) { return Prefix(s.bmdm, "02"); }},
        {"02", "02", false, [](const TState& s) { return s.lbdm == "02" && s.bmdm == "02"; }},
        {"0201", "0202", true,
         [](const TState& s) { return Prefix(s.lbdm, "0201") && Prefix(s.bmdm, "0202"); }},
    };
    for (const char* ym : Months)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ym) + " " + c.category + "/" + c.department +
                         (c.lower ? " lower" : ""));
            double yz = 0, ljzj = 0;
            long shown = 0, zero = 0;
            std::vector<std::string> expected;
            for (const auto& [gddm, s] : StateMap(ym)) {
                // A card written off in the month has left the list's books.
                if (!s.shown || s.reduced || !c.pick(s)) continue;
                expected.push_back(gddm);
                yz += s.yz;
                ljzj += s.ljzj;
                ++shown;
                if (s.yz == 0) ++zero;
            }
            const TCardDetailRows rows =
                LoadCardDetailRows(*procedures_, " ", ym, c.category, c.department, c.lower);
            // A choice without cards gives no rows at all, not a total row of zeros.
            if (expected.empty()) {
                EXPECT_TRUE(rows.cards.Empty());
                continue;
            }
            // One row for each card in code order, then the total row, which is why the total is
            // found at expected.size().
            ASSERT_EQ(rows.cards.rows.size(), expected.size() + 1);
            for (std::size_t r = 0; r < expected.size(); ++r)
                EXPECT_EQ(CellText(rows.cards, r, "gddm"), expected[r]);
            const std::size_t t = expected.size();
            EXPECT_EQ(rows.cards.rows[t][rows.cards.Column("gddm")].AsString(), "  合计");
            EXPECT_EQ(rows.zeroValue, zero);
            EXPECT_NEAR(CellNumber(rows.cards, t, "yz"), yz, 0.005);
            EXPECT_NEAR(CellNumber(rows.cards, t, "ljzj"), ljzj, 0.005);
            // The quantity counts the cards that have an original value: if five cards are shown
            // and S06 is one of them, the total says 4.
            EXPECT_NEAR(CellNumber(rows.cards, t, "gdsl"), static_cast<double>(shown - zero),
                        1e-9);
            // Card numbers, rates and the like have no useful sum, so the total row leaves these
            // cells null instead of zero.
            for (const char* never : {"kpbh", "yzjl", "jczl", "zjff", "yyyf", "yynx", "yjnx"})
                EXPECT_TRUE(rows.cards.Value(t, never).IsNull()) << never;
        }
    // S01 was given -1 before the lists were loaded, so a load that worked out the net value in
    // the table itself would show here.
    EXPECT_EQ(Scalar("select jz from FA_Kp where gddm='S01'"), "-1");
    // The code 01 has cards in later months, but none in the books by December 2000.
    EXPECT_TRUE(LoadCardDetailRows(*procedures_, " ", "200012", "01", "", true).cards.Empty());
}

TEST_F(StatisticsReports, WriteOffsListTheAuditedRecordsOfTheRangeWithinTheCodes) {
    ThreeMonths();
    // A write-off waiting for its audit is no write-off yet.
    Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 900, 'S10', '2', '5000', '0', '报废', '20030715', 'x', '0', '0')");
    const std::string s08 = " from FA_Kp where gddm='S08'";
    // S08, written off in June, is the one record to find. The first case also covers July, where
    // the unaudited record of S10 lies, and must still count 1. The code 0'1 checks that a quote
    // inside a code is escaped and does not break the statement, and the range from 07 to 06 is
    // empty because it runs backwards.
    const struct {
        const char *from, *to, *category, *department;
        int count;
    } cases[] = {{"05", "07", "", "", 1},  {"06", "06", "02", "01", 1}, {"05", "05", "", "", 0},
                 {"06", "07", "01", "", 0}, {"06", "06", "", "0'1", 0}, {"07", "06", "", "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to + " " + c.category + "/" + c.department);
        const TIncreaseDecreaseQuery q{" ", "2003", c.from, c.to, c.category, c.department};
        // Count and list are separate statements built from the same query, so both are held to
        // the same number.
        EXPECT_EQ(Scalar(WriteOffCountSql(q)), std::to_string(c.count));
        const TQueryRows rows = db_->Select(WriteOffListSql(q));
        ASSERT_EQ(rows.rows.size(), static_cast<std::size_t>(c.count));
        // With no rows there is no row 0 to read below.
        if (c.count == 0) continue;
        EXPECT_EQ(CellText(rows, 0, "gddm"), "S08");
        EXPECT_EQ(CellText(rows, 0, "bdrq"), "20030620");
        EXPECT_EQ(CellText(rows, 0, "bmyy"), "出售");
        EXPECT_EQ(CellText(rows, 0, "jsr"), "x");
        // The amounts expected are those the card itself still carries in FA_Kp after its
        // write-off.
        EXPECT_NEAR(CellNumber(rows, 0, "yz"), Number("select yz" + s08), 0.005);
        EXPECT_NEAR(CellNumber(rows, 0, "ljzj"), Number("select ljzj" + s08), 0.005);
        EXPECT_NEAR(CellNumber(rows, 0, "jcz"), Number("select jcz" + s08), 0.005);
    }
}

TEST_F(StatisticsReports, AccrualDetailByCategoryFollowsTheBooksAtTheMonthAndTheYearsStart) {
    ThreeMonths();
    const std::vector<TCodeName> categories = LoadCodeList(*db_, CategoryListSql(" "));
    // Each card's own opening, wherever it stood at the end of 2002.
    std::map<std::string, double> opening;
    // Worked out once, before the loops, because the opening depends neither on the month nor on
    // the department chosen.
    for (const std::string& gddm : Rows("select gddm from FA_Kp"))
        if (auto o = Opening2003(gddm)) opening[gddm] = *o;
    const struct {
        const char *column, *department;
    } cases[] = {{"sybmdm", ""}, {"sybmdm", "02"}, {"bmdm", "0202"}, {"bmdm", "01"}};
    // The report can be asked by either of a card's two department codes; the expected figures
    // must use the same one as the column passed in.
    auto code = [](const TState& s, const std::string& column) {
        return column == "bmdm" ? s.bmdm : s.sybmdm;
    };
    for (const char* ym : Months)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ym) + " " + c.column + " " + c.department);
            const auto states = StateMap(ym);
            const TReportRows rows =
                LoadAccrualDetail2Rows(*procedures_, " ", ym, categories, c.column, c.department);
            // Walks the report in step with the expected order: a category row, then the cards
            // directly in it, then the next category.
            std::size_t r = 0;
            for (const TCodeName& category : categories) {
                // Categories without cards have their row too. The first letter of collbdm tells
                // the rows apart: l before a category code, g before a card code.
                ASSERT_LT(r, rows.Count());
                EXPECT_EQ(rows.At(r, "collbdm"), "l" + category.code);
                double yz = 0, ljzj = 0, yzj = 0, start = 0;
                std::vector<std::string> own;
                for (const auto& [gddm, s] : states) {
                    // A category sums the cards of its whole branch. A card of 0101 counts in the
                    // rows of both 01 and 0101, but is listed as a card under 0101 alone.
                    if (!s.shown || !Prefix(code(s, c.column), c.department) ||
                        !Prefix(s.lbdm, category.code))
                        continue;
                    yz += s.yz;
                    ljzj += s.ljzj;
                    yzj += s.yzj;
                    // A card without an opening adds nothing here, so all its depreciation counts
                    // as this year's.
                    if (opening.count(gddm)) start += opening.at(gddm);
                    if (s.lbdm == category.code) own.push_back(gddm);
                }
                auto cell = [&](std::size_t row, const char* column) {
                    // A blank cell reads as 0, so the check does not depend on whether a zero is
                    // shown or left out.
                    return base::StrToFloatDef(rows.At(row, column), 0);
                };
                EXPECT_NEAR(cell(r, "colyz"), yz, 0.005) << category.code;
                EXPECT_NEAR(cell(r, "colljzj"), ljzj, 0.005) << category.code;
                EXPECT_NEAR(cell(r, "coljz"), yz - ljzj, 0.005) << category.code;
                EXPECT_NEAR(cell(r, "colbqzj"), yzj, 0.005) << category.code;
                EXPECT_NEAR(cell(r, "colncljzj"), start, 0.005) << category.code;
                // This year's part is the accumulated amount less the opening: 500 at the month's
                // end over 360 at the start of the year gives 140.
                EXPECT_NEAR(cell(r, "colbnljzj"), ljzj - start, 0.005) << category.code;
                ++r;
                // Each card once, under its own category.
                for (const std::string& gddm : own) {
                    ASSERT_LT(r, rows.Count());
                    EXPECT_EQ(rows.At(r, "collbdm"), "g" + gddm);
                    const TState& s = states.at(gddm);
                    const double o = opening.count(gddm) ? opening.at(gddm) : 0;
                    EXPECT_NEAR(cell(r, "colljzj"), s.ljzj, 0.005) << gddm;
                    EXPECT_NEAR(cell(r, "colncljzj"), o, 0.005) << gddm;
                    EXPECT_NEAR(cell(r, "colbnljzj"), s.ljzj - o, 0.005) << gddm;
                    // A card's name is indented one space more than its category's code is long,
                    // so under 0101 it begins after five spaces.
                    EXPECT_EQ(rows.At(r, "colzcmc"),
                              std::string(category.code.size() + 1, ' ') + "资产" + gddm);
                    ++r;
                }
            }
            // Nothing may be left over: no further cards and no total row.
            EXPECT_EQ(r, rows.Count());
        }
}

TEST(AccrualDepartments, TheBoxListsAllTheFirstLevelOrTheDetailDepartments) {
    // Department 02 carries 3, which agrees with itself and the two departments under it; the
    // others carry 1. The detail list keeps those with 1, so 01 appears both as a first-level and
    // as a detail department while 02 drops out.
    const std::vector<TAccrualDepartment> departments = {
        {"01", "行政部", 1}, {"02", "生产部", 3}, {"0201", "一车间", 1}, {"0202", "二车间", 1}};
    using V = std::vector<std::string>;
    EXPECT_EQ(DepartmentBoxItems(departments, TDepartmentShow::All, "2-2").size(), 4u);
    EXPECT_EQ(DepartmentBoxItems(departments, TDepartmentShow::FirstLevel, "2-2"),
              (V{"01 行政部", "02 生产部"}));
    EXPECT_EQ(DepartmentBoxItems(departments, TDepartmentShow::Detail, "2-2"),
              (V{"01 行政部", "0201 一车间", "0202 二车间"}));
}

TEST_F(StatisticsReports, OriginalValueChangesListEachAuditedMovementAndTotalThem) {
    ThreeMonths();
    const TValueChangeQuery q{" ", "2003", "05", "07", "20030701"};
    // The flag false asks for changes of the original value; the depreciation test passes true to
    // the same function.
    const TQueryRows changes = db_->Select(ValueChangeSql(q, false));
    const TReportRows rows = LoadOriginalValueChangeRows(changes);
    const std::string audited = " from FA_Bdd where ysh='1' and bdrq between '20030501' and '20030731'";
    // Type 1 brings in the whole new value and type Z just the rise: from 100 to 130 it adds 30.
    // The decreases mirror this, type 2 taking out the whole old value and type J the fall. The
    // contents before and after a change are converted to numbers before they are summed.
    const double increase =
        Number("select isnull(sum(convert(float,bdhnr)),0)" + audited + " and bdlx='1'") +
        Number("select isnull(sum(convert(float,bdhnr)-convert(float,bdqnr)),0)" + audited +
               " and bdlx='Z'");
    const double decrease =
        Number("select isnull(sum(convert(float,bdqnr)),0)" + audited + " and bdlx='2'") +
        Number("select isnull(sum(convert(float,bdqnr)-convert(float,bdhnr)),0)" + audited +
               " and bdlx='J'");
    const std::size_t records = static_cast<std::size_t>(
        Number("select count(*)" + audited + " and bdlx in ('Z','J','1','2')"));
    // One row for each audited record of the four types, then the total.
    ASSERT_EQ(rows.Count(), records + 1);
    // The rows are summed separately from the total row, so an error in the rows is not hidden by
    // a total that happens to be right, nor the other way round.
    double up = 0, down = 0;
    for (std::size_t r = 0; r < records; ++r) {
        up += base::StrToFloatDef(rows.At(r, "ColZje"), 0);
        down += base::StrToFloatDef(rows.At(r, "ColJse"), 0);
    }
    EXPECT_NEAR(up, increase, 0.005);
    EXPECT_NEAR(down, decrease, 0.005);
    EXPECT_EQ(rows.At(records, "ColZjfs"), "合计");
    EXPECT_NEAR(base::StrToFloatDef(rows.At(records, "ColZje"), 0), increase, 0.005);
    EXPECT_NEAR(base::StrToFloatDef(rows.At(records, "ColJse"), 0), decrease, 0.005);
    EXPECT_EQ(rows.At(0, "ColZjfs"), "新增资产");  // S07 on 10 May
    EXPECT_EQ(rows.At(0, "ColMonth"), "05");
    EXPECT_EQ(rows.At(0, "ColDay"), "10");
    // A month of no movement: no rows, no total.
    EXPECT_TRUE(LoadOriginalValueChangeRows(
                    db_->Select(ValueChangeSql({" ", "2003", "07", "07", "20030701"}, false)))
                    .Empty());
}

TEST_F(StatisticsReports, DepreciationChangesTotalEachMonthsChangesWriteOffsAndCharge) {
    ThreeMonths();
    const TValueChangeQuery q{" ", "2003", "05", "07", "20030701"};
    const TReportRows rows =
        LoadDepreciationChangeRows(*db_, q, db_->Select(ValueChangeSql(q, true)));
    double allUp = 0, allDown = 0;
    std::size_t r = 0;
    for (const char* m : {"05", "06", "07"}) {
        SCOPED_TRACE(m);
        const std::string month = std::string("2003") + m;
        const std::string changes = " from FA_Bdd where ysh='1' and bdlx='L' and left(bdrq,6)='" +
                                    month + "' and bmyy<>'资产减少(系统)'";
        // The month's whole charge is one amount, summed over the cards of the year from that
        // month's column.
        const double charge =
            Number("select isnull(sum(zj" + std::string(m) + "),0) from FA_Zjfp where kjnd='2003'");
        // Changes of type L are split by direction: a rise joins the charge as an increase, and a
        // fall becomes a decrease below.
        const double up = charge + Number("select isnull(sum(convert(float,bdhnr)-convert(float,"
                                          "bdqnr)),0)" + changes + " and convert(float,bdhnr)>"
                                          "convert(float,bdqnr)");
        // A written-off card takes its accumulated depreciation out in the month of zxrq. That
        // amount is read from the card, and the system's own change records for write-offs are
        // left out of both sums, so the write-off has a single source.
        const double down =
            Number("select isnull(sum(convert(float,bdqnr)-convert(float,bdhnr)),0)" + changes +
                   " and convert(float,bdhnr)<convert(float,bdqnr)") +
            Number("select isnull(sum(ljzj),0) from FA_Kp where yzx='1' and left(zxrq,6)='" +
                   month + "' and ljzj>0.0001");
        double rowsUp = 0, rowsDown = 0;
        // Reads one month's rows up to its subtotal, whose label starts with six spaces. The
        // position r is kept from month to month, so the groups must follow each other without
        // gaps and in month order.
        for (; r < rows.Count() && rows.At(r, "ColZjfs") != "      月合计"; ++r) {
            EXPECT_EQ(rows.At(r, "ColMonth"), m);
            EXPECT_NE(rows.At(r, "colYY"), "资产减少(系统)");
            rowsUp += base::StrToFloatDef(rows.At(r, "ColZje"), 0);
            rowsDown += base::StrToFloatDef(rows.At(r, "ColJse"), 0);
            if (rows.At(r, "ColZjfs") == "月折旧") {
                // The charge of the business month carries the day of the business date, 01 from
                // 20030701; the two past months show 25.
                EXPECT_EQ(rows.At(r, "ColDay"), std::string(m) == "07" ? "01" : "25");
            }
        }
        // The loop above also ends when the rows run out, so this makes sure it stopped at a
        // subtotal.
        ASSERT_LT(r, rows.Count());
        EXPECT_NEAR(rowsUp, up, 0.005);
        EXPECT_NEAR(rowsDown, down, 0.005);
        EXPECT_EQ(rows.At(r, "ColMonth"), m);
        EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "ColZje"), 0), up, 0.005);
        EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "ColJse"), 0), down, 0.005);
        allUp += up;
        allDown += down;
        ++r;
    }
    // After the three month groups just the grand total may remain.
    ASSERT_EQ(r + 1, rows.Count());
    EXPECT_EQ(rows.At(r, "ColZjfs"), "合计");
    EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "ColZje"), 0), allUp, 0.005);
    EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "ColJse"), 0), allDown, 0.005);
    // A year without depreciation or changes: no row at all.
    EXPECT_TRUE(LoadDepreciationChangeRows(*db_, {" ", "2002", "01", "12", "20030701"}, {}).Empty());
}

TEST_F(StatisticsReports, DepartmentDepreciationSumsEachMonthsChargeByTheDepartmentCharged) {
    ThreeMonths();
    // A name charged that no department with an account has keeps a row of its own.
    Sql("update FA_Zjfp set bmmc06='外协部' where gddm='S03'\n"
        "delete FA_Bmzj\n"
        "insert into FA_Bmzj (gsdm, bmdm, kmdm) select gsdm, bmdm, '5101' from PubBmxx where "
        "gsdm=' ' and bmdm<>'02'\n"
        "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '02', ' ')");
    const std::vector<TCodeName> departments =
        LoadCodeList(*db_, DepreciationDepartmentsSql(" "));
    ASSERT_FALSE(departments.empty());
    const std::vector<int> months = BookedMonths("20030501", "20030701", 2003);
    ASSERT_EQ(months, (std::vector<int>{5, 6, 7}));
    const TDepartmentDepreciation result =
        LoadDepartmentDepreciationRows(*db_, " ", "2003", months, departments);
    EXPECT_EQ(result.failedMonths, 0);
    const TReportRows& rows = result.rows;
    ASSERT_GE(rows.Count(), 2u);
    std::map<int, double> columnTotal;
    double all = 0;
    bool outside = false;
    for (std::size_t r = 0; r + 1 < rows.Count(); ++r) {
        const std::string name = rows.At(r, "ColBMmc");
        SCOPED_TRACE(name);
        std::string code;
        // The depreciation records hold the department's name for each month, so the code has to
        // be found by name. A name missing from the list leaves the code empty, and the report
        // must show it empty as well.
        for (const TCodeName& d : departments)
            if (d.name == name) code = d.code;
        EXPECT_EQ(rows.At(r, "ColBMdm"), code);
        outside = outside || (name == "外协部" && code.empty());
        double year = 0;
        for (int m = 1; m <= 12; ++m) {
            const std::string mm = (m < 10 ? "0" : "") + std::to_string(m);
            const double charged = Number("select isnull(sum(zj" + mm + "),0) from FA_Zjfp where "
                                          "kjnd='2003' and bmmc" + mm + "='" + name + "'");
            // Two columns come before the months, so month m is at m + 1: January at 2, December
            // at 13.
            const std::string cell = rows.At(r, DepartmentDepreciationColumns[m + 1]);
            // Months before the first booked one must be blank text; a 0 would pass the numeric
            // check below but not this one.
            if (m < 5) {
                EXPECT_EQ(cell, "") << m;
            }
            EXPECT_NEAR(base::StrToFloatDef(cell, 0), charged, 0.005) << m;
            year += charged;
            columnTotal[m] += charged;
        }
        EXPECT_NEAR(base::StrToFloatDef(rows.At(r, "colcom"), 0), year, 0.005);
        all += year;
    }
    // Makes sure the row of the unlisted name was really met, since the loop alone would pass
    // without it.
    EXPECT_TRUE(outside);
    const std::size_t t = rows.Count() - 1;
    EXPECT_EQ(rows.At(t, "ColBMmc"), "总计");
    for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR(base::StrToFloatDef(rows.At(t, DepartmentDepreciationColumns[m + 1]), 0),
                    columnTotal[m], 0.005);
    EXPECT_NEAR(base::StrToFloatDef(rows.At(t, "colcom"), 0), all, 0.005);
    // Set against the books without any grouping by department, so a charge lost from the rows,
    // such as that of the unlisted name, would show as a difference.
    EXPECT_NEAR(all, Number("select sum(zj05+zj06+zj07) from FA_Zjfp where kjnd='2003'"), 0.005);
    // A year without depreciation: the total row of zeros alone.
    const TReportRows none =
        LoadDepartmentDepreciationRows(*db_, " ", "2002", {1, 2}, departments).rows;
    ASSERT_EQ(none.Count(), 1u);
    EXPECT_EQ(none.At(0, "colcom"), "0");
}

TEST(DepreciationYears, TheMonthsBookedAndTheYearsOffered) {
    // The first year begins in the start month and a later one in January; the business year ends
    // in the business month and an earlier one in December. Thus 20020301 to 20030701 gives 3 to
    // 12 for 2002 and 1 to 7 for 2003. A year outside this span is refused with a message that
    // names one year if the span has just one, otherwise the first and the last.
    const struct {
        const char *start, *business;
        int year, from, to;
        const char* refusal;
    } cases[] = {
        {"20030301", "20030701", 2003, 3, 7, ""},
        {"20020301", "20030701", 2002, 3, 12, ""},
        {"20020301", "20030701", 2003, 1, 7, ""},
        {"20010301", "20030701", 2002, 1, 12, ""},
        {"20030301", "20030701", 2002, 0, 0, "可以选择的会计年度为:2003"},
        {"20020301", "20030701", 2004, 0, 0, "可以选择的会计年度范围:2002年--2003年"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + std::to_string(c.year));
        EXPECT_EQ(DepreciationYearRefusal(c.start, c.business, c.year), c.refusal);
        // A `from` of 0 marks a refused year, which has no months to check.
        if (c.from == 0) continue;
        const std::vector<int> months = BookedMonths(c.start, c.business, c.year);
        ASSERT_FALSE(months.empty());
        EXPECT_EQ(months.front(), c.from);
        EXPECT_EQ(months.back(), c.to);
    }
}

// Walks a change table: each row's opening + increase - decrease = closing, the total row that
// of the column sums; the openings and closings by category against `opening` and `closing`.
void CheckChangeTable(const TReportRows& rows, const std::map<std::string, double>& opening,
                      const std::map<std::string, double>& closing) {
    auto cell = [&rows](std::size_t r, const char* column) {
        return base::StrToFloatDef(rows.At(r, column), 0);
    };
    // The expected rows come from `closing`, so a category with an opening must also have an entry
    // there. A failed ASSERT leaves just this helper and not the calling test, and it needs a
    // function that returns void.
    ASSERT_EQ(rows.Count(), closing.size() + 1);
    double sums[4] = {0, 0, 0, 0};
    std::size_t r = 0;
    for (const auto& [lbdm, value] : closing) {
        SCOPED_TRACE(lbdm);
        EXPECT_EQ(rows.At(r, "lbdm"), lbdm);
        // A category that first appears this year opens at 0.
        const double was = opening.count(lbdm) ? opening.at(lbdm) : 0;
        EXPECT_NEAR(cell(r, "snjz"), was, 0.005);
        EXPECT_NEAR(cell(r, "bnjc"), value, 0.005);
        EXPECT_NEAR(cell(r, "snjz") + cell(r, "bnzj") - cell(r, "bnjs"), cell(r, "bnjc"), 1e-6);
        // A row shows the net change of its category on one side alone: from 50 to 70 is an
        // increase of 20 and a decrease of 0, whatever movements lay between.
        EXPECT_TRUE(cell(r, "bnzj") == 0 || cell(r, "bnjs") == 0);
        int c = 0;
        // The sums are filled by position, so the column order here must be the same as in the
        // loop over the total row.
        for (const char* column : {"snjz", "bnzj", "bnjs", "bnjc"}) sums[c++] += cell(r, column);
        ++r;
    }
    EXPECT_EQ(rows.At(r, "lbmc"), "合计");
    int c = 0;
    for (const char* column : {"snjz", "bnzj", "bnjs", "bnjc"})
        EXPECT_NEAR(cell(r, column), sums[c++], 0.005) << column;
    // The balance holds in the total row too, although both its increase and its decrease may be
    // above zero.
    EXPECT_NEAR(cell(r, "snjz") + cell(r, "bnzj") - cell(r, "bnjs"), cell(r, "bnjc"), 1e-6);
}

TEST_F(StatisticsReports, ChangeTableOpensWithTheYearBeforeAndClosesWithTheYearsEndMonthByMonth) {
    // The checks run inside the callback; the count proves that it was really called, once for
    // each month.
    int seen = 0;
    ThreeMonths([&](const std::string& ym) {
        SCOPED_TRACE(ym);
        ++seen;
        // The year's end is the cards as they stand: nothing is dated after the month.
        std::map<std::string, double> opening, closing;
        // Cards are grouped by the category they had at that year's end, so a card moved to
        // another category in 2003 opens under the old code and closes under the new one.
        for (const auto& [gddm, s] : StateMap("200212"))
            if (s.shown) opening[s.lbdm] += s.yz;
        for (const auto& [gddm, s] : StateMap("200312"))
            if (s.shown) closing[s.lbdm] += s.yz;
        CheckChangeTable(LoadChangeTableRows(*procedures_, "%", 2003), opening, closing);
    });
    EXPECT_EQ(seen, 3);
    // No card at either year's end: no rows, no total.
    EXPECT_TRUE(LoadChangeTableRows(*procedures_, "%", 2000).Empty());
}

// The procedure's rows of a year's end, by hand.
class TYearEnds : public IProcedureChannel {
public:
    std::map<std::string, TQueryRows> rows;  // by "@sYM"
    TQueryRows Open(const std::string&, const TProcedureArgs& args) override {
        // Picks the rows by the month argument and ignores the procedure's name. A month that was
        // not filled in gives a result without columns or rows.
        for (const auto& [name, value] : args)
            if (name == "@sYM") return rows[value];
        return {};
    }
    void Execute(const std::string&, const TProcedureArgs&) override {}
};

TEST(ChangeTable, AFallBelowATenThousandthIsNoIncreaseAndCompaniesKeepTheirRows) {
    TYearEnds ends;
    const std::vector<std::string> columns = {"gsdm", "lbdm", "lbmc", "yz"};
    // Category 01 occurs in both companies, so merging by category alone would give one row fewer
    // than expected.
    ends.rows["200212"] = {columns, {{"A", "01", "房屋", 100.0}, {"B", "01", "房屋", 50.0}}};
    ends.rows["200312"] = {columns,
                           {{"A", "01", "房屋", 99.99996}, {"B", "01", "房屋", 70.0},
                            {"B", "02", "机器", 5.0}}};
    const TReportRows rows = LoadChangeTableRows(ends, "%", 2003);
    ASSERT_EQ(rows.Count(), 4u);
    // The fall from 100 to 99.99996 is 0.00004, less than a ten-thousandth, and so appears neither
    // as an increase nor as a decrease.
    EXPECT_EQ(rows.At(0, "bnzj"), "0");
    EXPECT_EQ(rows.At(0, "bnjs"), "0");
    EXPECT_EQ(rows.At(1, "snjz"), "50");
    EXPECT_EQ(rows.At(1, "bnzj"), "20");
    // Company B has no opening for category 02, so its whole closing value of 5 is the increase.
    EXPECT_EQ(rows.At(2, "snjz"), "0");
    EXPECT_EQ(rows.At(2, "bnzj"), "5");
    // 99.99996 + 70 + 5 is 174.99996, which is shown as 175.
    EXPECT_EQ(rows.At(3, "bnjc"), "175");
}

TEST_F(StatisticsReports, OriginalDataListShowsTheEnteredCardsAsTheyWereAudited) {
    // The cards pass their audit again: each gets its audited copy.
    Sql("update FA_Kp set ysh='0' where ysh='1'\nupdate FA_Kp set ysh='1' where gddm<>'S11'");
    // The months run after the audits, so the copies hold the figures from before the months'
    // changes.
    ThreeMonths();
    auto codes = [](const TQueryRows& rows) {
        std::vector<std::string> out;
        for (std::size_t r = 0; r < rows.rows.size(); ++r) out.push_back(CellText(rows, r, "gddm"));
        // The order of the rows is not under test here, so the codes are sorted before comparing.
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    // The lists name the cards entered in the month, with S11 still among them; it is taken out
    // below. S01 and S09 lie in categories under 01, so they drop out without `lower`. The last
    // case asks for June with the prefix 0 and still finds nothing, which shows that the month
    // restricts the list as well.
    const struct {
        const char *ym, *category, *department;
        bool lower;
        V cards;
    } cases[] = {
        {"200101", "01", "", true, {"S01", "S04", "S06", "S09", "S10"}},
        {"200101", "01", "", false, {"S04", "S06", "S10"}},
        {"200101", "", "02", true, {"S02", "S03", "S04", "S05", "S09", "S11"}},
        {"200101", "02", "02", false, {}},
        {"200305", "02", "", true, {"S07"}},
        {"200306", "", "0", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ym) + " " + c.category + "/" + c.department);
        bool entered = false;
        const TQueryRows rows = LoadOriginalDataRows(*db_, " ", c.ym, c.category, c.department,
                                                     c.lower, &entered);
        V expected = c.cards;
        // The card taken back out of the books lost its copy.
        expected.erase(std::remove(expected.begin(), expected.end(), "S11"), expected.end());
        EXPECT_EQ(codes(rows), expected);
    }
    // The copy holds the card as audited: before June's rise of its value and change of category.
    const TQueryRows s01 = LoadOriginalDataRows(*db_, " ", "200101", "0101", "01", false);
    ASSERT_EQ(s01.rows.size(), 1u);
    EXPECT_NEAR(CellNumber(s01, 0, "yz"), 120000, 0.005);
    // The same card now holds 3000 more, so the 120000 above can have come from the copy alone.
    EXPECT_NEAR(Number("select yz from FA_Kp where gddm='S01'"), 123000, 0.005);
}

TEST_F(StatisticsReports, CategoryDepartmentValuesSumTheCompanysCardsByTheirOwnCodes) {
    ThreeMonths();
    // Another company's card counts for nothing here.
    Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, bmdm, ksrq, lrrq, lrr, "
        "bzpz, ysh, yzx) values ('X', 1, 'X01', '01', '房屋', '他司', 2, 99999, '01', "
        "'20010101', '20010101', '李', '0', '1', '0')");
    const std::vector<TCodeName> categories = LoadCodeList(*db_, CategoryListSql(" "));
    std::vector<TCodeName> shown, hidden;
    // The chosen codes are given out of order on purpose: the split keeps the order of the
    // department list, so 01 comes first. The department not chosen goes to `hidden`.
    SplitDepartments(LoadCodeList(*db_, DepartmentListSql(" ")), {"0201", "01", "0202"}, shown,
                     hidden);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].code, "01");
    ASSERT_EQ(hidden.size(), 1u);
    for (const char* year : {"2003", "2000"}) {
        SCOPED_TRACE(year);
        const TCategoryDepartmentValues v =
            LoadCategoryDepartmentValues(*db_, " ", year, categories, shown);
        EXPECT_EQ(v.captions, (std::vector<std::string>{"固定资产类别", "01 行政部", "0201 一车间",
                                                        "0202 二车间", "小计", "合计"}));
        ASSERT_EQ(v.rows.Count(), categories.size() + 1);
        // Indexed like the report's cells; place 0 stays unused because that cell holds the
        // category's caption.
        double column[6] = {0, 0, 0, 0, 0, 0};
        for (std::size_t r = 0; r < categories.size(); ++r) {
            double row = 0;
            for (std::size_t c = 1; c <= 3; ++c) {
                // Codes are compared whole, so a card of 0101 does not count in the row of 01, and
                // the total row can add up all categories without counting a card twice. A card
                // counts from its year of entry on, so the year asked takes in the earlier ones.
                const double books = Number(
                    "select isnull(sum(yz),0) from FA_Kp where gsdm=' ' and bmdm='" +
                    shown[c - 1].code + "' and lbdm='" + categories[r].code +
                    "' and left(lrrq,4)<='" + year + "'");
                EXPECT_NEAR(base::StrToFloatDef(v.rows.cells[r][c], 0), books, 0.005);
                row += books;
            }
            // Cells 1 to 3 are the departments, 4 the subtotal and 5 the total. Three departments
            // make a single group, so the subtotal and the total are equal.
            EXPECT_NEAR(base::StrToFloatDef(v.rows.cells[r][4], 0), row, 0.005);
            EXPECT_NEAR(base::StrToFloatDef(v.rows.cells[r][5], 0), row, 0.005);
            for (std::size_t c = 1; c < 6; ++c) column[c] += base::StrToFloatDef(v.rows.cells[r][c], 0);
        }
        const std::size_t t = categories.size();
        EXPECT_EQ(v.rows.cells[t][0], "        总计");
        for (std::size_t c = 1; c < 6; ++c)
            EXPECT_NEAR(base::StrToFloatDef(v.rows.cells[t][c], 0), column[c], 0.005);
    }
}

// A database with no cards: the columns alone.
class TNoCards : public ICardDatabase {
public:
    TQueryRows Select(const std::string&) override { return {{"bmdm", "lbdm", "gslbyz"}, {}}; }
    void Execute(const std::string&) override {}
};

TEST(CategoryDepartmentValues, FiveDepartmentsAndASubtotalAGroupThenTheTotal) {
    // In a layout C is the category column, D a department, S a subtotal and T the total. A
    // subtotal closes each group of five and also a shorter last group: 7 departments give 5, a
    // subtotal, 2, a subtotal. Exactly 5 or 10 start no empty group, and no departments give no
    // subtotal.
    const struct {
        int departments;
        const char* layout;
    } cases[] = {{0, "C T"}, {5, "C DDDDD S T"}, {7, "C DDDDD S DD S T"},
                 {10, "C DDDDD S DDDDD S T"}};
    for (const auto& c : cases) {
        std::vector<TCodeName> shown;
        // The codes start at 10 and the captions join code and name, so none of them can be taken
        // for one of the fixed captions below.
        for (int i = 0; i < c.departments; ++i) shown.push_back({std::to_string(10 + i), "部"});
        TNoCards db;
        const TCategoryDepartmentValues v =
            LoadCategoryDepartmentValues(db, " ", "2003", {{"01", "房屋"}}, shown);
        std::string layout;
        for (const std::string& caption : v.captions) {
            const char kind = caption == "固定资产类别" ? 'C'
                              : caption == "小计"       ? 'S'
                              : caption == "合计"       ? 'T'
                                                        : 'D';
            // A space is put between kinds but not between two departments, so a run of
            // departments reads as one word such as DDDDD.
            if (!layout.empty() && (kind != 'D' || layout.back() != 'D')) layout += ' ';
            layout += kind;
        }
        EXPECT_EQ(layout, c.layout) << c.departments;
        // With no cards the corner cell shows 0 and not a blank, even when there are no
        // departments.
        EXPECT_EQ(v.rows.cells.back().back(), "0");
    }
}

TEST_F(StatisticsReports, CardInputListsShowTheMonthsEntriesAsEnteredWithTheMonthsLeftToCount) {
    // An opening card entered in May, started the year before, five months depreciated then.
    Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, jz, "
        "yjnx, yynx, yyyf, bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx, "
        "zjfs) values (' ', 12, 'S12', '02', '机器', '资产S12', 2, 9000, 500, 360, 0.04, 8500, 10, "
        "24, 5, '01', '行政部', '01', '行政部', '11', '在用', '20020101', '20030510', '李', '0', "
        "'1', '0', '直接购入')");
    ThreeMonths();
    const double july = Number("select isnull(sum(zj07),0) from FA_Zjfp where kjnd='2003'");
    // Checked first because the months expected below count the charges booked so far, July's
    // among them.
    ASSERT_NE(july, 0);  // the business month is depreciated
    // Rebuilds the months column from the books: n is the number of months in which the card was
    // charged, y the number it carries now. Without charges y stands; otherwise the result is y -
    // n + 1, or 0 if y is not above n. So y = 8 with n = 3 gives 6, and y = 3 with n = 3 gives 0.
    auto expectedMonths = [&](const std::string& gddm) {
        int n = 0;
        for (int m = 1; m <= 12; ++m)
            n += static_cast<int>(Number("select count(*) from FA_Zjfp where gddm='" + gddm +
                                         "' and zj" + std::string(m < 10 ? "0" : "") +
                                         std::to_string(m) + ">0"));
        const int y = static_cast<int>(Number("select yyyf from FA_Kp where gddm='" + gddm + "'"));
        return n == 0 ? y : y <= n ? 0 : y - n + 1;
    };
    struct TCase {
        const char* ym;
        char kind;
        const char *category, *department;
    };
    for (const TCase& c : {TCase{"200305", 'A', "", ""}, TCase{"200305", 'I', "", ""},
                           TCase{"200101", 'A', "", "02"}, TCase{"200101", 'A', "0101", ""},
                           TCase{"200101", 'I', "", ""}}) {
        SCOPED_TRACE(std::string(c.ym) + c.kind + c.category + "/" + c.department);
        std::vector<std::string> expected;
        for (const TCardRow& card : CardRows()) {
            if (std::string(card.gddm) == "S11") continue;  // no longer audited
            // Kind A lists cards by their starting month, so the scenario's cards are expected
            // under A alone.
            if (std::string(card.ksrq).substr(0, 6) != c.ym || c.kind != 'A') continue;
            // Category and department must be equal here; codes under them are not taken in.
            if (*c.category && card.lbdm != std::string(c.category)) continue;
            if (*c.department && card.bmdm != std::string(c.department)) continue;
            expected.push_back(card.gddm);
        }
        if (std::string(c.ym) == "200305" && c.kind == 'I') expected.push_back("S12");
        const TQueryRows rows = LoadCardInputRows(
            *procedures_, *db_, {" ", c.ym, c.category, c.department, c.kind, "20030701"});
        ASSERT_EQ(rows.rows.size(), expected.size());
        for (std::size_t r = 0; r < expected.size(); ++r) {
            // Compared by position, so the list must also keep the order of the scenario's cards.
            EXPECT_EQ(CellText(rows, r, "gddm"), expected[r]);
            EXPECT_EQ(static_cast<int>(CellNumber(rows, r, "yyyf")), expectedMonths(expected[r]))
                << expected[r];
        }
    }
    // As entered: S07 before any depreciation, S12 with its opening figures.
    const TQueryRows may = LoadCardInputRows(*procedures_, *db_, {" ", "200305", "", "", 'I', "20030701"});
    ASSERT_EQ(may.rows.size(), 1u);
    EXPECT_NEAR(CellNumber(may, 0, "ljzj"), 500, 0.005);
    EXPECT_NEAR(CellNumber(may, 0, "yz"), 9000, 0.005);
}

TEST(CardItemColumns, LeaveOutTheMarksAndInTheAdministrativeEditionTheDepreciation) {
    TQueryRows items{{"Fname", "name", "FType"},
                     {{"gddm", "代码", "C"},
                      {"ljzj", "累计折旧", "N"},
                      {"ysh", "审核", "C"},
                      {"jczl", "净残值率", "N"},
                      {"yzjl", "月折旧率", "N"},
                      {"yz", "原值", "N"},
                      {"gdsl", "数量", "N"},
                      {"kpbh", "卡片编号", "I"},
                      {"ksrq", "开始日期", "D"},
                      {"gsdm", "公司代码", "C"},
                      {"zxrq", "注销日期", "D"}}};
    // Writes each column as name, type and decimals, so one text comparison covers the choice, the
    // order and the format of the columns.
    auto names = [](const std::vector<TCardItemColumn>& columns) {
        std::string out;
        for (const auto& c : columns)
            out += c.name + ":" + c.type + std::to_string(c.decimals) + " ";
        return out;
    };
    // The 3 and the 5 are the decimals of jczl and yzjl; other numbers have 2, and the remaining
    // types 0. Two columns are not in the item table: gdmc follows gddm, and zjffmc comes last.
    // The items ysh and gsdm are left out.
    EXPECT_EQ(names(CardItemColumns(items, false, true, 3, 5)),
              "gddm:C0 gdmc:C0 ljzj:N2 jczl:N3 yzjl:N5 yz:N2 gdsl:N2 kpbh:I0 ksrq:D0 zxrq:D0 "
              "zjffmc:C0 ");
    // With both flags turned round, the columns ljzj, jczl, yzjl and zjffmc are gone and the
    // others keep their order.
    EXPECT_EQ(names(CardItemColumns(items, true, false, 3, 5)),
              "gddm:C0 gdmc:C0 yz:N2 gdsl:N2 kpbh:I0 ksrq:D0 zxrq:D0 ");
    // The group's list shows the company and leaves out the write-off date.
    EXPECT_EQ(names(GroupCardItemColumns(items, 3, 5)),
              "gddm:C0 gdmc:C0 ljzj:N2 jczl:N3 yzjl:N5 yz:N2 gdsl:N2 kpbh:I0 ksrq:D0 gsdm:C0 "
              "zjffmc:C0 ");
}

}  // namespace
}  // namespace assetdesk::testing
