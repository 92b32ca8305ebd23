/*
 * Checks how a month's depreciation is stored, read back and fed to the engine. TDepreciationRows
 * keeps the figures in FA_Zjfp, one row per card and year with numbered columns for the months.
 * TDepreciationInputReader joins those figures with the card's change records, workload and
 * formulas into one TDepreciationInput. The longest test follows the whole path: records in, input
 * read, result computed, result saved back to the same table. The fixture supplies the database,
 * the context and the list of shown messages.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "assetdesk/cards/tests/fa_fixture.h"
#include "assetdesk/depreciation/depreciationengine.h"
#include "assetdesk/depreciation/depreciationinputs.h"
#include "assetdesk/depreciation/depreciationrows.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::FaDatabaseTest;
using assetdesk::testing::TFailingDatabase;

using DepreciationRowsTest = FaDatabaseTest;

// The month string is split: "200303" picks the row of kjnd 2003 and the columns ending in 03.
TEST_F(DepreciationRowsTest, FirstSaveOfAYearInsertsLaterSavesRewriteTheirMonth) {
    TDepreciationRows rows(Context());
    rows.SaveMonth("C1", "200303", 120.5, 0.008, "行政部");
    EXPECT_EQ(Scalar("select count(*) from FA_Zjfp"), "1");
    EXPECT_EQ(Scalar("select zj03 from FA_Zjfp where gddm='C1'"), "120.5");
    // Inserting the year's row leaves the other months with amount 0 but a NULL department.
    EXPECT_EQ(Scalar("select zj04 from FA_Zjfp where gddm='C1'"), "0");
    EXPECT_EQ(Scalar("select bmmc04 from FA_Zjfp where gddm='C1'"), "NULL");
    rows.SaveMonth("C1", "200304", 100, 0.0075, "生产部");
    // March is saved again after April, so the checks below show that a rewrite leaves the
    // neighbouring month's 100 alone.
    rows.SaveMonth("C1", "200303", 99.99, 0.007999, "生产部");
    EXPECT_EQ(Scalar("select count(*) from FA_Zjfp"), "1");
    EXPECT_EQ(Scalar("select zj03 from FA_Zjfp where gddm='C1'"), "99.99");
    EXPECT_EQ(Scalar("select bmmc03 from FA_Zjfp where gddm='C1'"), "生产部");
    EXPECT_EQ(Scalar("select zj04 from FA_Zjfp where gddm='C1'"), "100");
    rows.SaveMonth("C1", "200401", 50, 0.005, "生产部");
    EXPECT_EQ(Scalar("select count(*) from FA_Zjfp"), "2");

    // A year without a row and a card without rows both read as zeros, so callers need no check
    // for existence.
    TMonthFigures march = rows.MonthFigures("C1", "200303");
    EXPECT_EQ(march.zj, 99.99);
    EXPECT_EQ(march.zjl, 0.007999);
    EXPECT_EQ(rows.MonthFigures("C1", "200212").zj, 0);
    EXPECT_EQ(rows.MonthFigures("OTHER", "200303").zjl, 0);
}

// With no rows at all the month comes back as an empty string.
TEST_F(DepreciationRowsTest, LastDepreciatedMonthOfTheLatestYear) {
    TDepreciationRows rows(Context());
    EXPECT_EQ(rows.LastDepreciatedMonth("C1").month, "");
    rows.SaveMonth("C1", "200211", 80, 0.008, "");
    rows.SaveMonth("C1", "200302", 70, 0.007, "");
    // A month saved with amount 0 is passed over, so February stays the answer although March is
    // the later slot.
    rows.SaveMonth("C1", "200303", 0, 0, "");
    TLastDepreciatedMonth last = rows.LastDepreciatedMonth("C1");
    EXPECT_EQ(last.month, "200302");
    EXPECT_EQ(last.figures.zj, 70);
    EXPECT_EQ(last.figures.zjl, 0.007);
    // Now 2003 has no amount left, though February's rate is still 0.007: the amount decides. The
    // search stays in the latest year and ends at its first month with zero figures; it doesn't go
    // back to 200211.
    Sql("update FA_Zjfp set zj02=0 where kjnd='2003'");
    last = rows.LastDepreciatedMonth("C1");
    EXPECT_EQ(last.month, "200301");
    EXPECT_EQ(last.figures.zj, 0);
}

// The month's accumulated-depreciation changes, by card: only audited 'L' records of the
// month count, each its new value less its old; a card without any adds nothing.
TEST_F(DepreciationRowsTest, TheMonthsDepreciationChangesAreSummedByCard) {
    // The first two records are the ones that count for C1 in May: 100.5 - 100.25 = 0.25.
    AddChange(1, 'L', "10000", "10100.5", "20030511");
    AddChange(2, 'L', "10100.5", "10000.25", "20030513");
    AddChange(3, 'L', "500", "800", "20030514", "", "0");  // not audited
    AddChange(4, 'L', "500", "800", "20030430");           // another month
    AddChange(5, 'G', "500", "800", "20030515");           // another kind
    Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh) "
        "values (' ', 6, 'C2', 'L', '40', '30', '20030520', 'x', '0', '1')");
    TCardDepreciationChanges changes;
    changes.Load(*db_, "gsdm=' '", "200305");
    EXPECT_DOUBLE_EQ(changes.Of("C1"), 0.25);
    // The sum is accumulated value plus the month's depreciation plus changes: 1000 + 12.5 + 0.25
    // for C1, and 100 + 5 - 10 for C2, whose value fell from 40 to 30.
    EXPECT_DOUBLE_EQ(SumCardDepreciationChanges(changes, "C1", 1000, 12.5), 1012.75);
    EXPECT_DOUBLE_EQ(SumCardDepreciationChanges(changes, "C2", 100, 5), 95);
    EXPECT_DOUBLE_EQ(SumCardDepreciationChanges(changes, "C9", 100, 5), 105);
    // Loading another month replaces the earlier sums: C1 gives 300, not 300.25, and C2's -10 is
    // gone.
    changes.Load(*db_, "gsdm=' '", "200304");
    EXPECT_DOUBLE_EQ(changes.Of("C1"), 300);
    EXPECT_DOUBLE_EQ(changes.Of("C2"), 0);
}

// The inputs of a workload card in 200305 with changes in several periods, then the engine's
// result stored in the month's slot.
TEST_F(DepreciationRowsTest, ReadsTheInputsOfACard) {
    Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, gzzl, ljgzl, "
        "lrr, lrrq, bzpz, ysh) values (' ', 1, 'C1', '01', '机器', '车床', 4, 100000, 10000, "
        "250000, 23000, 'a', '20020101', '2', '1')");
    Sql("insert into FA_Gzl (gsdm, gddm, kjnd, gzl05) values (' ', 'C1', '2003', 3000)");
    TDepreciationRows rows(Context());
    rows.SaveMonth("C1", "200302", 700, 0.0035, "");
    rows.SaveMonth("C1", "200304", 0, 0.5, "");  // stopped in April: 200302 was the last
    AddChange(1, 'G', "200000", "250000", "20030510");
    AddChange(2, 'G', "250000", "260000", "20030512", "", "0");  // not audited
    AddChange(3, 'L', "10000", "10100.5", "20030511");
    AddChange(4, 'L', "10100.5", "10000.25", "20030513");
    AddChange(5, 'Z', "90000", "100000", "20030420");
    AddChange(6, 'S', "2", "1001", "20030502");
    AddChange(7, 'C', "1", "2", "20030301");  // after the last depreciated month, 200302
    AddChange(8, 'A', "1", "2", "20030228");

    TDepreciationInputReader reader(Context());
    ASSERT_TRUE(reader.LoadMonthDepreciationChanges());
    // The fields are positional: yz 100000, ljzj 10000 and jcz 5000 leave the 85000 used in the
    // rate below.
    TCardMonthValues card{"C1", 4, 100000, 10000, 5000, 0.05, 10, 16, 16, 0};
    std::optional<TDepreciationInput> in = reader.Read(card);
    ASSERT_TRUE(in.has_value());
    // The previous figures are April's slot as stored, even with amount 0; the last depreciated
    // month is found separately.
    EXPECT_EQ(in->previous.zj, 0);
    EXPECT_EQ(in->previous.zjl, 0.5);
    EXPECT_EQ(in->workload.total, 200000);  // before the month's first audited G change
    EXPECT_EQ(in->workload.cardTotal, 250000);
    EXPECT_EQ(in->workload.month, 3000);
    EXPECT_EQ(in->workload.accumulated, 23000);
    EXPECT_DOUBLE_EQ(in->ljzjChanges, 0.25);
    EXPECT_FALSE(in->formulas.rate.has_value());
    // Each kind appears once, in letter order: S has the earliest date but comes last.
    EXPECT_EQ(in->changes.businessMonth, "GLS");
    EXPECT_EQ(in->changes.previousMonth, "Z");
    // The span starts after February and ends before the business month, so A of 28 February and
    // May's own kinds are left out.
    EXPECT_EQ(in->changes.sinceLastDepreciated, "CZ");
    EXPECT_EQ(in->changes.lastDepreciated.zj, 700);
    EXPECT_TRUE(shown.empty());

    // Back in use (S) with a value change (Z) since the last depreciated month: the rate
    // afresh, 85000 / (200000 - (23000 - 3000)) = 0.472222; 3000 × it = 1416.67.
    TDepreciationEngine engine({4, 6, false});
    TDepreciationResult r = engine.CalcDepreciationWithChangesEx(*in);
    // The rate is rounded to six places before it is multiplied: 3000 × 0.472222 = 1416.666, then
    // rounded to cents.
    EXPECT_EQ(r.zjl, 0.472222);
    EXPECT_EQ(r.zj, 1416.67);
    // 10000 + 1416.67 + 0.25.
    EXPECT_EQ(r.ljzj, 11416.92);  // with the month's kind-L changes, 0.25
    rows.SaveMonth("C1", "200305", r.zj, r.zjl, "行政部");
    EXPECT_EQ(Scalar("select zj05 from FA_Zjfp where kjnd='2003'"), "1416.67");
}

TEST_F(DepreciationRowsTest, FormulaMethodsAndFailures) {
    // Method 7 carries both formulas; method 8 holds NULLs, which must arrive as an absent
    // optional, not as empty text.
    Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc, yzjl, yzje) values "
        "(' ', 7, '自定义', 'zjxm04*0.001', 'zjxm13*zjxm10'), (' ', 8, '无公式', NULL, NULL)");
    TDepreciationInputReader reader(Context());
    TCardMonthValues card{"C1", 7, 1000, 0, 0, 0, 10, 0, 0, 0};
    std::optional<TDepreciationInput> in = reader.Read(card);
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->formulas.rate, "zjxm04*0.001");
    EXPECT_EQ(in->formulas.amount, "zjxm13*zjxm10");
    card.zjff = 8;
    EXPECT_FALSE(reader.Read(card)->formulas.rate.has_value());

    TFailingDatabase failing(*db_, "FA_ZJFP");
    // A database error doesn't leave Read as an exception: the caller gets no value, and one error
    // message carries the database's own text after the prefix.
    EXPECT_FALSE(TDepreciationInputReader(Context(failing)).Read(card).has_value());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, TCardMessage::Kind::Error);
    EXPECT_EQ(shown[0].text, "打开数据库失败！injected failure");
}

// The select needs no table. It also pads gddm with blanks, which must be trimmed for the card
// code to match "C1".
TEST_F(DepreciationRowsTest, MonthOpeningRowReadsANullReserveAsZero) {
    TQueryRows rows = db_->Select(
        "select 'C1  ' as gddm, 2 as zjff, 1000.0 as yz, 100.0 as ljzj, 40.0 as jcz, "
        "0.04 as jczl, 10 as yjnx, 12 as yynx, 12 as yyyf, convert(money, NULL) as jzzbj");
    TCardMonthValues card = MonthValuesFromRow(rows, 0);
    EXPECT_EQ(card.gddm, "C1");
    EXPECT_EQ(card.yz, 1000);
    EXPECT_EQ(card.yyyf, 12);
    EXPECT_EQ(card.jzzbj, 0);
}

}  // namespace
