// The income-tax list over a real account set: the tax of sixty employees on both sides of
// every bracket's edge against values worked out here from the brackets in whole cents, the
// rounding, the filter conditions and their probes, the withholding scope and the taxable
// item, the rate subtotals.

#include "paydesk/tax/incometaxlist.h"

#include <gmock/gmock.h>

#include <cstdint>

#include "paydesk/wages/wagedatareader.h"
#include "platform/base/formatting.h"
#include "wagefixture.h"

namespace paydesk::tax {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The levels of the table: lower bound, rate in percent, quick deduction (whole yuan).
struct TLevel {
    std::int64_t lower;
    std::int64_t rate;
    std::int64_t quick;
};
const TLevel Levels[] = {{0, 5, 0},          {500, 10, 25},      {2000, 15, 125},
                         {5000, 20, 375},    {20000, 25, 1375},  {40000, 30, 3375},
                         {60000, 35, 6375},  {80000, 40, 10375}, {100000, 45, 15375}};
constexpr std::int64_t Base = 800;
constexpr std::int64_t Addition = 3200;

// The level of a taxable amount in cents: the one whose lower bound is the highest not above
// the amount, so that an amount at a level's upper bound is the next level's.
const TLevel& ExpectedLevel(std::int64_t taxableCents) {
    const TLevel* level = &Levels[0];
    for (const TLevel& l : Levels)
        if (taxableCents >= l.lower * 100) level = &l;
    return *level;
}

// The tax in cents of a taxable amount in cents, from the table above: the cents of amount ×
// the level's rate rounded half up, less its quick deduction.
std::int64_t ExpectedTaxCents(std::int64_t taxableCents) {
    const TLevel& level = ExpectedLevel(taxableCents);
    return (taxableCents * level.rate + 50) / 100 - level.quick * 100;
}

std::string Cents(std::int64_t cents) {
    return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") +
           std::to_string(cents % 100);
}

class IncomeTaxListTest : public wages::testing::WageSetTest {
protected:
    void SetUp() override {
        std::string sql = "delete GZ_Grsds\n";
        for (std::size_t i = 0; i < std::size(Levels); ++i) {
            const std::string upper =
                i + 1 < std::size(Levels) ? std::to_string(Levels[i + 1].lower) : "NULL";
            sql += "insert into GZ_Grsds (gsdm, jc, xx, sx, js, fjf, sl, kcs) values (' ', " +
                   std::to_string(i + 1) + ", " + std::to_string(Levels[i].lower) + ", " + upper +
                   ", 800, 3200, " + std::to_string(Levels[i].rate) + ", " +
                   std::to_string(Levels[i].quick) + ")\n";
        }
        // Another company's table, which no probe of this company may read.
        sql += "insert into GZ_Grsds (gsdm, jc, xx, sx, js, fjf, sl, kcs) values ('009', 1, 0, NULL, "
               "100000, 0, 99, 0)\n";
        Ok(sql);
        Connect();
        s = {" ", "01", "2001", "20010320", "", "", ""};
    }
    // An employee's wage rows: the total split over runs 1 and 2 of 2001.
    void AddEmployee(const std::string& zydm, const std::string& jsff, std::int64_t totalCents,
                     const std::string& name = "") {
        const std::int64_t second = totalCents >= 10000 ? 10000 : 0;
        for (int run : {1, 2})
            Ok("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, jsff, "
               "ffDate, ffcs, yfhj) values (' ', '2001', '01', '普通', '01', '1', '在编', '" + zydm +
               "', '" + (name.empty() ? zydm : name) + "', '" + jsff + "', '2001030" +
               std::to_string(run) + "', " + std::to_string(run) + ", " +
               Cents(run == 1 ? totalCents - second : second) + ")");
    }
    TTaxList Build(bool showUntaxed) {
        return BuildTaxList(wages::LoadTaxBrackets(*db_, s.gsdm), LoadTaxEmployees(*db_, s, 2),
                            QueryTaxableTotals(*db_, s, {"1", "2"}, "yfhj"), 2, showUntaxed);
    }
    TTaxSession s;
};

TEST_F(IncomeTaxListTest, SixtyEmployeesOnBothSidesOfEveryBracketEdge) {
    struct Employee {
        std::string zydm;
        std::string jsff;
        std::int64_t totalCents;
        std::int64_t deductionCents;
    };
    std::vector<Employee> employees;
    int n = 0;
    const auto add = [&](const std::string& jsff, std::int64_t totalCents, std::int64_t deduction) {
        employees.push_back({"T" + std::to_string(100 + ++n), jsff, totalCents, deduction});
    };
    // Method 1 (the base) and method 2 (base and addition) a cent below, at and above every
    // lower bound but the first.
    for (const auto& [jsff, deduction] : {std::pair{"1", Base}, std::pair{"2", Base + Addition}})
        for (std::size_t i = 1; i < std::size(Levels); ++i)
            for (std::int64_t offset : {-1, 0, 1}) add(jsff, (deduction + Levels[i].lower) * 100 + offset, deduction);
    // A cent of taxable pay, a total equal to the deduction, one below it, and untaxed staff.
    add("1", Base * 100 + 1, Base);
    add("1", Base * 100, Base);
    add("1", Base * 100 - 5000, Base);
    add("0", 900000, 0);
    add("0", 0, 0);
    add("9", 120000, 0);  // an unknown method deducts nothing
    add("2", (Base + Addition) * 100, Base + Addition);
    add("2", (Base + Addition) * 100 + 1, Base + Addition);
    add("1", (Base + 250000) * 100 + 37, Base);
    add("2", (Base + Addition + 150000) * 100 + 99, Base + Addition);
    add("1", 100000000, Base);
    add(" ", 6000000, 0);
    ASSERT_EQ(employees.size(), 60u);
    for (const Employee& e : employees) AddEmployee(e.zydm, e.jsff, e.totalCents);

    const TTaxList taxed = Build(false);
    const TTaxList all = Build(true);
    EXPECT_EQ(Scalar("select count(distinct zydm) from GZ_GZ where ffcs=2"), "60");
    EXPECT_EQ(all.lines.size(), 60u);
    std::vector<std::string> expected;
    std::int64_t taxes = 0;
    for (const Employee& e : employees) {
        const std::int64_t taxable = e.totalCents - e.deductionCents * 100;
        if (e.jsff == "0" || taxable <= 0) continue;
        taxes += ExpectedTaxCents(taxable);
        expected.push_back(e.zydm + " " + Cents(taxable) + " " +
                           std::to_string(ExpectedLevel(taxable).rate) + "% " +
                           Cents(ExpectedTaxCents(taxable)));
    }
    std::vector<std::string> listed;
    for (const TTaxLine& l : taxed.lines)
        listed.push_back(l.zydm + " " + base::FormatFloat("0.00", l.taxable) + " " +
                         base::FormatFloat("0", l.rate) + "% " + base::FormatFloat("0.00", l.tax));
    EXPECT_THAT(listed, ElementsAreArray(expected));
    EXPECT_EQ(base::FormatFloat("0.00", taxed.taxes), Cents(taxes));

    // Shown with the untaxed: at the deduction and the untaxed methods tax 0 at the first
    // level; below the deduction zeroed.
    for (const TTaxLine& l : all.lines) {
        SCOPED_TRACE(l.zydm);
        if (l.zydm == "T150" || l.zydm == "T152" || l.zydm == "T153") {
            EXPECT_EQ(l.taxable, 0);
            EXPECT_EQ(l.rate, 5);
            EXPECT_EQ(l.tax, 0);
            EXPECT_FALSE(l.zeroed);
        }
        if (l.zydm == "T151") {
            EXPECT_TRUE(l.zeroed);
            EXPECT_THAT(TaxRows({{l}}, "200103", "应发合计")[0],
                        ElementsAre(l.zyxm, "200103", "应发合计", "750", "800", "0", "0", "0", "0"));
        }
    }
    // One run only: the first run's part alone is summed.
    EXPECT_EQ(QueryTaxableTotals(*db_, s, {"1"}, "yfhj").at("T101"), (Base + 500) - 100 - 0.01);
}

TEST(IncomeTaxRules, LookupsAndRoundingAtTheEdges) {
    const std::vector<wages::TTaxBracket> table = {{1, 0, 500, 5, 0, 800, 0},
                                                   {2, 500, 100000, 10, 25, 800, 0},
                                                   {3, 100000, std::nullopt, 45, 15375, 800, 0}};
    struct Case {
        double amount;
        double rate;
        double quick;
    } cases[] = {{0, 5, 0}, {499.99, 5, 0}, {500, 10, 25}, {99999.99, 10, 25},
                 {100000, 45, 15375}, {250000, 45, 15375}};
    for (const Case& c : cases) {
        EXPECT_EQ(FindTaxRate(table, c.amount), c.rate) << c.amount;
        EXPECT_EQ(FindQuickDeduction(table, c.amount), c.quick) << c.amount;
    }
    EXPECT_EQ(FindTaxRate({}, 1000), 0);
    EXPECT_EQ(DeductionOf({}, "1"), 0);
    EXPECT_EQ(DeductionOf(table, "2"), 800);
    struct Rounding {
        double tax;
        int decimals;
        double rounded;
    } roundings[] = {{12.345, 2, 12.35}, {12.344, 2, 12.34}, {12.5, 0, 13},
                     {-12.345, 2, -12.35}, {-12.5, 0, -13}, {0.00005, 4, 0.0001}};
    for (const Rounding& r : roundings)
        EXPECT_DOUBLE_EQ(TaxOf(r.tax, 100, 0, r.decimals), r.rounded) << r.tax;
}

TEST(IncomeTaxRules, TheFilterRowsBecomeQuotedConditions) {
    struct Case {
        std::vector<TTaxFilterRow> rows;
        const char* rate;
        const char* name;
        bool conditionsOr;
        const char* message;
    } cases[] = {
        {{{"税率", "=", "10", ""}, {"职员姓名", "=", " ", "或者"}, {"职员姓名", "=", "", "或者"}},
         "(sl=10)", "", false, ""},
        {{{"税率", ">=", "10", ""}, {"税率", "<", "30.5", "并且"}, {"职员姓名", "=", "O'Brien", "或者"}},
         "(sl>=10) and (sl<30.5)", "(zyxm='O''Brien')", true, ""},
        {{{"职员姓名", "=", "甲", ""}, {"职员姓名", "=", "乙", "或者"}, {"税率", ">", "5", "并且"}},
         "(sl>5)", "(zyxm='甲') or (zyxm='乙')", false, ""},
        {{{"税率", "=", "10 or 1=1", ""}}, "", "", false, "税率必须是数字。"},
        {{{"税率", "=1 or ", "10", ""}}, "", "", false, "条件“=1 or ”不可用。"},
    };
    for (const Case& c : cases) {
        TTaxFilter filter{"old", "old", true};
        std::string message;
        const bool built = BuildTaxFilter(c.rows, filter, message);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(built, std::string(c.message).empty());
        if (!built) {
            EXPECT_EQ(filter.rateCondition, "old");  // a refusal keeps the conditions
            continue;
        }
        EXPECT_EQ(filter.rateCondition, c.rate);
        EXPECT_EQ(filter.nameCondition, c.name);
        EXPECT_EQ(filter.conditionsOr, c.conditionsOr);
    }
}

TEST_F(IncomeTaxListTest, TheFilterLetsThroughWhatItsGroupsHold) {
    AddEmployee("A1", "1", 150000, "张三");  // taxable 700: rate 10
    AddEmployee("A2", "1", 600000, "李四");  // taxable 5200: rate 20
    struct Case {
        TTaxFilter filter;
        bool showUntaxed;
        double taxable;
        const char* zydm;
        bool excluded;
    } cases[] = {
        {{"(sl=10)", "", false}, false, 700, "A1", false},
        {{"(sl=10)", "", false}, false, 5200, "A2", true},
        {{"(sl=10)", "(zyxm='李四')", true}, false, 5200, "A2", false},   // either holds
        {{"(sl=10)", "(zyxm='李四')", false}, false, 5200, "A2", true},   // both must hold
        {{"", "(zyxm='张三') and (zyxm='李四')", false}, false, 700, "A1", true},
        // "=0" with the untaxed shown: a taxable part within a deduction base lets through; the
        // other company's base of 100000 is not looked at.
        {{"(sl=0)", "", false}, true, 700, "A1", false},
        {{"(sl=0)", "", false}, true, 900, "A1", true},
        {{"(sl=0)", "", false}, false, 700, "A1", true},
        {{"", "", false}, false, 700, "A1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.rateCondition + " " + c.filter.nameCondition);
        EXPECT_EQ(IsExcludedByFilter(*db_, s, c.filter, c.zydm, c.taxable, c.showUntaxed), c.excluded);
    }
    // In the list: the rate group keeps only the 10 % employee.
    TTaxFilter tenPercent{"(sl=10)", "", false};
    const TTaxList list = BuildTaxList(
        wages::LoadTaxBrackets(*db_, s.gsdm), LoadTaxEmployees(*db_, s, 2),
        QueryTaxableTotals(*db_, s, {"1", "2"}, "yfhj"), 2, false,
        [&](const std::string& zydm, double taxable) {
            return IsExcludedByFilter(*db_, s, tenPercent, zydm, taxable, false);
        });
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0].zydm, "A1");
    EXPECT_EQ(list.lines[0].tax, 45);  // 700 × 10 % − 25
}

// The operator's rights on employees, types and departments each narrow the list's employees
// and the run's row count, alone and together.
TEST_F(IncomeTaxListTest, TheOperatorsDataRightsNarrowTheEmployees) {
    AddEmployee("R1", "1", 300000);
    AddEmployee("R2", "1", 300000);
    AddEmployee("R3", "1", 300000);
    Ok("update GZ_GZ set bmdm='02' where zydm='R2'\nupdate GZ_GZ set lxdm='2' where zydm='R3'");
    struct Case {
        const char* name;
        const char* employees;
        const char* types;
        const char* departments;
        std::vector<std::string> listed;
    } cases[] = {
        {"none", "", "", "", {"R1", "R2", "R3"}},
        {"employees", "zydm not in ('R1')", "", "", {"R2", "R3"}},
        {"types", "", "lxdm in ('1')", "", {"R1", "R2"}},
        {"departments", "", "", "bmdm in ('01')", {"R1", "R3"}},
        {"all three", "zydm not in ('R3')", "lxdm in ('1')", "bmdm in ('01')", {"R1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.employeeRights = c.employees;
        s.typeRights = c.types;
        s.departmentRights = c.departments;
        std::vector<std::string> listed;
        for (const TTaxEmployee& e : LoadTaxEmployees(*db_, s, 2))
            listed.push_back(base::Trimmed(e.zydm));
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(CountRunRows(*db_, s, 2), static_cast<int>(c.listed.size()));
    }
}

TEST_F(IncomeTaxListTest, TheScopeOffersTheMonthsRunsWithoutTaxAndTheTaxableItemIsChecked) {
    for (int run : {1, 2, 3, 10})
        Ok("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, "
           "grsds) values (' ', '2001', '01', '普通', '01', '1', '在编', 'A1', '甲', '200103" +
           std::to_string(10 + run) + "', " + std::to_string(run) + ", " + (run == 2 ? "5" : "0") + ")");
    // Run 2 of another month carries tax: it does not count for March's run 2... but March's
    // own run 2 does.
    Ok("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, "
       "grsds) values (' ', '2000', '01', '普通', '01', '1', '在编', 'A1', '甲', '20000310', 3, 9)");
    EXPECT_THAT(TaxScopeCandidates(*db_, s, 3),
                ElementsAre("2001年第1次工资发放", "2001年第10次工资发放", "2001年第3次工资发放"));
    EXPECT_EQ(RunOfCandidate("2001年第10次工资发放"), "10");

    std::string taxable;
    std::vector<std::string> names = NumericItemNames(*db_, s, taxable);
    EXPECT_EQ(taxable, "应发合计");
    EXPECT_THAT(names, ::testing::Contains("基本工资"));
    EXPECT_EQ(SetTaxableItem(*db_, s, "没有的项"), "没有名为“没有的项”的数值工资项目，扣税工资项目未改变。");
    EXPECT_EQ(LoadTaxableItem(*db_, s).fieldName, "yfhj");
    EXPECT_EQ(SetTaxableItem(*db_, s, "基本工资"), "");
    EXPECT_EQ(LoadTaxableItem(*db_, s).fieldName, "jbgz");
    EXPECT_EQ(Scalar("select count(*) from GZ_Ysgzx where lbdm='01' and sdsx='1'"), "1");
}

TEST(IncomeTaxRules, RateSubtotalsGroupEqualRatesInTextOrder) {
    const auto row = [](const char* name, const char* total, const char* rate, const char* tax) {
        return TTaxRow{name, "200103", "应发合计", total, "800", total, rate, "0", tax};
    };
    std::vector<TTaxRow> rows = {row("甲", "100", "10", "10"), row("乙", "50", "5", "2.5"),
                                 row("丙", "1000", "45", "450"), row("丁", "200", "10", "20"),
                                 row("戊", "0", "0", "0")};
    std::vector<std::string> firsts;
    for (const TTaxRow& r : RateSubtotalRows(rows, 2)) firsts.push_back(r[0] + ":" + r[3] + ":" + r[8]);
    EXPECT_THAT(firsts, ElementsAre("乙:50:2.5", "小计(1人):50:2.5", "丙:1000:450", "小计(1人):1000:450",
                                    "甲:100:10", "丁:200:20", "小计(2人):300:30", "戊:0:0",
                                    "小计(1人):0:0", "合计(5人):1350:482.50"));
    firsts.clear();
    for (const TTaxRow& r : RateSubtotalRows({}, 2)) firsts.push_back(r[0] + ":" + r[8]);
    EXPECT_THAT(firsts, ElementsAre("小计(0人):0", "合计(0人):0.00"));
}

}  // namespace
}  // namespace paydesk::tax
