// LIKE over codes and names of ASCII takes a short way (the pattern's runs between its %s, each
// at its first place); it must match exactly where a plain recursive matcher does, written
// here from the rules alone: % any run of characters, _ one, letters without regard to case,
// the value's trailing blanks ignored. A prefix's range that holds exactly the matches lets
// the storage leave the match out.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "platform/sqlserver/collation/collation.h"

namespace sqlserver {
namespace {

char Fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool Plain(std::string_view v, std::string_view p) {
    if (p.empty()) return v.empty();
    if (p[0] == '%') return Plain(v, p.substr(1)) || (!v.empty() && Plain(v.substr(1), p));
    if (v.empty()) return false;
    if (p[0] != '_' && Fold(p[0]) != Fold(v[0])) return false;
    return Plain(v.substr(1), p.substr(1));
}

bool Reference(std::string_view v, std::string_view p) {
    // A value matches with some of its trailing blanks, or none.
    std::size_t n = v.size();
    while (n > 0 && v[n - 1] == ' ') --n;
    for (std::size_t length = n; length <= v.size(); ++length)
        if (Plain(v.substr(0, length), p)) return true;
    return false;
}

TEST(LikeMatch, AsciiPatternsMatchAsThePlainRules) {
    struct Case {
        const char* value;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"010100000100", "0101%", true},
        {"010100000100", "%0100", true},
        {"010100000100", "%0101", false},
        {"0101", "0101%", true},
        {"0101    ", "%0101", true},
        {"abc", "A_C", true},
        {"abc", "a%b%c", true},
        {"ac", "a%b%c", false},
        {"abcbc", "a%bc", true},
        {"abab", "%ab%ab", true},
        {"aba", "%ab%ab", false},
        {"", "", true},
        {"", "%", true},
        {"x", "", false},
        {"ab ", "ab _", false},
        {"ab  ", "ab _", true},
        {"D001", "d00_", true},
        {"D0011", "d00_", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " LIKE " + c.pattern);
        EXPECT_EQ(LikeMatch(c.value, c.pattern), c.matches);
        EXPECT_EQ(Reference(c.value, c.pattern), c.matches);
    }
    // Every pattern of these characters over every value of a few: the short way and the plain
    // rules agree.
    std::mt19937 random(47);
    const std::string patternChars = "aB%_ ", valueChars = "abAB ";
    for (int i = 0; i < 20000; ++i) {
        std::string value, pattern;
        for (int k = static_cast<int>(random() % 7); k > 0; --k)
            value += valueChars[random() % valueChars.size()];
        for (int k = static_cast<int>(random() % 6); k > 0; --k)
            pattern += patternChars[random() % patternChars.size()];
        ASSERT_EQ(LikeMatch(value, pattern), Reference(value, pattern))
            << "'" << value << "' LIKE '" << pattern << "'";
    }
}

TEST(LikeMatch, ATextOfOtherCharactersTakesTheGeneralWay) {
    EXPECT_TRUE(LikeMatch("固定资产01", "%资产__"));
    EXPECT_TRUE(LikeMatch("固定资产01", "固定%"));
    EXPECT_FALSE(LikeMatch("固定资产01", "%资产_"));
    EXPECT_TRUE(LikeMatch("ＡＢ", "ａｂ"));  // full-width letters fold too
    EXPECT_TRUE(LikeMatch("a资", "A%"));
}

}  // namespace
}  // namespace sqlserver
