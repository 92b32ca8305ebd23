/*
 * Checks the text work behind bound statements, with no server involved. ParamNames finds the
 * :name placeholders, SqlLiteral turns a parameter's value into SQL text, and BindParams puts the
 * text that a callback returns for a name in place of its placeholder. Placeholder scanning has to
 * agree with SQL's own rules for literals, quoted names and comments, or a value would land in the
 * wrong spot.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/bde/sqltext.h"

namespace {

using bde::BindParams;
using bde::ParamNames;
using bde::QuotedStr;
using bde::SqlLiteral;

// A lone quote gives four: the two that enclose the text and the doubled one between them.
TEST(BdeSqlText, QuotedStrDoublesEveryQuote) {
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(QuotedStr("abc"), "'abc'");
    EXPECT_EQ(QuotedStr("O'Brien"), "'O''Brien'");
    EXPECT_EQ(QuotedStr("x'; drop table t --"), "'x''; drop table t --'");
    EXPECT_EQ(QuotedStr("'"), "''''");
    EXPECT_EQ(QuotedStr("固定资产"), "'固定资产'");
}

// Names are listed in text order with repeats kept, so :a twice gives "a" twice. A double colon is
// an escaped colon, a colon with no name after it is plain text, and an unterminated literal runs
// to the end of the text.
TEST(BdeSqlText, PlaceholdersAreFoundOutsideLiteralsNamesAndComments) {
    struct Case {
        const char* sql;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"select * from t where a = :a and b = :b2", {"a", "b2"}},
        {"select :a, :a, :b", {"a", "a", "b"}},
        {"select ':not' , \":nor\", [x:y] from t where c=:c", {"c"}},
        {"select 'it''s :quoted', :after", {"after"}},
        {"select 1 -- note: not\n, :real", {"real"}},
        {"select /* :hidden */ :shown", {"shown"}},
        {"select convert(char(8), getdate(), 108) where '10:30' < :t", {"t"}},
        {"select a::b, :c", {"c"}},
        {"select : a, x:", {}},
        {"update t set mc=:名称 where dm=:dm", {"名称", "dm"}},
        {"select 'unterminated :x", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParamNames(c.sql), c.names) << c.sql;
}

// The double colon shrinks to one outside literals only: a::b becomes a:b, but 'x::y' keeps both.
TEST(BdeSqlText, BindReplacesEveryPlaceholderAndUnescapesDoubleColons) {
    auto literal = [](const std::string& name) { return "<" + name + ">"; };
    EXPECT_EQ(BindParams("select :a, ':a', :a + :b", literal), "select <a>, ':a', <a> + <b>");
    EXPECT_EQ(BindParams("select 'x::y', a::b", literal), "select 'x::y', a:b");
    EXPECT_EQ(BindParams("", literal), "");
}

// Putting -5 straight after the minus would give --5, and the rest of the line would become a
// comment. BindParams adds a blank there, and adds none where the text already has one.
TEST(BdeSqlText, NegativeValueAfterMinusDoesNotStartAComment) {
    auto minusFive = [](const std::string&) { return std::string("-5"); };
    EXPECT_EQ(BindParams("select 1 -:x\n, 2", minusFive), "select 1 - -5\n, 2");
    EXPECT_EQ(BindParams("select 1 - :x", minusFive), "select 1 - -5");
}

data::TParam Param(data::TFieldType type, data::Variant value) {
    data::TParam p;
    p.Name = "p";
    p.DataType = type;
    p.Value = std::move(value);
    return p;
}

// The declared type decides the form, not the type of the value held: 12 as ftString gives '12',
// and the text -17 as ftInteger gives a bare -17. With ftUnknown the value's own type decides. An
// empty Variant in a typed parameter is NULL.
TEST(BdeSqlText, LiteralFollowsTheParameterType) {
    struct Case {
        data::TParam param;
        const char* literal;
    };
    const Case cases[] = {
        {Param(data::ftString, "a'b"), "'a''b'"},
        {Param(data::ftFixedChar, "  "), "'  '"},
        {Param(data::ftString, 12), "'12'"},
        {Param(data::ftInteger, 42), "42"},
        {Param(data::ftInteger, "-17"), "-17"},
        {Param(data::ftSmallint, std::int64_t{-3}), "-3"},
        {Param(data::ftBoolean, true), "1"},
        {Param(data::ftBoolean, false), "0"},
        {Param(data::ftFloat, 0.1), "0.1"},
        {Param(data::ftFloat, 1e20), "1e+20"},
        {Param(data::ftFloat, -2.5), "-2.5"},
        {Param(data::ftCurrency, base::Currency::FromRaw(123400)), "12.34"},
        {Param(data::ftDateTime, data::Variant::FromDateTime(base::EncodeDate(2001, 2, 3) +
                                                             base::EncodeTime(4, 5, 6, 7))),
         "'20010203 04:05:06.007'"},
        {Param(data::ftDate, data::Variant::FromDateTime(base::EncodeDate(1999, 12, 31))),
         "'19991231 00:00:00.000'"},
        {Param(data::ftBlob, data::Variant::FromBlob(std::string("\x01\xAB", 2))), "0x01AB"},
        {Param(data::ftString, data::Variant()), "NULL"},
        {Param(data::ftInteger, data::Variant()), "NULL"},
        {Param(data::ftUnknown, "text"), "'text'"},
        {Param(data::ftUnknown, 7), "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(SqlLiteral(c.param), c.literal) << c.literal;
}

TEST(BdeSqlText, ValuesThatCannotBeLiteralsAreRefused) {
    // Neither type nor value is set here, which is an error and not a NULL.
    data::TParam unset;
    unset.Name = "Code";
    try {
        SqlLiteral(unset);
        FAIL() << "a parameter without a value was bound";
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "No value for parameter 'Code'");
    }
    // A text that is no number never reaches the statement as text.
    EXPECT_ANY_THROW(SqlLiteral(Param(data::ftInteger, "1; drop table t")));
    // Infinity has no literal in SQL, so it is refused instead of being written as a word.
    EXPECT_THROW(SqlLiteral(Param(data::ftFloat, std::numeric_limits<double>::infinity())),
                 base::EDatabaseError);
}

}  // namespace
