// A text written straight into a statement's room is the text ConvertValue gives, with the
// same errors.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/functions/convert.h"

namespace sqlserver {
namespace {

// The converted text, or "error N".
std::string ByValue(const std::string& text, const SqlType& to, Fit fit) {
    try {
        // The source is declared varchar(30), longer than the texts of the test, so a cut or an
        // error comes from the target type.
        return std::get<std::string>(
            ConvertValue(text, MakeType(TypeKind::VarChar, 30), to, fit, -1, DateOrder::MDY));
    } catch (const SqlException& e) {
        return "error " + std::to_string(e.Number());
    }
}

std::string Into(const std::string& text, const SqlType& to, Fit fit) {
    // Filled beforehand, because the conversion must replace what the string holds; text appended
    // to it or left over would show in the comparison.
    std::string out = "room left from before";
    try {
        ConvertTextInto(text, to, fit, out);
        return out;
    } catch (const SqlException& e) {
        return "error " + std::to_string(e.Number());
    }
}

TEST(ConvertTextInto, GivesWhatConvertValueGives) {
    const SqlType types[] = {MakeType(TypeKind::Char, 6),  MakeType(TypeKind::VarChar, 6),
                             MakeType(TypeKind::Char, 2),  MakeType(TypeKind::NChar, 4),
                             MakeType(TypeKind::Text, 16), MakeType(TypeKind::VarChar, 1)};
    // The lengths lie around those of the types: D00123 just fills six bytes, D001234 is one over,
    // and 工资表b is seven bytes in GBK. Cut to two bytes, a工资 would be split within 工. The text
    // \xE5\xB7 is a character without its last byte.
    const std::string texts[] = {"",      "D001",    "D00123", "D001234",  "D001  ",  "工资",
                                 "a工资", "工资表b", "ab   ",  "\xE5\xB7", "toolong!"};
    for (const SqlType& to : types)
        for (const std::string& text : texts)
            for (Fit fit : {Fit::Convert, Fit::Store, Fit::StoreCut})
                EXPECT_EQ(Into(text, to, fit), ByValue(text, to, fit))
                    << '"' << text << "\" into " << TypeDisplay(to) << " fit "
                    << static_cast<int>(fit);
}

}  // namespace
}  // namespace sqlserver
