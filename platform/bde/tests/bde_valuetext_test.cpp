// The three texts of a value: what a window shows, what a statement holds and what a file keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/currency.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"

namespace {

using sqlserver::Value;

// DisplayText trims both ends, shows reals with up to 15 significant digits and leaves bytes
// empty. FileText keeps leading blanks, writes reals without an exponent and with fewer decimals,
// and bytes as hexadecimal.
TEST(BdeValueText, EachPurposeWritesAValueByItsRule) {
    struct Case {
        const char* name;
        Value value;
        // Goes to FileText alone: trailing blanks are dropped when it is set, as " 01  " becoming
        // " 01" shows, and otherwise kept.
        bool padded;
        const char* display;
        const char* file;
    } cases[] = {
        {"null", Value{}, false, "", ""},
        {"integer", Value{std::int64_t{-42}}, false, "-42", "-42"},
        {"whole real", Value{1500.0}, false, "1500", "1500"},
        {"real", Value{0.125}, false, "0.125", "0.125"},
        {"long fraction", Value{1.0 / 3.0}, false, "0.333333333333333", "0.333333"},
        {"large real", Value{1e20}, false, "1E20", "100000000000000000000"},
        {"padded char", Value{std::string(" 01  ")}, true, "01", " 01"},
        {"varchar keeps its blanks for the file", Value{std::string("a  ")}, false, "a", "a  "},
        {"bytes", Value{std::vector<unsigned char>{0x0a, 0xff}}, false, "", "0x0AFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bde::DisplayText(c.value), c.display) << c.name;
        EXPECT_EQ(bde::FileText(c.value, c.padded), c.file) << c.name;
    }
}

// The literal must keep the exact value, so the blanks around O'Brien stay and its quote is
// doubled, while the display drops the blanks. A Boolean reads True on display but is 1 in SQL.
// The raw currency 12345 is 1.2345.
TEST(BdeValueText, AVariantIsShownTrimmedAndWrittenAsItsTypesLiteral) {
    struct Case {
        data::Variant value;
        const char* display;
        const char* literal;
    } cases[] = {
        {data::Variant(), "", "NULL"},
        {data::Variant(7), "7", "7"},
        {data::Variant(2.5), "2.5", "2.5"},
        {data::Variant(base::Currency::FromRaw(12345)), "1.2345", "1.2345"},
        {data::Variant(true), "True", "1"},
        {data::Variant(" O'Brien "), "O'Brien", "' O''Brien '"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bde::DisplayText(c.value), c.display) << c.literal;
        EXPECT_EQ(bde::SqlLiteral(c.value), c.literal) << c.literal;
    }
}

}  // namespace
