#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "assetdesk/depreciation/formulaexpansion.h"
#include "platform/base/exceptions.h"

namespace {

using namespace assetdesk;

const std::string RateFormula = "(1-zjxm06)/(zjxm04*12)";

// yz 100000, ljzj 20000, jcz 5000, jczl 0.05; workload total 1000, accumulated 300, month 50;
// yjnx 10, yynx 30, yyyf 24.
const TFormulaItems Card{100000, 20000, 5000, 0.05, 1000, 300, 50, 10, 30, 24};

struct ExpansionCase {
    const char* formula;
    const char* expanded;
};

const ExpansionCase ExpansionCases[] = {
    {"zjxm13*zjxm10", "100000*((1-0.05)/(10*12))"},
    {"ZJXM13*ZJXM10", "100000*((1-0.05)/(10*12))"},
    // Both items get the rate formula, and what follows each is kept.
    {"zjxm09+zjxm10*2", "((1-0.05)/(10*12))+((1-0.05)/(10*12))*2"},
    {"zjxm01+zjxm02+zjxm03", "50+1000+300"},
    {"zjxm05-zjxm15", "30-24"},
    {"zjxm07/zjxm08", "5000/20000"},
    // yjnx - yynx / 12 = 7.5 and 7.5 × 8.5 / 2 = 31.875.
    {"zjxm11*zjxm12", "7.5*31.875"},
    {"zjxm14", "80000"},
    {"  zjxm13 ", "100000"},
    {"  1+zjxm13", "1+100000"},  // leading blanks cut nothing off the end
    // A blank inside stays, so the evaluator refuses two numbers side by side.
    {"zjxm13 zjxm13", "100000 100000"},
    // Tokens that name no item are kept and left to the evaluator.
    {"zjxm16+zjxm10+zjxm10", "zjxm16+((1-0.05)/(10*12))+zjxm10"},
    {"zjx", "zjx"},
};

void PrintTo(const ExpansionCase& c, std::ostream* os) {
    *os << c.formula;
}

class Expansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(Expansion, ReplacesItemsByTheirValues) {
    EXPECT_EQ(ExpandDepreciationFormula(GetParam().formula, RateFormula, Card),
              GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(Formula, Expansion, ::testing::ValuesIn(ExpansionCases));

TEST(ExpansionValues, SmallAndNegativeRealsInGeneralFormat) {
    TFormulaItems card = Card;
    card.jczl = 0.000005;
    card.ljzj = -5;
    EXPECT_EQ(ExpandDepreciationFormula("zjxm06", std::nullopt, card), "5E-6");
    EXPECT_EQ(ExpandDepreciationFormula("zjxm08", std::nullopt, card), "-5");
}

TEST(ExpansionValues, MissingRateFormulaFailsOnlyWhenUsed) {
    EXPECT_EQ(ExpandDepreciationFormula("zjxm13", std::nullopt, Card), "100000");
    EXPECT_THROW(ExpandDepreciationFormula("zjxm13*zjxm09", std::nullopt, Card), base::Exception);
}

TEST(ExpansionValues, EvaluatesTheExpandedText) {
    std::string text = ExpandDepreciationFormula("zjxm13*zjxm10", RateFormula, Card);
    EXPECT_DOUBLE_EQ(EvaluateExpandedFormula(text), 100000 * 0.95 / 120);
    EXPECT_THROW(EvaluateExpandedFormula("100000 100000"), base::Exception);
}

}  // namespace
