#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assetdesk/cards/tests/fa_fixture.h"
#include "assetdesk/depreciation/batchinputreader.h"
#include "assetdesk/depreciation/depreciationinputs.h"
#include "assetdesk/depreciation/depreciationrows.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::FaDatabaseTest;

using BatchInputReaderTest = FaDatabaseTest;

void ExpectSameInputs(const TDepreciationInput& a, const TDepreciationInput& b) {
    SCOPED_TRACE(a.card.gddm);
    EXPECT_EQ(a.card.gddm, b.card.gddm);
    EXPECT_EQ(a.businessDate, b.businessDate);
    EXPECT_EQ(a.previous.zj, b.previous.zj);
    EXPECT_EQ(a.previous.zjl, b.previous.zjl);
    EXPECT_EQ(a.workload.total, b.workload.total);
    EXPECT_EQ(a.workload.cardTotal, b.workload.cardTotal);
    EXPECT_EQ(a.workload.month, b.workload.month);
    EXPECT_EQ(a.workload.accumulated, b.workload.accumulated);
    EXPECT_EQ(a.ljzjChanges, b.ljzjChanges);
    EXPECT_EQ(a.formulas.rate, b.formulas.rate);
    EXPECT_EQ(a.formulas.amount, b.formulas.amount);
    EXPECT_EQ(a.changes.businessMonth, b.changes.businessMonth);
    EXPECT_EQ(a.changes.previousMonth, b.changes.previousMonth);
    EXPECT_EQ(a.changes.sinceLastDepreciated, b.changes.sinceLastDepreciated);
    EXPECT_EQ(a.changes.lastDepreciated.zj, b.changes.lastDepreciated.zj);
    EXPECT_EQ(a.changes.lastDepreciated.zjl, b.changes.lastDepreciated.zjl);
}

// Cards of every shape the per-card reader distinguishes, read both ways in May and in
// January (the previous month in the year before): a workload card with changes in three
// periods and a stop in April, a formula card, a card of a method without a formula, a card
// with rows of two years, one without any row or change, one whose only row is years old, and
// one of another company that must not leak into the first.
TEST_F(BatchInputReaderTest, GivesThePerCardReadersInputsForAWholeBatch) {
    Sql("insert into FA_Zjff (gsdm, zjffdm, zjffmc, yzjl, yzje) values "
        "(' ', 7, '自定义', 'zjxm04*0.001', 'zjxm13*zjxm10'), (' ', 8, '无公式', NULL, NULL)");
    AddCard(1, "C1", "zjff=4, yz=100000, ljzj=10000, gzzl=250000, ljgzl=23000");
    AddCard(2, "C2", "zjff=7, yz=1000");
    AddCard(3, "C3", "zjff=8, yz=1000");
    AddCard(4, "C4", "yz=5000, ljzj=300");
    AddCard(5, "C5");
    AddCard(6, "C1", "yz=1", "001");
    AddCard(7, "C7", "yz=2000, ljzj=60");
    Sql("insert into FA_Gzl (gsdm, gddm, kjnd, gzl05) values (' ', 'C1', '2003', 3000), "
        "('001', 'C1', '2003', 99)");
    TDepreciationRows rows(Context());
    rows.SaveMonth("C1", "200302", 700, 0.0035, "");
    rows.SaveMonth("C1", "200304", 0, 0.5, "");
    rows.SaveMonth("C4", "200211", 80, 0.008, "");
    rows.SaveMonth("C4", "200304", 70, 0.007, "");
    rows.SaveMonth("C4", "200212", 75, 0.0075, "");
    rows.SaveMonth("C7", "200110", 20, 0.01, "");
    rows.SaveMonth("C7", "200111", 0, 0.01, "");
    AddChange(1, 'G', "200000", "250000", "20030510");
    AddChange(2, 'G', "250000", "260000", "20030512", "", "0");
    AddChange(3, 'L', "10000", "10100.5", "20030511");
    AddChange(4, 'L', "10100.5", "10000.25", "20030513");
    AddChange(5, 'Z', "90000", "100000", "20030420");
    AddChange(6, 'S', "2", "1001", "20030502");
    AddChange(7, 'C', "1", "2", "20030301");
    AddChange(8, 'A', "1", "2", "20030228");
    Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "values (' ', 9, 'C4', 'N', '5', '6', '', '20030105', 'x', '0', '1'), "
        "('001', 10, 'C1', 'B', '0', '5', '', '20030503', 'x', '0', '1')");

    std::vector<TCardMonthValues> cards = {
        {"C1", 4, 100000, 10000, 5000, 0.05, 10, 16, 16, 0}, {"C2", 7, 1000, 0, 0, 0, 10, 0, 0, 0},
        {"C3", 8, 1000, 0, 0, 0, 10, 0, 0, 0},               {"C4", 2, 5000, 300, 0, 0, 5, 6, 6, 0},
        {"C5", 2, 0, 0, 0, 0, 5, 58, 58, 0},                 {"C7", 2, 2000, 60, 0, 0, 5, 3, 3, 0}};
    // What the month-opening rows give beside the month values: each card's number and its
    // workload figures as the company's card holds them, and C1's workload of the month (FA_Gzl's
    // in May), which the rows give as they read it.
    auto rowValues = [&](double c1Month) {
        std::vector<TBatchInputReader::TCardRowValues> values;
        for (const TCardMonthValues& card : cards) {
            const std::string where = " from FA_Kp where gsdm=' ' and gddm='" + card.gddm + "'";
            values.push_back({std::stoll(Scalar("select kpbh" + where)),
                              std::stod(Scalar("select gzzl" + where)),
                              std::stod(Scalar("select ljgzl" + where)),
                              card.gddm == "C1" ? c1Month : 0});
        }
        return values;
    };
    for (const char* date : {"20030101", "20030515"}) {
        SCOPED_TRACE(date);
        session.GszBusinessDate = date;
        TDepreciationInputReader single(Context());
        ASSERT_TRUE(single.LoadMonthDepreciationChanges());
        TBatchInputReader batch(Context());
        batch.LoadPassValues();
        std::vector<TBatchInputReader::TCardInputs> read =
            batch.Read(cards, rowValues(session.BusinessMonth() == "200305" ? 3000 : 0));
        ASSERT_EQ(read.size(), cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i) {
            std::optional<TDepreciationInput> one = single.Read(cards[i]);
            ASSERT_TRUE(one.has_value());
            ExpectSameInputs(read[i].input, *one);
        }
    }
    // The figures those reads agree on, in May.
    TBatchInputReader batch(Context());
    batch.LoadPassValues();
    std::vector<TBatchInputReader::TCardInputs> read = batch.Read(cards, rowValues(3000));
    EXPECT_EQ(read[3].input.previous.zj, 70);
    EXPECT_EQ(read[5].input.changes.lastDepreciated.zj, 20);  // October 2001, its only amount
    EXPECT_EQ(read[5].input.changes.lastDepreciated.zjl, 0.01);
    EXPECT_EQ(read[0].input.changes.businessMonth, "GLS");  // the company's own records only
    EXPECT_TRUE(read[0].yearRowExists);
    EXPECT_TRUE(read[3].yearRowExists);
    EXPECT_FALSE(read[4].yearRowExists);
    EXPECT_EQ(read[3].kpbh, 4);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
