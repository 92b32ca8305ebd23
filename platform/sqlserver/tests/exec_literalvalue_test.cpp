// A number literal's value is the double nearest its text, as the C library reads it, however
// the engine reads it on its way.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <variant>

#include "platform/sqlserver/exec/statementrunner.h"

namespace sqlserver {
namespace {

// An integer literal comes back as a 64-bit integer or, when too long for one as
// 99999999999999999999 is, as a double. Each form is compared with what the C function for it
// reads.
void ExpectAsStrtod(TokenKind kind, const std::string& text) {
    const Value v = LiteralValue(kind, text);
    if (kind == TokenKind::Integer && std::holds_alternative<std::int64_t>(v)) {
        EXPECT_EQ(std::get<std::int64_t>(v), std::strtoll(text.c_str(), nullptr, 10)) << text;
        return;
    }
    ASSERT_TRUE(std::holds_alternative<double>(v)) << text;
    // Exact equality on purpose: a value one step away from the nearest double counts as wrong.
    EXPECT_EQ(std::get<double>(v), std::strtod(text.c_str(), nullptr)) << text;
}

TEST(LiteralValue, NumbersReadAsTheCLibraryReadsThem) {
    const struct {
        TokenKind kind;
        const char* text;
    } cases[] = {
        {TokenKind::Decimal, "1003.17"},
        {TokenKind::Decimal, "0.1"},
        {TokenKind::Decimal, ".5"},
        {TokenKind::Decimal, "5."},
        {TokenKind::Decimal, "000123.4500"},
        {TokenKind::Decimal, "999999999999999"},     // 15 digits
        {TokenKind::Decimal, "9999999999999999"},    // 16: past the exact range
        {TokenKind::Decimal, "9007199254740993.5"},  // between two doubles
        {TokenKind::Decimal, "0.000000000000001"},
        {TokenKind::Decimal, "123456789.123456789"},
        {TokenKind::Integer, "2"},
        {TokenKind::Integer, "3000000000"},
        {TokenKind::Integer, "99999999999999999999"},
        {TokenKind::Float, "1e5"},
        {TokenKind::Float, "2.5E-3"},
    };
    for (const auto& c : cases) ExpectAsStrtod(c.kind, c.text);
    // Amounts of every length and scale.
    std::mt19937_64 random(20261227);
    // Up to 15 digits of units with a scale of 0 to 8. The seed is fixed, so a failing text comes
    // up again on the next run.
    for (int i = 0; i < 20000; ++i) {
        const int scale = static_cast<int>(random() % 9);
        const unsigned long long units = random() % 1000000000000000ULL;
        char text[40];
        std::snprintf(text, sizeof text, "%llu", units);
        std::string t = text;
        // Zeros go in front until a digit is left before the point: 5 units at scale 2 become 005
        // and then 0.05. At scale 0 the text has no point but is still read as a Decimal.
        if (scale > 0) {
            while (t.size() <= static_cast<std::size_t>(scale)) t.insert(0, "0");
            t.insert(t.size() - static_cast<std::size_t>(scale), ".");
        }
        ExpectAsStrtod(TokenKind::Decimal, t);
    }
}

}  // namespace
}  // namespace sqlserver
