/*
 * Turns a formula text into a tree of expression nodes by recursive descent, in one pass from left
 * to right. The precedence levels call each other from the relations down to the power, and below
 * them a factor reads a literal, a prefixed operand, a parenthesised expression or a name. These
 * steps share one cursor, and a level that meets a token it cannot use leaves it there for its
 * caller to judge. Names are tried as standard functions first and then handed to the caller's
 * resolver. Errors leave as exceptions, so a caller gets a whole tree or none.
 */
#include "common/formula/parser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

#include "platform/base/gbk.h"

namespace common::formula {
namespace {

using Op = TExprOperator;

// Formulas nest a few levels; a text that nests deeper than this (or chains this many
// operators) is refused before reading it could exhaust the stack.
constexpr int MaxDepth = 1000;

constexpr std::size_t MaxNumberLength = 28;
constexpr std::size_t MaxStringLength = 255;
constexpr std::size_t MaxHexDigits = 255;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsIdentifierStart(char c) {
    return IsLetter(c) || c == '_';
}
bool IsIdentifierChar(char c) {
    return IsIdentifierStart(c) || IsDigit(c);
}
// NUL is not a blank, because Current() returns it at the end of the text.
bool IsBlank(char c) {
    return c >= 1 && c <= 32;
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The -1 for anything else, the NUL at the end of the text included, is what stops the digit loop
// in ParseHexNumber.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Fills in the first "%s" only. The pattern must contain one, or replace() throws
// std::out_of_range.
std::string Message(const char* pattern, const std::string& arg) {
    std::string text(pattern);
    text.replace(text.find("%s"), 2, arg);
    return text;
}

// A subtree with the depth of the tree it is.
struct Parsed {
    std::unique_ptr<TExpression> node;
    // Leaves keep this default, so a literal can be returned as {node} alone.
    int depth = 1;
};

class Parser {
public:
    // The text ends at its first NUL, if it has one; find() gives npos otherwise and min() then
    // keeps the full size. With no NUL left inside, a '\0' from Current() can only mean the end.
    // Text and resolver are referenced, not copied, so both must outlive the parser.
    Parser(std::string_view text, const TIdentifierResolver& resolver, TRoundRule roundRule)
        : text_(text.substr(0, std::min(text.size(), text.find('\0')))),
          resolver_(resolver),
          roundRule_(roundRule) {}

    std::unique_ptr<TExpression> ParseWhole() {
        Parsed result = ParseLevel(4);
        // Level 4 stops at the first token it cannot use and has already skipped blanks, so
        // anything left is an error: "1 2" reports "2 not appropriate", and "1)" reports the
        // bracket.
        if (!AtEnd()) throw EExpression(Message("%s not appropriate", CharacterAtCursor()));
        return std::move(result.node);
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Current() const { return AtEnd() ? '\0' : text_[pos_]; }
    char At(std::size_t p) const { return p < text_.size() ? text_[p] : '\0'; }
    bool AtEndOfOperand() const { return AtEnd() || Current() == ')' || Current() == ','; }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Current())) ++pos_;
    }

    // The character at the cursor, whole when it is a multi-byte one.
    std::string CharacterAtCursor() const {
        std::size_t length = base::Utf8SequenceLength(static_cast<unsigned char>(Current()));
        return std::string(text_.substr(pos_, length));
    }

    // The operator token at `p`, with the position after it.
    std::optional<std::pair<Op, std::size_t>> ScanOperator(std::size_t p) const {
        switch (At(p)) {
            case '*':
                return std::pair{Op::opMult, p + 1};
            case '/':
                return std::pair{Op::opDivide, p + 1};
            case '^':
                return std::pair{Op::opExp, p + 1};
            case '+':
                return std::pair{Op::opPlus, p + 1};
            case '-':
                return std::pair{Op::opMinus, p + 1};
            case '=':
                return std::pair{Op::opEq, p + 1};
            case '<':
                // The two-character relations are tested first; otherwise "<=" would be taken as
                // "<" with a stray "=" behind it.
                if (At(p + 1) == '=') return std::pair{Op::opLTE, p + 2};
                if (At(p + 1) == '>') return std::pair{Op::opNEQ, p + 2};
                return std::pair{Op::opLT, p + 1};
            case '>':
                if (At(p + 1) == '=') return std::pair{Op::opGTE, p + 2};
                return std::pair{Op::opGT, p + 1};
            default:
                return ScanWordOperator(p);
        }
    }

    // A word operator is read over at most four identifier characters and compared over as
    // many as were read, so the two-letter abbreviations AN, DI, MO, NO, SH and XO stand for
    // AND, DIV, MOD, NOT, SHL and XOR, while a word running on (ANDY, OR1) is no operator.
    std::optional<std::pair<Op, std::size_t>> ScanWordOperator(std::size_t p) const {
        static constexpr std::string_view Starts = "ADMNOSX";
        if (!IsLetter(At(p)) || Starts.find(Upper(At(p))) == std::string_view::npos)
            return std::nullopt;
        char word[4];
        std::size_t read = 0;
        while (read < 4 && IsIdentifierChar(At(p + read))) {
            word[read] = Upper(At(p + read));
            ++read;
        }
        // Four characters read means that the word runs on, so "1 AND2" holds no operator while "1
        // AND 2" does. One letter alone is no operator either.
        if (read != 2 && read != 3) return std::nullopt;
        static constexpr std::pair<std::string_view, Op> Words[] = {
            {"NOT", Op::opNot}, {"DIV", Op::opDiv}, {"MOD", Op::opMod}, {"AND", Op::opAnd},
            {"SHL", Op::opShl}, {"SHR", Op::opShr}, {"OR", Op::opOr},   {"XOR", Op::opXor},
        };
        // The first agreeing entry wins, so SHL must stay before SHR for "SH" to mean SHL. The
        // test against name.size() keeps a three-character word such as "OR1" from matching OR.
        for (const auto& [name, op] : Words) {
            bool agrees = true;
            for (std::size_t i = 0; agrees && i < read; ++i)
                agrees = i < name.size() && name[i] == word[i];
            if (agrees) return std::pair{op, p + read};
        }
        return std::nullopt;
    }

    // Level 4 relies on the relations being the last enumerators of TExprOperator. opNot belongs
    // to no level, so a NOT after an operand ends the expression instead of joining two operands.
    static bool InLevel(Op op, int level) {
        switch (level) {
            case 4:
                return op >= Op::opEq;
            case 3:
                return op == Op::opPlus || op == Op::opMinus || op == Op::opOr || op == Op::opXor;
            case 2:
                return op == Op::opMult || op == Op::opDivide || op == Op::opDiv ||
                       op == Op::opMod || op == Op::opAnd || op == Op::opShl || op == Op::opShr;
            default:
                return op == Op::opExp;
        }
    }

    static void CheckDepth(int depth) {
        if (depth > MaxDepth) throw EExpression("Expression too deeply nested");
    }

    // One precedence level, left-associative: 4 the relations, 3 the additive operators, 2
    // the multiplicative ones, 1 the power.
    Parsed ParseLevel(int level) {
        // Each level takes its operands from the next tighter one, which is what gives *
        // precedence over +.
        auto operand = [&] { return level == 1 ? ParseFactor() : ParseLevel(level - 1); };
        Parsed result = operand();
        for (;;) {
            SkipBlanks();
            if (AtEndOfOperand()) break;
            auto token = ScanOperator(pos_);
            if (!token || !InLevel(token->first, level)) break;
            // The cursor moves only once the operator is known to belong to this level; until then
            // an outer level can scan the same token again.
            pos_ = token->second;
            Parsed right = operand();
            // A chain is built by this loop without recursion, so nesting_ does not see it, yet
            // every further operator puts the tree so far one level down on the left. 1+1+1 has
            // depth 3, and a plain chain of 1001 operands is refused here. Grouping to the left
            // makes 10-4-3 equal 3 and 2^3^2 equal 64.
            int depth = std::max(result.depth, right.depth) + 1;
            CheckDepth(depth);
            if (level == 4)
                result.node = std::make_unique<TRelationalOp>(token->first, std::move(result.node),
                                                              std::move(right.node));
            else
                result.node = std::make_unique<TBinaryOp>(token->first, std::move(result.node),
                                                          std::move(right.node));
            result.depth = depth;
        }
        return result;
    }

    Parsed ParseFactor() {
        // Counts the factors open at this moment, which limits the parser's own recursion.
        // Brackets need this because they add no node and so no tree depth: 999 of them around a
        // number reach the limit of 1000, one more is refused. The count is not restored when an
        // exception passes, which is harmless as the parser serves one text only.
        CheckDepth(++nesting_);
        Parsed result = ParseFactorBody();
        --nesting_;
        return result;
    }

    Parsed ParseFactorBody() {
        SkipBlanks();
        // Operators are looked for before names, so a word operator or its abbreviation can never
        // be an identifier: a factor starting with "AN" reports "opAnd not allowed here".
        if (auto token = ScanOperator(pos_)) {
            Op op = token->first;
            if (op != Op::opNot && op != Op::opPlus && op != Op::opMinus)
                throw EExpression(Message("%s not allowed here", OperatorName(op)));
            pos_ = token->second;
            // The operand is a single factor, so a prefix binds tighter than every binary
            // operator: -2^2 is (-2)^2, and NOT A = B is (NOT A) = B.
            Parsed operand = ParseFactor();
            return {std::make_unique<TUnaryOp>(op, std::move(operand.node)), operand.depth + 1};
        }
        char c = Current();
        if (c == '$') return {ParseHexNumber()};
        if (c == '\'') return {ParseQuotedString()};
        if (c == '(') {
            ++pos_;
            Parsed inner = ParseLevel(4);
            // No blanks need skipping here, since ParseLevel has passed them before it returns.
            if (Current() != ')') throw EExpression(" ) expected");
            ++pos_;
            return inner;
        }
        // A number must begin with a digit; ".5" ends in "Syntax error" below.
        if (IsDigit(c)) return {ParseNumber()};
        if (IsIdentifierStart(c)) return ParseIdentifier();
        if (AtEndOfOperand()) throw EExpression("Unexpected end of factor");
        throw EExpression("Syntax error");
    }

    Parsed ParseIdentifier() {
        // Upper-casing makes names case-insensitive, and the resolver too receives them in upper
        // case.
        std::string name;
        while (IsIdentifierChar(Current())) name.push_back(Upper(text_[pos_++]));
        if (name == "TRUE") return {std::make_unique<TBooleanLiteral>(true)};
        if (name == "FALSE") return {std::make_unique<TBooleanLiteral>(false)};
        SkipBlanks();
        // Stays null for a name without parentheses. An empty pair is no substitute: "PI()" fails
        // with "Unexpected end of factor", because the loop below demands an argument after the
        // "(".
        std::unique_ptr<TParameterList> arguments;
        int depth = 1;
        if (Current() == '(') {
            arguments = std::make_unique<TParameterList>();
            do {
                ++pos_;  // the "(" or ","
                Parsed argument = ParseLevel(4);
                depth = std::max(depth, argument.depth + 1);
                arguments->Add(std::move(argument.node));
            } while (Current() == ',');
            if (Current() != ')') throw EExpression("Incorrectly formed parameters");
            ++pos_;
        }
        // Standard names take precedence over the resolver's. The arguments go by reference and
        // are moved out only on a match, so the resolver still gets the full list after a null
        // result. An unset resolver is skipped.
        std::unique_ptr<TExpression> node = CreateStandardFunction(name, arguments, roundRule_);
        if (!node && resolver_) node = resolver_(name, arguments);
        if (!node) throw EExpression(Message("Unknown Identifier %s", name));
        return {std::move(node), depth};
    }

    // Collects the characters first and converts them afterwards. A point or an exponent makes the
    // number a float, so 2 is an integer while 2.0 and 2E0 are floats.
    std::unique_ptr<TExpression> ParseNumber() {
        std::string number;
        bool point = false;
        bool exponent = false;
        auto bad = [] { return EExpression("Bad numeric format"); };
        for (;;) {
            char c = Current();
            if (IsDigit(c)) {
                number.push_back(c);
                ++pos_;
            } else if (c == '.') {
                // Refuses a second point and a point within the exponent, as in 1E5.2.
                if (point || exponent) throw bad();
                point = true;
                number.push_back(c);
                ++pos_;
            } else if (c == 'e' || c == 'E') {
                if (exponent) throw bad();
                exponent = true;
                number.push_back('E');
                ++pos_;
                if (Current() == '-') {
                    number.push_back('-');
                    ++pos_;
                }
                // The digit is only looked at; the next round collects it. A plus sign is refused
                // here, so 1E5 and 1E-5 are numbers but 1E+5 is not.
                if (!IsDigit(Current())) throw bad();
            } else {
                break;
            }
            // Tested after each round, so 28 characters pass and the 29th raises the error. The
            // point, the E and the minus count too.
            if (number.size() > MaxNumberLength) throw bad();
        }
        if (!point && !exponent) {
            std::int32_t value = 0;
            // An integer beyond 32 bits is an error and does not turn into a float: 2147483647
            // passes, 2147483648 raises EConvertError. A minus in front does not help, as it is a
            // separate node applied to the finished literal.
            auto result = std::from_chars(number.data(), number.data() + number.size(), value);
            if (result.ec != std::errc())
                throw base::EConvertError("'" + number + "' is not a valid integer value");
            return std::make_unique<TIntegerLiteral>(value);
        }
        return std::make_unique<TFloatLiteral>(FloatOf(number));
    }

    // The collected text as a double, locale-independent. "1." and "1.E5" are complete
    // numbers here, so a digit is supplied where the point ends the mantissa.
    static double FloatOf(std::string number) {
        std::size_t point = number.find('.');
        // "1.E5" becomes "1.0E5" and "1." becomes "1.0".
        if (point != std::string::npos && !IsDigit(At(number, point + 1)))
            number = number.substr(0, point + 1) + '0' + number.substr(point + 1);
        double value = 0;
        auto result = std::from_chars(number.data(), number.data() + number.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            // Below the smallest double the value is 0; above the largest it has none.
            std::size_t e = number.find('E');
            // from_chars reports both directions with the same code, so the exponent's sign
            // decides: 1E-400 gives 0, 1E400 goes on to the error below. The sign is sufficient
            // because a mantissa within the length limit is too short to outweigh such an
            // exponent.
            if (e != std::string::npos && At(number, e + 1) == '-') return 0.0;
        }
        if (result.ec != std::errc())
            throw base::EConvertError("'" + number + "' is not a valid floating point value");
        return value;
    }

    static char At(const std::string& s, std::size_t p) { return p < s.size() ? s[p] : '\0'; }

    // Length limits count GBK bytes, as the suite's texts are measured.
    std::unique_ptr<TExpression> ParseQuotedString() {
        ++pos_;  // the opening quote
        std::string value;
        std::size_t length = 0;
        for (;;) {
            if (AtEnd()) throw EExpression("Unterminated string");
            if (Current() == '\'') {
                // A quote followed by another stands for one quote in the value: the first is
                // skipped here and the second is appended below. Thus 'it''s' gives it's, and ''
                // alone is the empty text.
                ++pos_;
                if (Current() != '\'') break;
            }
            if (length > MaxStringLength) throw EExpression("String too long");
            unsigned char lead = static_cast<unsigned char>(Current());
            // A multi-byte character is copied whole, but never past the end of the text if its
            // last bytes are absent.
            std::size_t bytes = std::min(base::Utf8SequenceLength(lead), text_.size() - pos_);
            value.append(text_.substr(pos_, bytes));
            pos_ += bytes;
            // The value holds UTF-8, so the GBK length is counted separately: one for ASCII, two
            // for anything else, whatever its UTF-8 size.
            length += lead < 0x80 ? 1 : 2;
        }
        return std::make_unique<TStringLiteral>(std::move(value));
    }

    std::unique_ptr<TExpression> ParseHexNumber() {
        ++pos_;  // the "$"
        std::string digits;
        for (;;) {
            if (digits.size() > MaxHexDigits) throw EExpression("Hex string too long");
            if (HexValue(Current()) < 0) break;
            digits.push_back(Current());
            ++pos_;
        }
        // Leading zeros do not count towards the eight digits that fit 32 bits: $00000000FF has
        // two significant digits and gives 255. Zeros alone are valid and give 0, while a bare "$"
        // is refused.
        std::size_t first = digits.find_first_not_of('0');
        std::size_t significant = first == std::string::npos ? 0 : digits.size() - first;
        if (digits.empty() || significant > 8) throw EExpression("Invalid char in hex number");
        std::uint32_t value = 0;
        for (char c : digits) value = value * 16 + static_cast<std::uint32_t>(HexValue(c));
        // The 32 bits are taken over as a signed number, so $FFFFFFFF is -1 and $80000000 is
        // -2147483648.
        return std::make_unique<TIntegerLiteral>(static_cast<std::int32_t>(value));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int nesting_ = 0;
    const TIdentifierResolver& resolver_;
    TRoundRule roundRule_;
};

}  // namespace

// Expects the name in upper case, since the comparisons are exact. On a match the new node takes
// over the arguments, which may be null; otherwise the result is null and they stay with the
// caller. The number of arguments is not checked here.
std::unique_ptr<TExpression> CreateStandardFunction(const std::string& name,
                                                    std::unique_ptr<TParameterList>& arguments,
                                                    TRoundRule roundRule) {
    if (name == "IF") return std::make_unique<TConditional>(std::move(arguments));
    // This loop and the two below run up to the last enumerator of their type. A function added
    // behind POWER or LENGTH is not found until the bound names it.
    for (int i = 0; i <= static_cast<int>(TExprValueType::Boolean); ++i)
        if (name == CastName(static_cast<TExprValueType>(i)))
            return std::make_unique<TTypeCast>(std::move(arguments),
                                               static_cast<TExprValueType>(i));
    for (int i = 0; i <= static_cast<int>(TMathFunction::POWER); ++i)
        if (name == FunctionName(static_cast<TMathFunction>(i)))
            return std::make_unique<TMathExpression>(std::move(arguments),
                                                     static_cast<TMathFunction>(i), roundRule);
    for (int i = 0; i <= static_cast<int>(TStringFunction::LENGTH); ++i)
        if (name == FunctionName(static_cast<TStringFunction>(i)))
            return std::make_unique<TStringExpression>(std::move(arguments),
                                                       static_cast<TStringFunction>(i));
    return nullptr;
}

std::unique_ptr<TExpression> ParseExpression(std::string_view text,
                                             const TIdentifierResolver& resolver,
                                             TRoundRule roundRule) {
    // The parser lives only for this expression, so the references it holds to the text and the
    // resolver stay valid throughout.
    return Parser(text, resolver, roundRule).ParseWhole();
}

}  // namespace common::formula
