/*
 * Tests the text helpers for cards, which need no database: reading amounts, numbering and
 * checking codes, and month arithmetic on date texts. Each helper works on its arguments alone, so
 * the cases are independent, and text that is no number raises EConvertError.
 */
#include <gtest/gtest.h>

#include <string>

#include "assetdesk/cards/cardtexts.h"
#include "platform/base/exceptions.h"

namespace {

using namespace assetdesk;

// Rounding goes to the even neighbour: 1.00005 becomes 1.0000, but 1.00015 becomes 1.0002. One
// blank counts as empty and gives 0, while two blanks are refused in the next test.
TEST(AmountText, ReadsPanelAndRecordTexts) {
    struct Case {
        const char* text;
        double amount;
    } cases[] = {
        {"", 0},
        {" ", 0},
        {"1,234.50", 1234.5},
        {"12.5%", 12.5},
        {"-1,000,000.25", -1000000.25},
        {"+5", 5},
        {"  12 ", 12},
        {"1.00005", 1.0},  // four decimals, half to even
        {"1.00015", 1.0002},
        {"0.00", 0},
        {"1234.5678", 1234.5678},
        {"922337203685477", 922337203685477},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseAmountText(c.text).ToDouble(), c.amount);
    }
}

TEST(AmountText, RefusesWhatIsNoNumber) {
    const char* texts[] = {
        "壹佰元",  // Chinese numerals
        "１２３",  // full-width digits
        "12%%",    // only the first "%" is dropped
        "1.2.3",
        "  ",  // two blanks are no empty text
        "-",
        "99999999999999999999",  // beyond the amount range
        "1e400",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseAmountText(text), base::EConvertError);
    }
}

// PaddedSerial adds one to the last serial and pads with zeros. IncrementPaddedCode pads the whole
// number, so 0101999 at width 3 becomes 102000 and loses its leading zero.
TEST(CodeNumbering, PadsToTheCodeLength) {
    EXPECT_EQ(PaddedSerial(0, "3"), "001");
    EXPECT_EQ(PaddedSerial(998, "3"), "999");
    EXPECT_EQ(PaddedSerial(1000, "3"), "1001");  // longer: whole, not cut
    EXPECT_EQ(PaddedSerial(41, ""), "42");
    EXPECT_EQ(IncrementPaddedCode("0007", 3, "4"), "0010");
    EXPECT_EQ(IncrementPaddedCode("0101999", 1, "3"), "102000");
    EXPECT_THROW(IncrementPaddedCode("01A", 1, "3"), base::EConvertError);
    EXPECT_TRUE(IsIntegerText("012"));
    EXPECT_FALSE(IsIntegerText("A12"));
    EXPECT_FALSE(IsIntegerText(""));
}

// The length is checked for kind "ZD" alone, and an empty length switches the check off. 房屋01
// counts 2 × 2 + 2 = 6 bytes.
TEST(CodeNumbering, LengthRuleBindsOnlyTypedCodes) {
    struct Case {
        const char* code;
        const char* kind;
        const char* length;
        bool valid;
    } cases[] = {
        {"0101001", "ZD", "7", true}, {"010100", "ZD", "7", false}, {"01010011", "ZD", "7", false},
        {"0101", "ZD", "", true},     {"0101", "LB", "7", true},    {"0101", "BM", "7", true},
        {"房屋01", "ZD", "6", true},  // GBK bytes: two for each Chinese character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(AssetCodeLengthValid(c.code, c.kind, c.length), c.valid);
    }
}

TEST(CardDates, MonthsAndPreviousMonths) {
    EXPECT_EQ(TwoDigitMonth(5), "05");
    EXPECT_EQ(TwoDigitMonth(0), "00");
    EXPECT_EQ(TwoDigitMonth(12), "12");
    EXPECT_EQ(PreviousMonthStart("20030115"), "20021201");
    EXPECT_EQ(PreviousMonthStart("20031015"), "20030901");
    EXPECT_EQ(PreviousMonthStart("20031215"), "20031101");
    EXPECT_EQ(PreviousMonth("200301"), "200212");
    EXPECT_EQ(PreviousMonth("200311"), "200310");
    // Months are counted as year × 12 + month and the day is ignored: 200305 is 24041 and 200212
    // is 24036, so 5 apart. An empty date counts as 0, and a later month gives a negative number.
    struct Case {
        const char* date;
        int months;
    } cases[] = {{"200305", 0}, {"20030501", 0}, {"200304", 1},   {"200212", 5},
                 {"", 24041},   {"200306", -1},  {"19991231", 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(MonthsBeforeBusinessMonth(c.date, "20030515"), c.months);
    }
}

}  // namespace
