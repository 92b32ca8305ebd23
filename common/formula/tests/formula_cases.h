#pragma once

#include <span>
#include <string>

#include "common/formula/expression.h"

// Formula texts with the type and the text they give, shared by the evaluator's tests and the
// tests that evaluate them from several threads at once.
namespace formula_cases {

using common::formula::TExprValueType;
using common::formula::TRoundRule;

struct ValueCase {
    const char* formula;
    TExprValueType type;
    const char* text;  // AsString of the root
};

inline constexpr TExprValueType String = TExprValueType::String;
inline constexpr TExprValueType Float = TExprValueType::Float;
inline constexpr TExprValueType Integer = TExprValueType::Integer;
inline constexpr TExprValueType Boolean = TExprValueType::Boolean;

// Results that do not depend on the ROUND rule.
inline const ValueCase CommonCases[] = {
    // Arithmetic and its types.
    {"7 / 2", Float, "3.5"},
    {"7 DIV 2", Integer, "3"},
    {"-7 DIV 2", Integer, "-3"},
    {"-7 MOD 2", Integer, "-1"},
    {"7 MOD -2", Integer, "1"},
    {"2 ^ 3", Float, "8"},
    {"2 ^ 3 ^ 2", Float, "64"},  // left-associative
    {"2 - 1 - 1", Integer, "0"},
    {"1 + 2 * 3", Integer, "7"},
    {"(1 + 2) * 3", Integer, "9"},
    {"1 + 2.5", Float, "3.5"},
    {"1.5e-3", Float, "0.0015"},
    {"1 / 3", Float, "0.333333333333333"},  // the general format: 15 significant digits
    {"1E15 * 10", Float, "1E16"},
    {"0.00001 * 0.1", Float, "1E-6"},
    {"1.", Float, "1"},
    {"1E-400", Float, "0"},
    {"'AB' + 1", String, "AB1"},
    {"1 + 'AB'", String, "1AB"},
    {"'A' + 1.5", String, "A1.5"},
    {"'x' + TRUE", String, "xTRUE"},
    {"TRUE + 1", Integer, "2"},
    {"6 AND 3", Integer, "2"},
    {"6 OR 3", Integer, "7"},
    {"6 XOR 3", Integer, "5"},
    {"TRUE AND FALSE", Boolean, "FALSE"},
    {"TRUE XOR FALSE", Boolean, "TRUE"},
    {"NOT 5", Integer, "-6"},
    {"NOT TRUE", Boolean, "FALSE"},
    {"NO 1", Integer, "-2"},  // the abbreviation of NOT
    {"1 AN 3", Integer, "1"},
    {"7 DI 2", Integer, "3"},
    {"1 SHL 33", Integer, "2"},  // shifts count modulo 32
    {"1 SHL 31", Integer, "-2147483648"},
    {"-1 SHR 28", Integer, "15"},  // fills with zeros
    {"$80000000 MOD -1", Integer, "0"},
    {"-(2.5)", Float, "-2.5"},
    {"-2 * -3", Integer, "6"},
    // Comparisons.
    {"TRUE = TRUE", Boolean, "TRUE"},
    {"TRUE <> FALSE", Boolean, "TRUE"},
    {"1 = 1.0", Boolean, "TRUE"},
    {"1 <> 2", Boolean, "TRUE"},
    {"'10' < '9'", Boolean, "TRUE"},
    {"10 < '9'", Boolean, "TRUE"},  // a number met with a text compares as text
    {"'abc' < 'abd'", Boolean, "TRUE"},
    {"'ab' < 'abc'", Boolean, "TRUE"},
    {"'a' = 'A'", Boolean, "FALSE"},
    {"'啊' < '一'", Boolean, "TRUE"},  // GBK order, not the order of the characters' codes
    {"'一\xF0\x9F\x98\x80' > '啊'", Boolean, "TRUE"},  // still GBK order with a character GBK lacks
    {"1 < 2 = TRUE", Boolean, "TRUE"},
    {"2 >= 2", Boolean, "TRUE"},
    {"3 <= 2", Boolean, "FALSE"},
    {"-1 > -2", Boolean, "TRUE"},
    {"0.1 + 0.2 = 0.3", Boolean, "FALSE"},  // floats compare exactly
    // The right operand of AND and OR is read only when it decides.
    {"FALSE AND (1 DIV 0 = 0)", Boolean, "FALSE"},
    {"TRUE OR (1 DIV 0 = 0)", Boolean, "TRUE"},
    // Functions.
    {"TRUNC(-2.7)", Integer, "-2"},
    {"TRUNC(2.7)", Integer, "2"},
    {"TRUNC(3000000000.0)", Integer, "3000000000"},
    {"TRUNC(3000000000.0) + 0.5", Float, "3000000000.5"},
    {"ABS(-2.5)", Float, "2.5"},
    {"ABS(-3)", Float, "3"},
    {"INTEGER(ABS(-3))", Integer, "3"},
    {"ARCTAN(1) * 4", Float, "3.14159265358979"},
    {"COS(0)", Float, "1"},
    {"COS(1E19)", Float, "0"},
    {"SIN(1E19)", Float, "0"},
    {"EXP(0)", Float, "1"},
    {"FRAC(-2.5)", Float, "-0.5"},
    {"INT(-2.7)", Float, "-2"},
    {"LN(1)", Float, "0"},
    {"PI", Float, "3.14159265358979"},
    {"PI(5)", Float, "3.14159265358979"},
    {"SIN(0)", Float, "0"},
    {"sin(0)", Float, "0"},
    {"SIN (0)", Float, "0"},
    {"SQR(-3)", Float, "9"},
    {"SQRT(2.25)", Float, "1.5"},
    {"POWER(2, 10)", Float, "1024"},
    {"UPPER('abc工')", String, "ABC工"},
    {"LOWER('ABC工')", String, "abc工"},
    {"UPPER(12)", String, "12"},
    {"COPY('ABCDEF', 2, 3)", String, "BCD"},
    {"COPY('ABC', 0, 2)", String, "AB"},
    {"COPY('ABC', 5, 1)", String, ""},
    {"COPY('ABC', 2, 0)", String, ""},
    {"COPY('ABC', TRUE, 2)", String, "AB"},
    {"COPY('工资表', 3, 2)", String, "资"},  // bytes 3 and 4
    {"COPY('工资表', 2, 2)", String, ""},    // half of two characters
    {"POS('C', 'ABC')", Integer, "3"},
    {"POS('', 'ABC')", Integer, "0"},
    {"POS('X', 'ABC')", Integer, "0"},
    {"POS('表', '工资表')", Integer, "5"},
    {"LENGTH('工资')", Integer, "4"},
    {"LENGTH('')", Integer, "0"},
    {"LENGTH(123)", Integer, "3"},
    {"LENGTH('A') + 1", Integer, "2"},
    // Casts and IF.
    {"INTEGER(TRUE)", Integer, "1"},
    {"STRING(1.5)", String, "1.5"},
    {"FLOAT(3)", Float, "3"},
    {"FLOAT(TRUE)", Float, "1"},
    {"FLOAT(7) / 2", Float, "3.5"},
    {"BOOLEAN(TRUE) + 1", Integer, "2"},
    {"STRING(10) < '9'", Boolean, "TRUE"},
    {"BOOLEAN(1 < 2)", Boolean, "TRUE"},
    {"STRING(2) + STRING(3)", String, "23"},
    {"IF(1 > 0, 2, 'x') + 1", Integer, "3"},
    {"IF(1 < 0, 2, 'x') + 1", String, "x1"},
    {"IF(TRUE, 1, 1 DIV 0)", Integer, "1"},  // the branch not taken is not read
    {"IF(FALSE, 1 DIV 0, 2.5)", Float, "2.5"},
    // Literals.
    {"$FF", Integer, "255"},
    {"$ff", Integer, "255"},
    {"$FFFFFFFF", Integer, "-1"},
    {"$000000001", Integer, "1"},  // leading zeros are not significant
    {"2147483647", Integer, "2147483647"},
    {"'It''s'", String, "It's"},
    {"''", String, ""},
    {"'工资'", String, "工资"},
    {"TRUE", Boolean, "TRUE"},
    {"false", Boolean, "FALSE"},
    {" \t\r\n 1 + 2 \n", Integer, "3"},
};

// ROUND by rule: the clients' and the application server's.
struct RoundCase {
    const char* formula;
    const char* halfUp;
    const char* halfToEven;
};

inline const RoundCase RoundCases[] = {
    {"ROUND(2.5)", "3", "2"},
    {"ROUND(3.5)", "4", "4"},
    {"ROUND(0.5)", "1", "0"},
    {"ROUND(-1.5)", "-1", "-2"},
    {"ROUND(-2.5)", "-2", "-2"},
    {"ROUND(-2.7)", "-3", "-3"},
    {"ROUND(-2.2)", "-2", "-2"},
    {"ROUND(1231.53)", "1232", "1232"},
    {"ROUND(0.49999999999999994)", "0", "0"},  // the double just below a half
    {"ROUND(7)", "7", "7"},
    {"ROUND(3000000000.5)", "3000000001", "3000000000"},
};

}  // namespace formula_cases
