/*
 * Table-driven checks of the text helpers for trimming, case-blind matching, case conversion and
 * ordering. The first test pins the GBK bytes of the fixture characters, because the double-byte
 * rows further down mean nothing unless those second bytes really look like ASCII. The other tests
 * walk an array of rows and name the current one with SCOPED_TRACE, so a failure shows which row
 * broke.
 */
#include "platform/base/strutils.h"

#include <gtest/gtest.h>

#include "platform/base/gbk.h"

namespace {

// Characters whose GBK codes have an ASCII second byte: 丄 81 41 ('A'), 乤 81 61 ('a'),
// 亃 81 7A ('z'), 乗 81 5C ('\'). 丄 and 乤 differ only in the case of that byte.
constexpr const char* TrailA = "丄";
constexpr const char* Traila = "乤";

TEST(StrUtils, TheFixtureCharactersHaveAsciiSecondBytes) {
    // Spelled char by char because in a literal such as "\x81a" the letter is a hex digit too and
    // would join the escape.
    const std::string gbk = {'\x81', 'A', '\x81', 'a', '\x81', 'z', '\x81', '\\'};
    EXPECT_EQ(base::Utf8ToGbk("丄乤亃乗"), gbk);
}

struct TrimCase {
    const char* text;
    const char* trimmed;
    const char* blanksTrimmed;
};

TEST(StrUtils, TrimDropsControlCharactersAndTrimBlanksOnlyBlanksAndTabs) {
    // The row " \r\n " separates the two functions: Trim eats everything and gives "", while
    // TrimBlanks stops at the carriage return and gives "\r\n". 7F must survive both.
    const TrimCase cases[] = {
        {"  abc  ", "abc", "abc"},
        {"\t a b \t", "a b", "a b"},
        {"\r\n\x01"
         "abc\x1f\x0b",
         "abc",
         "\r\n\x01"
         "abc\x1f\x0b"},
        {" \r\n ", "", "\r\n"},
        {"", "", ""},
        {"\x7f", "\x7f", "\x7f"},
        {"　资产　", "　资产　", "　资产　"},  // the ideographic space is no blank
        {" 乗 ", "乗", "乗"},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::Trim(c.text), c.trimmed);
        EXPECT_EQ(base::TrimBlanks(c.text), c.blanksTrimmed);
    }
}

// Shared by two tests; in the StartsText one, a is the prefix and b the text searched, so those
// rows can't be swapped.
struct SameCase {
    const char* a;
    const char* b;
    bool same;
};

TEST(StrUtils, SameTextFoldsAsciiLettersOnly) {
    const SameCase cases[] = {
        {"Default", "DEFAULT", true},
        {"FA_KP.gddm", "fa_kp.GDDM", true},
        {"abc", "abd", false},
        {"ab", "abc", false},
        {"", "", true},
        {"@[\\]^_", "`{|}~\x7f", false},  // one bit away from the letters, but no letters
        {"中a", "中A", true},
        {TrailA, Traila, false},
        {"É", "é", false},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(base::SameText(c.a, c.b), c.same);
        EXPECT_EQ(base::SameText(c.b, c.a), c.same);
    }
}

TEST(StrUtils, StartsTextComparesThePrefixWithoutCase) {
    const SameCase cases[] = {
        {"HKEY", "hkey_current_user", true},
        {"", "anything", true},
        {"abc", "ab", false},
        {"ab", "ac", false},
        {TrailA, "乤资产", false},
        {"资产", "资产卡片", true},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(base::StartsText(c.a, c.b), c.same);
    }
}

struct CaseCase {
    const char* text;
    const char* upper;
    const char* lower;
};

TEST(StrUtils, CaseConversionLeavesDoubleByteCharactersAsTheyAre) {
    // The row "@[`{" holds the direct neighbours of A-Z and a-z (40, 5B, 60, 7B), which catches a
    // range check that is off by one.
    const CaseCase cases[] = {
        {"Abc xyZ", "ABC XYZ", "abc xyz"},
        {"卡片Card", "卡片CARD", "卡片card"},
        {"丄乤亃乗", "丄乤亃乗", "丄乤亃乗"},
        {"@[`{", "@[`{", "@[`{"},
        {"Éé", "Éé", "Éé"},
        {"", "", ""},
    };
    for (const CaseCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::UpperCase(c.text), c.upper);
        EXPECT_EQ(base::LowerCase(c.text), c.lower);
    }
}

struct CompareCase {
    const char* a;
    const char* b;
    int str;
    int text;
};

TEST(StrUtils, AnsiCompareOrdersByGbkCodes) {
    // In "中a" against "中B" the trailing letters decide: 61 is above 42, giving 1, but folded it is
    // 61 against 62, giving -1. 丄 and 乤 stay -1 in both columns because a second byte is never
    // folded.
    const CompareCase cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"ab", "abc", -1, -1},
        {"", "a", -1, -1},
        {"b", "A", 1, 1},
        {"_", "A", 1, -1},  // letters fold to lower case, after '_'
        {"z", "中", -1, -1},
        {"啊", "中", -1, -1},  // B0A1 before D6D0, though its UTF-8 is the greater
        {"中a", "中B", 1, -1},
        {TrailA, Traila, -1, -1},
        {"乗", "丄", 1, 1},
        {"\xF0\x9F\x98\x80", "中", 1, 1},  // a character GBK lacks after those it has
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", -1, -1},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(base::AnsiCompareStr(c.a, c.b), c.str);
        // Swapped arguments must give the exact negative, so results are held to -1, 0 and 1 and
        // not just to a sign.
        EXPECT_EQ(base::AnsiCompareStr(c.b, c.a), -c.str);
        EXPECT_EQ(base::AnsiCompareText(c.a, c.b), c.text);
        EXPECT_EQ(base::AnsiCompareText(c.b, c.a), -c.text);
    }
}

}  // namespace
