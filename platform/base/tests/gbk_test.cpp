#include "platform/base/gbk.h"

#include <gtest/gtest.h>

#include "platform/base/exceptions.h"

namespace {

TEST(Gbk, RoundTripsChineseAndAscii) {
    const std::string text = "固定资产 Card 01";
    std::string gbk = base::Utf8ToGbk(text);
    EXPECT_EQ(gbk.size(), 4 * 2 + 8u);
    EXPECT_EQ(gbk.substr(0, 2), "\xB9\xCC");  // 固
    EXPECT_EQ(base::GbkToUtf8(gbk), text);
}

// An ASCII text is its own GBK and converts without the converter: every byte below 0x80, a
// byte above it anywhere (within the first eight, past them) is no ASCII.
TEST(Gbk, AsciiIsItsOwnGbk) {
    std::string every;
    for (int c = 0; c < 0x80; ++c) every += static_cast<char>(c);
    EXPECT_TRUE(base::IsAscii(every));
    EXPECT_EQ(base::Utf8ToGbk(every), every);
    EXPECT_EQ(base::GbkToUtf8(every), every);
    struct Case {
        std::string text;
        bool ascii;
    } cases[] = {
        {"", true},           {"card 01", true},        {"0101000012345678 ", true},
        {"\x80", false},      {"abcdefg\x80", false},   {"abcdefgh\xFF", false},
        {"0101000012345678中", false},                   {"中", false},
    };
    for (const Case& c : cases) EXPECT_EQ(base::IsAscii(c.text), c.ascii) << c.text;
}

TEST(Gbk, TextThatDoesNotConvertIsAnError) {
    EXPECT_THROW(base::Utf8ToGbk("emoji \xF0\x9F\x98\x80"), base::EConvertError);
    EXPECT_THROW(base::Utf8ToGbk("\xFF\xFE"), base::EConvertError);
    EXPECT_THROW(base::GbkToUtf8("\xB9"), base::EConvertError);  // a lead byte alone
}

struct CutCase {
    const char* name;
    std::string (*op)(std::string_view, std::size_t);
    const char* text;
    std::size_t n;
    const char* expected;
};

TEST(Gbk, CutsNeverSplitADoubleByteCharacter) {
    const CutCase cases[] = {
        {"left whole", base::GbkLeft, "工资ab", 4, "工资"},
        {"left mid-char falls back", base::GbkLeft, "工资ab", 3, "工"},
        {"left beyond", base::GbkLeft, "工资", 10, "工资"},
        {"right whole", base::GbkRight, "ab工资", 4, "工资"},
        {"right mid-char falls back", base::GbkRight, "ab工资", 3, "资"},
        {"cut", base::GbkCut, "四个汉字多", 8, "四个汉字"},
        {"cut odd", base::GbkCut, "四个汉字多", 9, "四个汉字"},
        {"pad shorter", base::GbkPad, "ab", 5, "ab   "},
        {"pad after fall-back", base::GbkPad, "a工资", 4, "a工 "},
        {"pad exact", base::GbkPad, "工资", 4, "工资"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.op(c.text, c.n), c.expected) << c.name;
}

TEST(Gbk, BrokenSequenceEndsAtTheFirstByteThatDoesNotContinueIt) {
    // Each stray or broken sequence counts as one double-byte character; the bytes after it
    // count as themselves.
    const struct {
        const char* text;
        std::size_t length;
    } cases[] = {
        {"\xE0  ", 4},            // a lead byte alone, then blanks
        {"\xF6\xBA\xBA\xD7", 4},  // a four-byte lead with two continuations, then a lead
        {"\x80 b", 4},            // a continuation without a lead
        {"\xE5\xB7", 2},          // cut short at the end
        {"01234567\xE0  ", 12},   // after a run of eight ASCII bytes
        {"0123456789abcdef\xE5\xB7\xA5", 18},
        {"012345678", 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::GbkLength(c.text), c.length) << testing::PrintToString(c.text);
    // A pad keeps its width after a broken sequence.
    EXPECT_EQ(base::GbkLength(base::GbkPad("ab\xE0", 6)), 6u);
}

TEST(Gbk, CopyFromBytePosition) {
    EXPECT_EQ(base::GbkLength("a工资b"), 6u);
    EXPECT_EQ(base::GbkCopy("a工资b", 2, 2), "工");
    EXPECT_EQ(base::GbkCopy("a工资b", 3, 2), "");    // starts on a second byte
    EXPECT_EQ(base::GbkCopy("a工资b", 4, 10), "资b");
    EXPECT_EQ(base::GbkCopy("a工资b", 7, 1), "");
}

}  // namespace
