/*
 * Tests the text functions behind page sums: amounts and digits written in Chinese capital
 * figures, and bracketed functions in a text replaced by column sums. ReplacePageSumFunctions
 * edits its string in place and takes the sums as a list indexed by column from 0. The two larger
 * tests walk a table of inputs and expected texts.
 */
#include "common/print/engine/pagesumfunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace common {
namespace {

struct CapitalCase {
    const char* Amount;
    const char* Expected;
};

// Digits beyond the hundredths are cut off, not rounded: 1.999 gives 1.99. The closing 整 appears
// when there are no hundredths, as in 12.3 but not in 12.05. A group of four zeros is dropped:
// 100005000 goes from 壹亿 straight to 伍仟.
TEST(AmountInCapitals, WritesAmountsInCapitalFigures) {
    const CapitalCase cases[] = {
        {"0", "零元整"},
        {"0.05", "零元零伍分"},
        {"0.5", "零元伍角整"},
        {"6", "陆元整"},
        {"10", "壹拾元整"},
        {"101", "壹佰零壹元整"},
        {"1010", "壹仟零壹拾元整"},
        {"1234.56", "壹仟贰佰叁拾肆元伍角陆分"},
        {"12.3", "壹拾贰元叁角整"},
        {"12.05", "壹拾贰元零伍分"},
        {"3.456", "叁元肆角伍分"},
        {"-7.8", "-柒元捌角整"},
        {"10000", "壹万元整"},
        {"10001", "壹万零壹元整"},
        {"100000", "壹拾万元整"},
        {"105000", "壹拾万零伍仟元整"},
        {"100500", "壹拾万零伍佰元整"},
        {"1500000", "壹佰伍拾万元整"},
        {"20010000", "贰仟零壹万元整"},
        {"100005000", "壹亿伍仟元整"},
        {"1050000000", "壹拾亿伍仟万元整"},
        {"100000000.5", "壹亿元伍角整"},
        // Around the Part's own results.
        {"", ""},
        {"  6.00  ", "陆元整"},
        {"0.00", "零元整"},
        {"-0.05", "-零元零伍分"},
        {"9999", "玖仟玖佰玖拾玖元整"},
        {"99999999", "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元整"},
        {"100000000", "壹亿元整"},
        {"1.999", "壹元玖角玖分"},
        {"-100000", "-壹拾万元整"},
        {"999999999999.99", "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        // A thirteenth digit has no unit of its own: a blank stands in its place.
        {"1000000000000", "壹 亿元整"},
    };
    for (const CapitalCase& c : cases)
        EXPECT_EQ(AmountInCapitals(c.Amount), c.Expected) << "amount \"" << c.Amount << '"';
}

TEST(ChineseCapitalDigit, ReplacesOnlyDigits) {
    EXPECT_EQ(ChineseCapitalDigit("a0123456789-"), "a零壹贰叁肆伍陆柒捌玖-");
}

// One function is evaluated per call, but its repeats are replaced too, whatever their case. The
// unknown name in [sum(2)] is replaced by nothing. Four sums make 0 to 3 the valid columns.
TEST(ReplacePageSumFunctions, EvaluatesTheFirstFunctionOnly) {
    const std::vector<base::Currency> sums = {base::Currency(0), base::Currency(12.5),
                                              base::Currency(1234.56), base::Currency(0)};
    struct Case {
        const char* Text;
        const char* Expected;
    };
    const Case cases[] = {
        {"合计:[sump(2)]", "合计:1234.56"},
        {"[SUMP(2)] and [sump(2)]", "1234.56 and 1234.56"},
        {"大写:[sumpu(1)]", "大写:壹拾贰元伍角整"},
        {"[sumpu(3)]", "零元整"},
        {"[sum(2)]", ""},
        {"[sump(x)]", "[sump(x)]"},
        {"[sump(2)] [sumpu(2)]", "1234.56 [sumpu(2)]"},
        {"no function", "no function"},
        {"(1)[sump]", "(1)[sump]"},
        // A column number that is no column of the engine stays as written.
        {"[sump(4)]", "[sump(4)]"},
        {"[sump(-1)]", "[sump(-1)]"},
        {"[sump(2", "[sump(2"},
    };
    for (const Case& c : cases) {
        std::string text = c.Text;
        ReplacePageSumFunctions(text, sums);
        EXPECT_EQ(text, c.Expected) << c.Text;
    }
}

}  // namespace
}  // namespace common
