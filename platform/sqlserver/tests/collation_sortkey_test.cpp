// A text's sort key must order and equal texts exactly as CompareText does, since grouping
// by the key in plain byte order stands in for grouping under the collation.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/sqlserver/collation/collation.h"

namespace sqlserver {
namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Plain byte order: the bytes as unsigned, then the shorter first.
int BinaryOrder(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (int c = n ? std::memcmp(a.data(), b.data(), n) : 0) return Sign(c);
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int KeyOrder(std::string_view a, std::string_view b) {
    std::string bufferA, bufferB;
    return BinaryOrder(SortKey(a, bufferA), SortKey(b, bufferB));
}

struct Pair {
    const char* what;
    std::string a, b;
    int sign;  // CompareText's
};

const Pair kPairs[] = {
    {"case", "abc", "ABC", 0},
    {"case in the middle", "aBc", "AbC", 0},
    {"letters in order", "abc", "abd", -1},
    {"folded before punctuation", "z", "[", -1},
    {"folded, upper side", "Z", "_", -1},
    {"trailing blanks", "ABC  ", "abc", 0},
    {"blank inside", "ab c", "ab", 1},
    {"prefix", "ab", "abc", -1},
    {"prefix, folded", "AB", "abc", -1},
    {"empty and blanks", "", "   ", 0},
    {"empty first", "", "a", -1},
    {"digits", "D001  ", "D002", -1},
    {"ASCII before Chinese", "~", "安", -1},
    {"Chinese in pinyin order", "安六", "张三", -1},
    {"Chinese, second character", "李四", "李五", -1},
    {"Chinese with padding", "张三    ", "张三", 0},
    {"Chinese prefix", "张", "张三", -1},
    {"full-width letters fold", "ＡＢ", "ａｂ", 0},
    {"full-width in order", "ａ", "Ｂ", -1},
    {"full-width after ASCII", "A", "Ａ", -1},
    {"outside GBK after GBK", "\xF0\x9F\x98\x80", "张", 1},
    {"outside GBK in code point order", "\xEA\xB0\x80", "\xF0\x9F\x98\x80", -1},
    {"NUL inside", std::string("a\0b", 3), "a", 1},
    {"codes past eight bytes", "010100000001", "010100000002", -1},
    {"case past eight bytes", "01234567ab", "01234567AB", 0},
    {"Chinese past eight bytes", "01234567张三", "01234567李四", 1},
    {"padding past eight bytes", "0123456789  ", "0123456789", 0},
    {"case across the last eight bytes", "abcdefghiJ", "ABCDEFGHIj", 0},
    {"case, then a difference", "abcdefghiJK", "ABCDEFGHIjL", -1},
    {"padding against a byte below the blank", "ab  ", "ab\t", -1},
    {"padding against a tab past eight bytes", "01234567  ", "01234567\t", -1},
    {"blanks, then a tab", "ab \t", "ab", 1},
    {"blanks, then a letter", "ab  c", "ab", 1},
    {"padded against padded", "D001  ", "d001    ", 0},
    {"short codes equal", "D001  ", "D001  ", 0},
    {"short codes, last byte", "D0001", "D0002", -1},
    {"short codes, case then a difference past four", "abcDe", "ABCdF", -1},
    {"short codes, padding against a tab", "D001  ", "D001\t ", -1},
    {"short codes, padding against a letter", "D01   ", "D01A  ", -1},
    {"short codes, Chinese after the difference", "Ab中", "Ac中", -1},
    {"short codes, Chinese in the last four", "AB中", "AB丁", 1},
};

TEST(SortKey, OrdersAsCompareText) {
    for (const Pair& p : kPairs) {
        EXPECT_EQ(Sign(CompareText(p.a, p.b)), p.sign) << p.what;
        EXPECT_EQ(KeyOrder(p.a, p.b), p.sign) << p.what;
        EXPECT_EQ(KeyOrder(p.b, p.a), -p.sign) << p.what;
    }
}

// A mixed set of texts, stray bytes and cut-off characters among them.
const std::string kTexts[] = {
    "",
    "a",
    "A",
    "a ",
    "ab",
    "aB",
    "abc",
    "[",
    "_",
    "~",
    "0101",
    "0101   ",
    "安",
    "安六",
    "张三",
    "张三 ",
    "ＡＢ",
    "ａｂ",
    "\xFF",
    "\xFE",
    "\x80",
    "\x80\x80",
    "\xE4\x41\x42",
    "\xE4\x41\x43",
    "\xE4\xB8",
    "\xE4\xB8\xAD",
    "\xE4",
    "座",
    "abc\xE4",
    "\xC3",
    "\xC3\xA9",
    "\xF0\x9F\x98\x80",
    "\xEA\xB0\x80",
    std::string("\0", 1),
    std::string("a\0", 2),
    "01234567abc",
    "01234567ABD",
    "01234567安",
    "01234567\xE4",
    "0123456789abcdef",
    "0123456789AB",
    "0123456789ab",
    "0123456789ac ",
    "012345678张",
    "012345678\xE4\x41",
    "0123456789abcdeF",
    "a\t",
    "a \t",
    "0123456789ab\t",
};

// Keys and CompareText agree on every pair, whatever the order of stray bytes is.
TEST(SortKey, AgreesWithCompareTextOnEveryPair) {
    for (const std::string& a : kTexts)
        for (const std::string& b : kTexts)
            EXPECT_EQ(KeyOrder(a, b), Sign(CompareText(a, b)))
                << '"' << a << "\" against \"" << b << '"';
}

// CompareText is an order on any bytes: a cut-off character is a byte of its own, not a prefix
// of the whole one (which made "\xE4" < "中" < "座" < "\xE4").
TEST(SortKey, CompareTextIsAnOrderOnAnyBytes) {
    for (const std::string& a : kTexts)
        for (const std::string& b : kTexts)
            for (const std::string& c : kTexts) {
                if (CompareText(a, b) > 0 || CompareText(b, c) > 0) continue;
                EXPECT_LE(CompareText(a, c), 0) << '"' << a << "\" \"" << b << "\" \"" << c << '"';
            }
}

// A text of ASCII without lower-case letters is its own key, padding left off: no copy.
TEST(SortKey, PlainTextIsItsOwnKey) {
    std::string buffer;
    const std::string code = "D001  ";
    std::string_view key = SortKey(code, buffer);
    EXPECT_EQ(key, "D001");
    EXPECT_EQ(key.data(), code.data());
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(SortKey("d001", buffer), "D001");
    const std::string card = "0101000000012  ";
    key = SortKey(card, buffer);
    EXPECT_EQ(key, "0101000000012");
    EXPECT_EQ(key.data(), card.data());
    // A lower-case letter in a word of eight, in the last four or in the bytes after them.
    EXPECT_EQ(SortKey("0123a567", buffer), "0123A567");
    EXPECT_EQ(SortKey("01234567Dab1", buffer), "01234567DAB1");
    EXPECT_EQ(SortKey("01234567ABCz", buffer), "01234567ABCZ");
    EXPECT_EQ(SortKey("012345678z", buffer), "012345678Z");
    EXPECT_EQ(SortKey("   ", buffer), "");
    // A GBK character's key is its two bytes, a character outside GBK 0xFF and three bytes.
    EXPECT_EQ(SortKey("A中", buffer), "A\xD6\xD0");
    EXPECT_EQ(SortKey("\xF0\x9F\x98\x80", buffer), std::string("\xFF\x02\xF6\x00", 4));
}

}  // namespace
}  // namespace sqlserver
