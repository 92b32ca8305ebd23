/*
 * Checks the text conversions of the legacy import on literal samples, without a database or
 * files. Most tests run a table of inputs and expected results through one function and print the
 * input when a case fails. Together they cover voucher numbers, damaged GBK text, transfer
 * formulas, periods and dates, and the matching of company folders.
 */
#include "setkeeper/legacyimport/legacytext.h"

#include <gtest/gtest.h>

#include "platform/base/datetime.h"
#include "platform/base/gbk.h"
#include "setkeeper/legacyimport/codetables.h"
#include "setkeeper/legacyimport/vouchers.h"

namespace setkeeper::legacyimport {
namespace {

struct TextCase {
    const char* in;
    const char* out;
};

TEST(LegacyTextTest, VoucherNumbersReachTenBytesOnlyFromEightAndNine) {
    const TextCase cases[] = {
        {"记账0007", "记账  0007"},   // eight bytes: two blanks after the type
        {"记账00007", "记账 00007"},  // nine: one blank
        {"记账000007", "记账000007"}, // ten bytes keep all ten
        {"记账007", "记账007"},       // seven stay
        {"", ""},
    };
    // Lengths count in GBK bytes, two for each Chinese character: 记账0007 has 4 + 4 = 8. Whatever
    // the input, the result must be ten bytes long or the input unchanged.
    for (const TextCase& c : cases) {
        EXPECT_EQ(PadVoucherNumber(c.in), c.out) << c.in;
        EXPECT_TRUE(base::GbkLength(PadVoucherNumber(c.in)) == 10 ||
                    PadVoucherNumber(c.in) == c.in);
    }
}

TEST(LegacyTextTest, BrokenDoubleByteCharactersAreDroppedAndWholeOnesKept) {
    const std::string name = base::Utf8ToGbk("财务");  // two whole characters
    // The literal "\xB2" "A" is split because A is a hex digit and would otherwise be read as part
    // of the escape. In the fourth case substr(0, 2) keeps 财, the first two bytes; the lone \xC8
    // and the blanks behind it must go.
    const struct {
        std::string gbk;
        const char* out;
    } cases[] = {
        {name, "财务"},
        {name + "\xB2", "财务"},             // a lone lead byte at the end
        {"\xB2" "A" + name, "A财务"},        // a lead byte before an ASCII byte
        {name.substr(0, 2) + "x\xC8  ", "财x"},
        {"abc   ", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(DropBrokenDoubleBytes(c.gbk), c.out) << c.out;
}

// A call with two quoted arguments becomes KM with the upper-case function name first and the
// arguments swapped. zwpzin keeps its order but loses its first text, and unquoted arguments
// change only the case of the name.
TEST(LegacyTextTest, TransferFormulasSwapTheArgumentsOfAccountFunctions) {
    const TextCase cases[] = {
        {"jf('5101','03')+df('5101','03')", "KM('JF','03','5101')+KM('DF','03','5101')"},
        {"CJ('1001','01')", "KM('CJ','01','1001')"},
        {"mj('1','2')*md('3','4')-jl('5','6')", "KM('MJ','2','1')*KM('MD','4','3')-KM('JL','6','5')"},
        {"zwpzin('abc','x')", "ZWPZIN('','x')"},
        // Texts in quotes are left as written, a call in a literal is no call.
        {"jf('a1','b2')+'jf(''x'',''y'')'", "KM('JF','b2','a1')+'jf(''x'',''y'')'"},
        {"df('现金ab','cd')", "KM('DF','cd','现金ab')"},
        {"jf(5101,03)", "JF(5101,03)"},  // arguments that are not quoted texts stay
    };
    for (const TextCase& c : cases) EXPECT_EQ(ConvertTransferFormula(c.in), c.out) << c.in;
}

TEST(LegacyTextTest, LegacyPeriodsSchemesAndDatesReadAsTheTargetKeepsThem) {
    const TextCase periods[] = {{"1999 12", "199912"}, {"1999-3", "199903"},
                                {"199912", "199912"},  {" 1999-11 ", "199911"}};
    for (const TextCase& c : periods) EXPECT_EQ(FirstPeriodText(c.in), c.out) << c.in;
    EXPECT_EQ(CodingSchemeText(" 4 2 2 "), "4-2-2");
    EXPECT_EQ(DateToYmdText(base::EncodeDate(1999, 3, 5)), "19990305");
    // A date of 0 means no date and gives an empty text, not a day.
    EXPECT_EQ(DateToYmdText(0), "");
    EXPECT_EQ(VoucherPeriod("1999", " 3 3 5"), "199903");
    // The second text is three blank-padded pairs, the last one the day: " 3 3 5" gives 0305 after
    // the year, "121231" gives 1231.
    EXPECT_EQ(VoucherDate("1999", " 3 3 5"), "19990305");
    EXPECT_EQ(VoucherDate("1999", "121231"), "19991231");
}

// Case and a closing backslash do not count, but the folder name must match from end to end: 001
// fits neither 0010 nor 1001. An empty company matches nothing.
TEST(LegacyTextTest, CompanyFoldersMatchOnlyAsWholeFolderNames) {
    const struct {
        const char* company;
        const char* search;
        bool matches;
    } cases[] = {
        {"d:\\old\\001", "D:\\OLD\\001\\..\\zwsys", true},
        {"d:\\old\\001\\", "D:\\OLD\\001\\..\\zwsys", true},
        {"d:\\old\\001", "D:\\OLD\\0010\\..\\zwsys", false},
        {"d:\\old\\0010", "D:\\OLD\\001\\..\\zwsys", false},
        {"001", "D:\\OLD\\1001\\..\\zwsys", false},
        {"", "D:\\OLD\\001\\..\\zwsys", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompanyFolderMatches(c.company, c.search), c.matches) << c.company << " " << c.search;
}

}  // namespace
}  // namespace setkeeper::legacyimport
