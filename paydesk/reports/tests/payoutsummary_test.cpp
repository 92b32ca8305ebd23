// The pay-out summary statistics over a year of pay runs: the work table is the session's own,
// each row carries its tax rate, and every statistic's rows and total row are checked against
// sums worked out here from the rows the test wrote.

#include "paydesk/reports/payoutsummary.h"

#include <gmock/gmock.h>

#include <map>

#include "platform/base/strutils.h"
#include "wagefixture.h"

namespace paydesk::reports {
namespace {

using base::Currency;

// One generated pay row, kept in memory so the expected sums come from the same figures that went
// into GZ_GZ. Jsff steers the expected tax rate: "0" gives none, "1" takes only the base of 800
// off the income, "2" takes another 3200.
struct TRow {
    std::string Dept, Employee, Jsff;
    int Run;
    Currency Jbgz, Yfhj;
};

// The fixture writes 108 rows, nine employees by twelve runs, but builds the work table with 10 as
// the open run. Runs 11 and 12 therefore exist in GZ_GZ and must not show up in any statistic.
class PayoutSummary : public wages::testing::WageSetTest {
protected:
    // Order matters here: the brackets, the sdsx flags and the pay rows are written first, then
    // the item list is read, and the work table is built last from that list.
    void SetUp() override {
        // Brackets over income above the base of 800: below 500 at 5%, up to 2000 at 10%, then 20%.
        std::string sql =
            "delete from GZ_GZ\ndelete from GZ_Grsds\n"
            "insert into GZ_Grsds (gsdm, jc, xx, sx, js, fjf, sl, kcs) values (' ', 1, 0, 500, 800, 3200, 0.05, 0)\n"
            "insert into GZ_Grsds (gsdm, jc, xx, sx, js, fjf, sl, kcs) values (' ', 2, 500, 2000, 800, 3200, 0.1, 25)\n"
            "insert into GZ_Grsds (gsdm, jc, xx, sx, js, fjf, sl, kcs) values (' ', 3, 2000, 99999999, 800, 3200, 0.2, 125)\n"
            "update GZ_Ysgzx set sdsx = case when FieldName = 'yfhj' then '1' else '0' end where gsdm = ' '\n";
        // With i % 3 each department gets three employees, for example E100, E103 and E106 in
        // "01". "0101" starts with "01", so a filter that matched by prefix would show up in the
        // test that asks for "01" alone.
        const char* const depts[] = {"01", "0101", "02"};
        for (int i = 0; i < 9; ++i)
            for (int run = 1; run <= 12; ++run) {
                // Both amounts depend on employee and run, so a row missed or counted twice
                // changes a sum. Employee 3 in run 2 has Jbgz 1602 and Yfhj 2001.
                const TRow r{depts[i % 3], "E" + std::to_string(100 + i), i == 0 ? "0" : i == 4 ? "2" : "1", run,
                             Currency(1000 + i * 200 + run), Currency(1100 + i * 300 + run * 0.5)};
                rows_.push_back(r);
                sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, jsff, ffDate, "
                       "ffcs, jbgz, yfhj) values (' ', '2001', '01', '普通工资类别', '" + r.Dept + "', '部门', '1', "
                       "'在编', '" + r.Employee + "', '职员" + std::to_string(i) + "', '" + r.Jsff + "', '20010101', " +
                       std::to_string(run) + ", " + r.Jbgz.ToString() + ", " + r.Yfhj.ToString() + ")\n";
            }
        Ok(sql);
        Connect();
        scope_.lbdm = "01";
        items_ = PayoutItems(*db_, scope_, false);
        PreparePayoutWorkTable(*db_, scope_, false, items_, "2001", 10);
    }

    // The expected rate, worked out apart from the SQL but with the bracket figures SetUp wrote.
    // E103 in run 1 has 2000.5 - 800 = 1200.5 and so 0.1; E104 has Jsff "2", 2300.5 - 800 - 3200
    // is negative, and the rate is 0. Change the brackets and this method together.
    static double Rate(const TRow& r) {
        if (r.Jsff == "0") return 0;
        const double income = r.Yfhj.ToDouble() - 800 - (r.Jsff == "2" ? 3200 : 0);
        if (income < 0) return 0;  // below every bracket: no rate
        return income < 500 ? 0.05 : income < 2000 ? 0.1 : 0.2;
    }

    std::vector<TRow> rows_;
    TReportScope scope_;
    std::vector<TPayoutItem> items_;
};

TEST_F(PayoutSummary, TheDefaultStatisticSumsEachEmployeeUpToTheOpenRunWithATotalRow) {
    // An empty mode asks for the default statistic, and an empty last argument leaves the
    // departments open. The span asks for runs up to 12 on purpose, beyond the open run.
    const data::DataPacket p = PayoutStatistics(*db_, items_, {}, "2001", 3, 12, "");
    ASSERT_EQ(p.Rows.size(), 10u);
    std::map<std::string, std::pair<int, Currency>> expected;
    Currency total;
    for (const TRow& r : rows_)
        if (r.Run >= 3 && r.Run <= 10) {  // the work table stops at the open run 10
            ++expected[r.Employee].first;
            expected[r.Employee].second += r.Jbgz;
            total += r.Jbgz;
        }
    // Row 9 is the total row and is checked on its own below. Employees are looked up by code, so
    // the order of the nine rows is not fixed by this test.
    for (std::size_t row = 0; row < 9; ++row) {
        const std::string zydm = base::Trimmed(wages::PacketText(p, row, "zydm"));
        EXPECT_EQ(wages::PacketValue(p, row, "cc").AsInteger(), expected[zydm].first) << zydm;
        EXPECT_EQ(Currency(wages::PacketValue(p, row, "jbgz").AsFloat()), expected[zydm].second) << zydm;
        // The run column carries the highest run of the span; a sum over runs 3 to 10 would give
        // 52.
        EXPECT_EQ(wages::PacketValue(p, row, "ffcs").AsInteger(), 10);
    }
    EXPECT_EQ(base::Trimmed(wages::PacketText(p, 9, "zydm")), "合计");
    EXPECT_EQ(Currency(wages::PacketValue(p, 9, "jbgz").AsFloat()), total);
    // Nine employees times the eight runs 3 to 10.
    EXPECT_EQ(wages::PacketValue(p, 9, "cc").AsInteger(), 72);
}

TEST_F(PayoutSummary, AModeGroupsByItsItemsAndTaxRateAndSumsItsItems) {
    struct Case {
        TPayoutMode mode;
        // Gives the group a row belongs to, in the same text form the result's group column is
        // brought to further down.
        std::function<std::string(const TRow&)> key;
    } cases[] = {
        {{{"部门代码"}, {"基本工资", "应发合计"}}, [](const TRow& r) { return r.Dept; }},
        {{{TaxRateName}, {"基本工资", "应发合计"}},
         [](const TRow& r) {
             char text[16];
             // Two fixed decimals make the rate usable as a map key. The data yields three keys,
             // 0.00, 0.10 and 0.20.
             std::snprintf(text, sizeof text, "%.2f", Rate(r));
             return std::string(text);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.Caption());
        const data::DataPacket p = PayoutStatistics(*db_, items_, c.mode, "2001", 1, 10, "");
        std::map<std::string, std::pair<Currency, Currency>> expected;
        Currency jbgz, yfhj;
        for (const TRow& r : rows_)
            if (r.Run <= 10) {
                expected[c.key(r)].first += r.Jbgz;
                expected[c.key(r)].second += r.Yfhj;
                jbgz += r.Jbgz;
                yfhj += r.Yfhj;
            }
        // One row for each group plus the total row; both cases come to three groups and four
        // rows.
        ASSERT_EQ(p.Rows.size(), expected.size() + 1);
        const std::string field = c.mode.Groups[0] == TaxRateName ? "sl" : "bmdm";
        for (std::size_t row = 0; row + 1 < p.Rows.size(); ++row) {
            std::string key = base::Trimmed(wages::PacketText(p, row, field));
            if (field == "sl") {
                char text[16];
                // The rate is parsed and printed again because its text may carry another number
                // of decimals than the expected key.
                std::snprintf(text, sizeof text, "%.2f", std::atof(key.c_str()));
                key = text;
            }
            // Checked before the look-ups below, since operator[] would add a missing key with
            // zero sums and hide which group was unexpected.
            ASSERT_TRUE(expected.count(key)) << key;
            EXPECT_EQ(Currency(wages::PacketValue(p, row, "jbgz").AsFloat()), expected[key].first) << key;
            EXPECT_EQ(Currency(wages::PacketValue(p, row, "yfhj").AsFloat()), expected[key].second) << key;
        }
        EXPECT_EQ(base::Trimmed(wages::PacketText(p, p.Rows.size() - 1, field)), "合计");
        EXPECT_EQ(Currency(wages::PacketValue(p, p.Rows.size() - 1, "jbgz").AsFloat()), jbgz);
        EXPECT_EQ(Currency(wages::PacketValue(p, p.Rows.size() - 1, "yfhj").AsFloat()), yfhj);
    }
    // Exactly the department given, not those under it.
    const data::DataPacket one = PayoutStatistics(*db_, items_, {{"部门代码"}, {"基本工资"}}, "2001", 1, 10, "01");
    // The one group and its total row. A match by prefix would bring in "0101" as a second group.
    ASSERT_EQ(one.Rows.size(), 2u);
    EXPECT_EQ(base::Trimmed(wages::PacketText(one, 0, "bmdm")), "01");
}

TEST_F(PayoutSummary, AKeptModeKeepsOnlyNamesOfTheItemList) {
    // The text is cut at the commas, and a piece survives only if it is an item name or the tax
    // rate. The middle piece holds a real field name followed by SQL and is dropped whole, as is
    // the unknown sum item.
    const TPayoutMode mode = ModeFromText(items_, "部门代码,jbgz) x;drop table GZ_GZ--,税率", "基本工资,不存在");
    EXPECT_EQ(mode.Groups, (std::vector<std::string>{"部门代码", TaxRateName}));
    EXPECT_EQ(mode.Sums, (std::vector<std::string>{"基本工资"}));
    // The caption joins the groups with a plus sign, while JoinNames uses the comma that
    // ModeFromText reads back.
    EXPECT_EQ(mode.Caption(), "部门代码+税率");
    EXPECT_EQ(JoinNames(mode.Groups), "部门代码,税率");
}

TEST_F(PayoutSummary, TheWorkTableBelongsToTheSessionThatMadeIt) {
    const data::DataPacket own = db_->Select(std::string("select count(*) n from ") + PayoutWorkTable);
    // Nine employees times the ten runs up to the open run.
    EXPECT_EQ(wages::PacketValue(own, 0, "n").AsInteger(), 90);
    // Another session sees neither the work table nor a shared table of that name.
    EXPECT_THAT(Run(std::string("select count(*) from ") + PayoutWorkTable), ::testing::HasSubstr("Msg"));
    EXPECT_THAT(Run("select count(*) from GZ_T_GZ"), ::testing::HasSubstr("Msg"));
    // Built again, it holds the rows once.
    PreparePayoutWorkTable(*db_, scope_, false, items_, "2001", 10);
    // A second build that added to the first would give 180.
    EXPECT_EQ(wages::PacketValue(db_->Select(std::string("select count(*) n from ") + PayoutWorkTable), 0, "n")
                  .AsInteger(),
              90);
}

}  // namespace
}  // namespace paydesk::reports
