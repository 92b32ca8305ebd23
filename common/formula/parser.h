#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/formula/expression.h"

// The formula parser: turns a formula text into an expression tree.
//
// A formula is arithmetic, relational and logical operators (NOT ^ * / DIV MOD AND SHL SHR
// + - OR XOR = <> < > <= >=) over integers (12, $FF), floats (1.5, 2E-3), quoted texts
// ('It''s'), TRUE and FALSE, parentheses, the built-in functions and whatever identifiers the
// caller's resolver knows. Operator words and names are read without regard to case.
namespace common::formula {

// Turns an identifier that is no built-in name into a node, or gives nothing. It gets the
// upper-cased name and the identifier's argument list (null when no parentheses followed);
// a node it makes takes the list over by moving it out. The context a caller needs travels in
// the function object.
using TIdentifierResolver = std::function<std::unique_ptr<TExpression>(
    const std::string& name, std::unique_ptr<TParameterList>& arguments)>;

// The tree of a formula text, owned by the caller. Every fault is an EExpression with the
// evaluator's text (or, for a decimal integer above 2147483647 or a float out of range,
// base::EConvertError), and then nothing stays allocated. `roundRule` is the ROUND of every
// ROUND in the text. Reentrant; the text's numbers are read with "." as the decimal point
// whatever the locale.
std::unique_ptr<TExpression> ParseExpression(std::string_view text,
                                             const TIdentifierResolver& resolver = nullptr,
                                             TRoundRule roundRule = TRoundRule::HalfUp);

// The node of a built-in name (IF, the casts STRING FLOAT INTEGER BOOLEAN, the maths and the
// text functions), taking the argument list over; nothing for any other name, and the list
// then stays with the caller.
std::unique_ptr<TExpression> CreateStandardFunction(const std::string& name,
                                                    std::unique_ptr<TParameterList>& arguments,
                                                    TRoundRule roundRule = TRoundRule::HalfUp);

}  // namespace common::formula
