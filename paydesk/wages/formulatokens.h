#pragma once

#include <string>
#include <string_view>
#include <vector>

// A wage formula as a list of tokens. Translation replaces tokens, never text: a value put in
// for a bracketed name or a payroll function is a token of its own, written out as a quoted
// literal or a number, so nothing in a value (a quote, "[x]", "date(") is ever read as part
// of the formula.
namespace paydesk::wages {

enum class TTokenKind {
    Bracket,     // [name]: a value of the current employee; `text` is the name
    Text,        // a quoted text; `text` is its value, quotes undoubled
    Number,      // a number as written, or a value put in ("-12.5")
    Identifier,  // a name of the evaluator or of a payroll function
    Symbol,      // an operator, a parenthesis, a comma, or a character nothing else takes
};

struct TFormulaToken {
    TTokenKind kind;
    std::string text;

    friend bool operator==(const TFormulaToken&, const TFormulaToken&) = default;
};

using TFormulaTokens = std::vector<TFormulaToken>;

// The tokens of one statement. Never fails: what is no token of the formula language (an
// unclosed quote, a "[" without its "]") becomes a symbol that the evaluator will refuse.
TFormulaTokens TokenizeFormula(std::string_view statement);

// The statement the evaluator reads: texts quoted with their quotes doubled, a negative
// number in parentheses, a blank between two tokens that would otherwise run together.
std::string RenderFormula(const TFormulaTokens& tokens);

// The value a token list stands for as an argument: the value of a lone quoted text or number,
// else the written tokens.
std::string ArgumentText(const TFormulaTokens& tokens);

// A number in its shortest general form with "." as the decimal point, as the evaluator reads
// it back: a whole number beyond the evaluator's integers is written as a float.
std::string FormatFormulaNumber(double value);

// A formula text with every blank removed and its ends trimmed, cut into its statements at
// each ";" outside a quoted text.
std::vector<std::string> SplitStatements(std::string_view formula);

// Trimmed and, when it both starts and ends with a single quote, without the two.
std::string StripQuotes(std::string_view text);

}  // namespace paydesk::wages
