/*
 * Parses formula texts and compares the resulting trees' types, values and errors with tables of
 * expectations. CheckValue and CheckFault each take one table row through parsing and then
 * reading, and a fault must show at exactly the stage its row names. The tests after the tables
 * cover the parser's limits on length and depth, the caller's resolver and who frees the nodes,
 * and node classes built without a parser. A good part of the expectations are exact message
 * texts, so rewording an error in the evaluator means changing the tables here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "common/formula/expression.h"
#include "common/formula/parser.h"
#include "common/formula/tests/formula_cases.h"
#include "platform/base/exceptions.h"

namespace {

using namespace common::formula;
using formula_cases::ValueCase;

// Where a fault shows: while parsing, when the root is asked for its type, or when it is read
// one of the four ways.
enum class Stage { Parse, Type, String, Float, Integer, Boolean };

// What is raised: the evaluator's own error (with its text) or one of the platform's.
enum class Kind { Expression, ZeroDivide, InvalidOp, Overflow, DivByZero, IntOverflow, Convert };

// One expected fault. A stage later than Parse also states that the text parses without error, so
// moving a check from reading to parsing breaks the row.
struct FaultCase {
    const char* formula;
    Stage stage;
    Kind kind;
    // Left null for the platform's exceptions, whose texts are not compared.
    const char* message = nullptr;  // for Kind::Expression
};

// Tests by dynamic_cast on the address, which gives null instead of throwing when the class
// differs. An exception derived from the class asked for matches as well.
bool IsKind(const base::Exception& e, Kind kind) {
    switch (kind) {
        case Kind::Expression:
            return dynamic_cast<const EExpression*>(&e) != nullptr;
        case Kind::ZeroDivide:
            return dynamic_cast<const base::EZeroDivide*>(&e) != nullptr;
        case Kind::InvalidOp:
            return dynamic_cast<const base::EInvalidOp*>(&e) != nullptr;
        case Kind::Overflow:
            return dynamic_cast<const base::EOverflow*>(&e) != nullptr;
        case Kind::DivByZero:
            return dynamic_cast<const base::EDivByZero*>(&e) != nullptr;
        case Kind::IntOverflow:
            return dynamic_cast<const base::EIntOverflow*>(&e) != nullptr;
        case Kind::Convert:
            return dynamic_cast<const base::EConvertError*>(&e) != nullptr;
    }
    // Reached just for a value outside the enumerators, as each case above returns.
    return false;
}

// Runs the action and demands an exception of the right kind. An action that raises nothing is a
// failure in itself. An exception outside the platform's hierarchy is not caught here and ends the
// running test.
void ExpectFault(const std::function<void()>& action, const FaultCase& c) {
    try {
        action();
        ADD_FAILURE() << "no fault";
    } catch (const base::Exception& e) {
        EXPECT_TRUE(IsKind(e, c.kind)) << "raised: " << e.Message();
        if (c.message) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// Takes one row through its stages: a Parse fault must come from ParseExpression itself, a later
// one from the single read the row names.
void CheckFault(const FaultCase& c, TRoundRule rule = TRoundRule::HalfUp) {
    SCOPED_TRACE(c.formula);
    std::unique_ptr<TExpression> tree;
    auto parse = [&] { tree = ParseExpression(c.formula, nullptr, rule); };
    if (c.stage == Stage::Parse) {
        ExpectFault(parse, c);
        // No tree exists after a failed parse, so there is nothing to read.
        return;
    }
    // A fatal assertion leaves this helper at once, which keeps the reads below from using a null
    // tree. The caller's loop still goes on to the next row.
    ASSERT_NO_THROW(parse());
    auto read = [&] {
        switch (c.stage) {
            case Stage::Type:
                tree->ValueType();
                break;
            case Stage::String:
                tree->AsString();
                break;
            case Stage::Float:
                tree->AsFloat();
                break;
            case Stage::Integer:
                tree->AsInteger();
                break;
            // Stands for Boolean: the Parse stage has already returned above.
            default:
                tree->AsBoolean();
        }
    };
    // No fault changes the tree: reading it again raises again.
    ExpectFault(read, c);
    ExpectFault(read, c);
}

// Checks the type first, then the text twice, then the number behind it. The parse is a fatal
// assertion, because without a tree the remaining lines would read through null.
void CheckValue(const ValueCase& c, TRoundRule rule = TRoundRule::HalfUp) {
    SCOPED_TRACE(c.formula);
    std::unique_ptr<TExpression> tree;
    ASSERT_NO_THROW(tree = ParseExpression(c.formula, nullptr, rule));
    EXPECT_EQ(tree->ValueType(), c.type);
    EXPECT_EQ(tree->AsString(), c.text);
    EXPECT_EQ(tree->AsString(), c.text);  // each read evaluates again, alike
    // The clients read numbers as floats.
    if (c.type == TExprValueType::Integer || c.type == TExprValueType::Boolean) {
        // The number is worked out from the expected text, so a table row needs no second value: a
        // Boolean text starting with T is 1 and another one 0, an Integer text such as "-12" is
        // -12. Exact comparison is right here, since a double holds each 32-bit integer without
        // loss.
        double expected =
            c.type == TExprValueType::Boolean ? (c.text[0] == 'T' ? 1.0 : 0.0) : std::stod(c.text);
        EXPECT_EQ(tree->AsFloat(), expected);
    }
}

// The common cases run under both rounding rules and must give the same result. A formula whose
// value depends on the rule belongs in the table of the next test.
TEST(FormulaValues, EveryFormulaGivesItsTypeAndValue) {
    for (const ValueCase& c : formula_cases::CommonCases) {
        CheckValue(c, TRoundRule::HalfUp);
        CheckValue(c, TRoundRule::HalfToEven);
    }
}

TEST(FormulaValues, RoundFollowsTheCallersRule) {
    using formula_cases::Integer;
    // A row carries one text for each rule; the type is Integer under both.
    for (const formula_cases::RoundCase& c : formula_cases::RoundCases) {
        CheckValue({c.formula, Integer, c.halfUp}, TRoundRule::HalfUp);
        CheckValue({c.formula, Integer, c.halfToEven}, TRoundRule::HalfToEven);
    }
}

// Compares the doubles for exact equality, without a tolerance: 1 / 3 must be the very number C++
// computes, and 2 ^ 0.5 must agree with std::sqrt to the last bit. TRUNC(3000000000.0) is above
// the 32-bit limit of 2147483647 and still reads as a float; the same formula read as an integer
// is an overflow in the arithmetic table below.
TEST(FormulaValues, FloatsReadWhole) {
    const struct {
        const char* formula;
        double value;
    } cases[] = {
        {"PI", 3.141592653589793},
        {"2 ^ 0.5", std::sqrt(2.0)},
        {"1 / 3", 1.0 / 3},
        {"TRUNC(3000000000.0)", 3000000000.0},
        {"ROUND(-3000000000.7)", -3000000001.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        auto tree = ParseExpression(c.formula);
        EXPECT_EQ(tree->AsFloat(), c.value);
    }
}

// The texts name what the parser met where it could not go on. In 1 =< 2 the equals sign is taken
// as the operator, and the < then stands where an operand is due, hence opLT. In 1 OR1 the word
// does not end after OR, so it is no operator and the O is reported as a stray character.
TEST(FormulaFaults, ParseErrorsCarryTheirTexts) {
    // Rows that differ little mark the borders. 28 digits are still read as a number and fail in
    // the conversion, while 29 characters are a bad format. In 'It'' the doubled quote is part of
    // the text, so the text never ends. IF(1, 2, 3) fails here because the + 1 asks for its type
    // during parsing; alone it parses and fails in the next table. IF(1 DIV 0 = 0, 2, 3) + 1 shows
    // that asking an IF for its type evaluates the condition.
    const FaultCase cases[] = {
        {"", Stage::Parse, Kind::Expression, "Unexpected end of factor"},
        {" \t ", Stage::Parse, Kind::Expression, "Unexpected end of factor"},
        {"1 +", Stage::Parse, Kind::Expression, "Unexpected end of factor"},
        {"SIN()", Stage::Parse, Kind::Expression, "Unexpected end of factor"},
        {"SIN(1,)", Stage::Parse, Kind::Expression, "Unexpected end of factor"},
        {"(", Stage::Parse, Kind::Expression, "Unexpected end of factor"},
        {"1 2", Stage::Parse, Kind::Expression, "2 not appropriate"},
        {"1)", Stage::Parse, Kind::Expression, ") not appropriate"},
        {"1,2", Stage::Parse, Kind::Expression, ", not appropriate"},
        {"TRUE(1)", Stage::Parse, Kind::Expression, "( not appropriate"},
        {"$1G", Stage::Parse, Kind::Expression, "G not appropriate"},
        {"1.5e-3x", Stage::Parse, Kind::Expression, "x not appropriate"},
        {"1 OR1", Stage::Parse, Kind::Expression, "O not appropriate"},
        {"1 ANDY 2", Stage::Parse, Kind::Expression, "A not appropriate"},
        {"1 工", Stage::Parse, Kind::Expression, "工 not appropriate"},
        {"(1 2)", Stage::Parse, Kind::Expression, " ) expected"},
        {"(1", Stage::Parse, Kind::Expression, " ) expected"},
        {"SIN(1 2)", Stage::Parse, Kind::Expression, "Incorrectly formed parameters"},
        {"SIN(1", Stage::Parse, Kind::Expression, "Incorrectly formed parameters"},
        {"1 + * 2", Stage::Parse, Kind::Expression, "opMult not allowed here"},
        {"1 =< 2", Stage::Parse, Kind::Expression, "opLT not allowed here"},
        {"1 == 2", Stage::Parse, Kind::Expression, "opEq not allowed here"},
        {"1 < > 2", Stage::Parse, Kind::Expression, "opGT not allowed here"},
        {"DIV 2", Stage::Parse, Kind::Expression, "opDiv not allowed here"},
        {"abc", Stage::Parse, Kind::Expression, "Unknown Identifier ABC"},
        {"ANDY", Stage::Parse, Kind::Expression, "Unknown Identifier ANDY"},
        {"_x1", Stage::Parse, Kind::Expression, "Unknown Identifier _X1"},
        {"FOO(1, 2)", Stage::Parse, Kind::Expression, "Unknown Identifier FOO"},
        {"工", Stage::Parse, Kind::Expression, "Syntax error"},
        {".5", Stage::Parse, Kind::Expression, "Syntax error"},
        {"1 + #", Stage::Parse, Kind::Expression, "Syntax error"},
        {"'abc", Stage::Parse, Kind::Expression, "Unterminated string"},
        {"'It''", Stage::Parse, Kind::Expression, "Unterminated string"},
        {"1E+3", Stage::Parse, Kind::Expression, "Bad numeric format"},
        {"1.2.3", Stage::Parse, Kind::Expression, "Bad numeric format"},
        {"1E5E2", Stage::Parse, Kind::Expression, "Bad numeric format"},
        {"1E5.2", Stage::Parse, Kind::Expression, "Bad numeric format"},
        {"1E", Stage::Parse, Kind::Expression, "Bad numeric format"},
        {"1e-", Stage::Parse, Kind::Expression, "Bad numeric format"},
        {"12345678901234567890123456789", Stage::Parse, Kind::Expression,
         "Bad numeric format"},  // 29 characters
        {"$100000000", Stage::Parse, Kind::Expression, "Invalid char in hex number"},
        {"$", Stage::Parse, Kind::Expression, "Invalid char in hex number"},
        {"$G", Stage::Parse, Kind::Expression, "Invalid char in hex number"},
        // Building an operator asks its operands for their types.
        {"'A' * 2 + 1", Stage::Parse, Kind::Expression, "Operator opMult incompatible with String"},
        {"IF(1, 2, 3) + 1", Stage::Parse, Kind::Expression, "Invalid parameters to If"},
        {"IF(1 DIV 0 = 0, 2, 3) + 1", Stage::Parse, Kind::DivByZero},
        // Numbers the platform cannot convert.
        {"2147483648", Stage::Parse, Kind::Convert},
        {"1234567890123456789012345678", Stage::Parse, Kind::Convert},  // 28 characters
        {"1E400", Stage::Parse, Kind::Convert},
    };
    for (const FaultCase& c : cases) CheckFault(c);
}

// These formulas parse, and the fault waits until the tree is asked for something. Operand types
// that an operator cannot take fail as soon as the type is requested, whereas TRUE < FALSE and a
// wrong parameter of SIN are listed with the read that raises them.
TEST(FormulaFaults, TypeAndReadingErrorsCarryTheirTexts) {
    // A cast fixes the type of its node but converts nothing that its argument cannot give:
    // INTEGER(1.5) has to ask a float for an integer and fails. FLOAT(1) cannot be read as an
    // integer either, although its argument is one, because the node itself is now a Float. In 1.5
    // AND 1 the two operands are taken to their common type, Float, and this is the type the
    // message names.
    const FaultCase cases[] = {
        {"'AB' * 2", Stage::Type, Kind::Expression, "Operator opMult incompatible with String"},
        {"'A' - 'B'", Stage::Type, Kind::Expression, "Operator opMinus incompatible with String"},
        {"-'A'", Stage::Type, Kind::Expression, "Operator opMinus incompatible with String"},
        {"TRUE + TRUE", Stage::Type, Kind::Expression, "Operator opPlus incompatible with Boolean"},
        {"TRUE ^ FALSE", Stage::Type, Kind::Expression, "Operator opExp incompatible with Boolean"},
        {"NOT 1.5", Stage::Type, Kind::Expression, "Operator opNot incompatible with Float"},
        {"1.5 DIV 2", Stage::Type, Kind::Expression, "Operator opDiv incompatible with Float"},
        {"1.5 AND 1", Stage::Type, Kind::Expression, "Operator opAnd incompatible with Float"},
        {"1 SHL 1.5", Stage::Type, Kind::Expression, "Operator opShl incompatible with Float"},
        {"IF(1, 2, 3)", Stage::Type, Kind::Expression, "Invalid parameters to If"},
        {"IF(TRUE, 2)", Stage::Type, Kind::Expression, "Invalid parameters to If"},
        {"IF(TRUE, 2, 3, 4)", Stage::String, Kind::Expression, "Invalid parameters to If"},
        {"IF", Stage::Float, Kind::Expression, "Invalid parameters to If"},
        {"TRUE < FALSE", Stage::String, Kind::Expression, "cannot apply opLT to boolean operands"},
        {"TRUE >= FALSE", Stage::Boolean, Kind::Expression,
         "cannot apply opGTE to boolean operands"},
        {"SIN(1, 2)", Stage::String, Kind::Expression, "Invalid parameter to SIN"},
        {"SIN('a')", Stage::Float, Kind::Expression, "Invalid parameter to SIN"},
        {"ABS", Stage::String, Kind::Expression, "Invalid parameter to ABS"},
        {"TRUNC('1')", Stage::Integer, Kind::Expression, "Invalid parameter to TRUNC"},
        {"POWER(2)", Stage::String, Kind::Expression, "Invalid parameter to POWER"},
        {"POWER(2, 'a')", Stage::String, Kind::Expression, "Invalid parameter to POWER"},
        {"COPY('ABC', 1.5, 1)", Stage::String, Kind::Expression, "Invalid parameter to COPY"},
        {"COPY('ABC', 1)", Stage::String, Kind::Expression, "Invalid parameter to COPY"},
        {"POS('A')", Stage::String, Kind::Expression, "Invalid parameter to POS"},
        {"LENGTH", Stage::Integer, Kind::Expression, "Invalid parameter to LENGTH"},
        {"UPPER('a', 'b')", Stage::String, Kind::Expression, "Invalid parameter to UPPER"},
        {"STRING", Stage::String, Kind::Expression, "Invalid parameter to STRING"},
        {"INTEGER", Stage::Integer, Kind::Expression, "Invalid parameter to INTEGER"},
        // A unary plus keeps the String type, which has no text of its own to give.
        {"+'A'", Stage::String, Kind::Expression, "Cannot read String as String"},
        {"+'A' + 'B'", Stage::String, Kind::Expression, "Cannot read String as String"},
        {"FLOAT('1.5')", Stage::Float, Kind::Expression, "Cannot read String as Float"},
        {"FLOAT('A' + 'B')", Stage::Float, Kind::Expression, "Cannot read String as Float"},
        {"UPPER('a') + 1", Stage::Float, Kind::Expression, "Cannot read String as Float"},
        {"INTEGER(1.5)", Stage::Integer, Kind::Expression, "Cannot read Float as Integer"},
        {"INTEGER(1.5) + 1.0", Stage::Float, Kind::Expression, "Cannot read Float as Integer"},
        {"FLOAT(1)", Stage::Integer, Kind::Expression, "Cannot read Float as Integer"},
        {"STRING(1)", Stage::Float, Kind::Expression, "Cannot read String as Float"},
        {"INTEGER(1.5 * 2)", Stage::Integer, Kind::Expression, "Cannot read Float as Integer"},
        {"INTEGER(SIN(1))", Stage::Integer, Kind::Expression, "Cannot read Float as Integer"},
        {"INTEGER('A')", Stage::Integer, Kind::Expression, "Cannot read String as Integer"},
        {"BOOLEAN(1)", Stage::Boolean, Kind::Expression, "Cannot read Integer as boolean"},
        {"BOOLEAN('A')", Stage::Boolean, Kind::Expression, "Cannot read String as boolean"},
        {"BOOLEAN(1 AND TRUE)", Stage::Boolean, Kind::Expression, "Cannot read Integer as boolean"},
        {"INTEGER(NOT 1.5)", Stage::Integer, Kind::Expression, "Internal parser error. Code 6"},
        {"BOOLEAN(1 + 2)", Stage::Boolean, Kind::Expression, "Internal parser error. Code 13"},
    };
    for (const FaultCase& c : cases) CheckFault(c);
}

// The rows give no message, so just the exception's class is compared. Callers can tell 1 / 0
// (ZeroDivide) from 0 / 0 (InvalidOp) and from the integer 1 DIV 0 (DivByZero).
TEST(FormulaFaults, ArithmeticFaultsReachTheCallerAsThePlatformsExceptions) {
    // -2 ^ 2 fails like (-2) ^ 2, which shows that the sign binds tighter than the power; the
    // other way round it would be -4. Integer operands are computed as 32-bit integers even when a
    // float is read: 65536 * 65536 is 4294967296 and overflows. $80000000 is -2147483648, so
    // negating it or dividing it by -1 gives 2147483648, one more than fits. TRUNC and ROUND go
    // further than that, but 1E19 lies beyond 64 bits too and is an InvalidOp.
    const FaultCase cases[] = {
        {"1 / 0", Stage::String, Kind::ZeroDivide},
        {"1.5 / 0", Stage::Float, Kind::ZeroDivide},
        {"0 / 0", Stage::Float, Kind::InvalidOp},
        {"(-2) ^ 2", Stage::Float, Kind::InvalidOp},  // the power goes through the logarithm
        {"-2 ^ 2", Stage::Float, Kind::InvalidOp},
        {"0 ^ 2", Stage::Float, Kind::ZeroDivide},
        {"POWER(-8, 1 / 3)", Stage::String, Kind::InvalidOp},
        {"LN(0)", Stage::Float, Kind::ZeroDivide},
        {"LN(-1)", Stage::String, Kind::InvalidOp},
        {"SQRT(-1)", Stage::Float, Kind::InvalidOp},
        {"EXP(1000)", Stage::Float, Kind::Overflow},
        {"1E300 * 1E300", Stage::Float, Kind::Overflow},
        {"1E308 + 1E308", Stage::String, Kind::Overflow},
        {"-1E308 - 1E308", Stage::Float, Kind::Overflow},
        {"1E300 / 1E-300", Stage::Float, Kind::Overflow},
        {"SQR(1E200)", Stage::Float, Kind::Overflow},
        {"POWER(10, 400)", Stage::Float, Kind::Overflow},
        {"1 DIV 0", Stage::Integer, Kind::DivByZero},
        {"1 MOD 0", Stage::String, Kind::DivByZero},
        {"2147483647 + 1", Stage::Integer, Kind::IntOverflow},
        {"-2147483647 - 2", Stage::String, Kind::IntOverflow},
        {"65536 * 65536", Stage::Float, Kind::IntOverflow},
        {"$80000000 DIV -1", Stage::Integer, Kind::IntOverflow},
        {"-$80000000", Stage::Integer, Kind::IntOverflow},
        {"TRUNC(3000000000.0)", Stage::Integer, Kind::IntOverflow},
        {"TRUNC(3000000000.0) + 1", Stage::Float, Kind::IntOverflow},
        {"INTEGER(ABS($80000000))", Stage::Integer, Kind::IntOverflow},
        {"ROUND(1E19)", Stage::Float, Kind::InvalidOp},
        {"TRUNC(-1E30)", Stage::String, Kind::InvalidOp},
    };
    for (const FaultCase& c : cases) CheckFault(c);
}

// The limit applies to the text's content in GBK bytes, without the enclosing quotes. Exactly 256
// bytes pass, and 257 are refused.
TEST(FormulaParser, QuotedStringsHoldAtMost256Bytes) {
    std::string ascii256(256, 'x');
    EXPECT_EQ(ParseExpression("'" + ascii256 + "'")->AsString(), ascii256);
    std::string ascii255(255, 'x');
    // Three quotes at the end are a doubled quote, which stands for one character, and the closing
    // one: 255 + 1 = 256 bytes, just within the limit.
    EXPECT_EQ(ParseExpression("'" + ascii255 + "'''")->AsString(), ascii255 + "'");
    std::string chinese256;
    // 128 characters of two bytes make 256. Counted in UTF-8, where this character takes three
    // bytes, the text would be 384 bytes long and be refused.
    for (int i = 0; i < 128; ++i) chinese256 += "资";  // two GBK bytes each
    EXPECT_EQ(ParseExpression("'" + chinese256 + "'")->AsString(), chinese256);
    // Each text goes past the limit in another way: one more letter, a doubled quote as byte 257,
    // a letter after two-byte characters, and a two-byte character that would end at 258.
    for (const std::string& tooLong :
         {ascii256 + "y", ascii256 + "''", chinese256 + "y", chinese256 + "资"}) {
        try {
            ParseExpression("'" + tooLong + "'");
            ADD_FAILURE() << "accepted " << tooLong.size() << " bytes";
        } catch (const EExpression& e) {
            EXPECT_EQ(e.Message(), "String too long");
        }
    }
}

// What is limited is the number of digits, not the value: 254 zeros and a 1 are 255 digits and
// give 1, while one more zero makes 256 and is refused. The value has its own limit with another
// text, shown by $100000000 in the parse table.
TEST(FormulaParser, HexDigitsAreLimited) {
    EXPECT_EQ(ParseExpression("$" + std::string(254, '0') + "1")->AsInteger(), 1);
    try {
        ParseExpression("$" + std::string(255, '0') + "1");
        ADD_FAILURE();
    } catch (const EExpression& e) {
        EXPECT_EQ(e.Message(), "Hex string too long");
    }
}

TEST(FormulaParser, TextEndsAtANulCharacter) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL and what follows it inside the string. A plain literal would end
    // at the NUL before the parser saw it, and the test would then show nothing.
    EXPECT_EQ(ParseExpression("1 + 2\0 garbage"s)->AsInteger(), 3);
}

// Texts of moderate depth must work, and huge ones must end in an EExpression instead of using up
// the stack. The exact limit is not fixed here, just that 200 parentheses, 500 terms and 300 signs
// are below it.
TEST(FormulaParser, DeepNestingIsRefusedInOrder) {
    // Gives the 1 inside the given number of parentheses: a depth of 2 makes ((1)).
    auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '(') + "1" +
               std::string(static_cast<std::size_t>(depth), ')');
    };
    // Gives a sum of ones whose value equals the number of terms: 3 makes 1+1+1. It has no
    // parentheses, yet it counts as depth too, for the chain of 100000 terms is refused like the
    // other two.
    auto chain = [](int terms) {
        std::string text = "1";
        for (int i = 1; i < terms; ++i) text += "+1";
        return text;
    };
    EXPECT_EQ(ParseExpression(nested(200))->AsInteger(), 1);
    EXPECT_EQ(ParseExpression(chain(500))->AsInteger(), 500);
    // An even number of signs, so they cancel out and leave 1.
    EXPECT_EQ(ParseExpression(std::string(300, '-') + "1")->AsInteger(), 1);
    for (const std::string& text :
         {nested(100000), chain(100000), std::string(100000, '-') + "1"}) {
        try {
            ParseExpression(text);
            ADD_FAILURE();
        } catch (const EExpression& e) {
            EXPECT_EQ(e.Message(), "Expression too deeply nested");
        }
    }
}

// A node that counts its lives, to show what the parser frees.
struct CountingNode : TIntegerLiteral {
    // Behaves as the integer 7, which the expected sums and the condition CNT = 7 below rely on.
    explicit CountingNode(int& alive) : TIntegerLiteral(7), alive_(alive) { ++alive_; }
    ~CountingNode() override { --alive_; }
    // A reference to the test's counter, which must therefore outlive each tree that holds such a
    // node.
    int& alive_;
};

// Follows a resolver through a successful parse and several failing ones. The names it was asked
// for show what the parser passes on, and the count of living nodes shows whether something built
// along the way was left behind.
TEST(FormulaResolver, TurnsUnknownNamesIntoNodes) {
    int alive = 0;
    std::vector<std::string> asked;
    TIdentifierResolver resolver =
        [&](const std::string& name,
            std::unique_ptr<TParameterList>& arguments) -> std::unique_ptr<TExpression> {
        // Noted before any decision, so refused names are listed too. The argument count is added
        // only if a list came with the name, which keeps a bare name apart from one with
        // parentheses.
        asked.push_back(name + (arguments ? "(" + std::to_string(arguments->Count()) + ")" : ""));
        if (name == "CNT") return std::make_unique<CountingNode>(alive);
        if (name == "RATE") return std::make_unique<TFloatLiteral>(0.5);
        // The count is tested before the list is taken. With another number of arguments the name
        // falls through to the end, and the list stays with the parser.
        if (name == "TWICE" && arguments && arguments->Count() == 1) {
            // A node of the caller's that keeps the list: TWICE(x) is x * 2.
            struct Twice : TFunction {
                using TFunction::TFunction;
                // Argument 0 exists, because the resolver builds this node for a list of exactly
                // one.
                double AsFloat() const override { return Argument(0).AsFloat() * 2; }
                TExprValueType ValueType() const override { return TExprValueType::Float; }
            };
            // Moving the list into the node hands over the argument nodes as well; they are then
            // freed together with the tree.
            return std::make_unique<Twice>(std::move(arguments));
        }
        // Nothing means an unknown name. The list has not been moved, so its nodes are still the
        // parser's to free, as CNT + UNKNOWN(CNT, CNT) checks below.
        return nullptr;
    };
    {
        auto tree = ParseExpression("cnt + Rate * 2 + twice (cnt) + SIN(0)", resolver);
        // The terms are 7, 0.5 * 2 = 1, 7 * 2 = 14 and SIN(0) = 0. The space between twice and its
        // parenthesis does no harm.
        EXPECT_EQ(tree->AsFloat(), 7 + 1 + 14 + 0);
        // One counting node is an operand of the sum, the other sits in the argument list that
        // TWICE took over.
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);  // freeing the root freed every node
    // Built-in names never reach the resolver; names come upper-cased, with their lists.
    EXPECT_EQ(asked, (std::vector<std::string>{"CNT", "RATE", "CNT", "TWICE(1)"}));

    // Whatever fails, what was built for the text is freed.
    for (const char* text : {"CNT + CNT )", "CNT + UNKNOWN(CNT, CNT)", "CNT * 'A' + 1",
                             "SIN(CNT, CNT 1)", "IF(CNT = 7, CNT DIV 0, CNT) + 1"}) {
        SCOPED_TRACE(text);
        // The first four texts already fail while parsing. The last one parses, as its condition
        // is true and CNT DIV 0 has a type, and then divides by zero in AsString; the temporary
        // tree is freed while the exception passes through. Catching the base class covers both
        // ways.
        EXPECT_THROW(ParseExpression(text, resolver)->AsString(), base::Exception);
        EXPECT_EQ(alive, 0);
    }
    try {
        ParseExpression("CNT + NOPE(1)", resolver);
        ADD_FAILURE();
    } catch (const EExpression& e) {
        // The message gives the upper-cased name without its arguments.
        EXPECT_EQ(e.Message(), "Unknown Identifier NOPE");
    }
}

// Each operator class accepts just the operators of its own kind, and the check sits in the
// constructor, so a node with a foreign operator cannot come into being. Equality is refused by
// the binary class because comparisons have a class of their own.
TEST(FormulaNodes, OperatorNodesRefuseOperatorsOfAnotherKind) {
    // Makes a new literal for each operand, since a node takes ownership of what it is given.
    auto one = [] { return std::make_unique<TIntegerLiteral>(1); };
    const struct {
        // Held as a function so that the constructor runs inside the try block below and not while
        // the table is being filled.
        std::function<void()> build;
        const char* message;
    } cases[] = {
        {[&] { TUnaryOp(TExprOperator::opMult, one()); }, "opMult is not simple unary operator"},
        {[&] { TBinaryOp(TExprOperator::opNot, one(), one()); },
         "opNot is not a simple binary operator"},
        {[&] { TBinaryOp(TExprOperator::opEq, one(), one()); },
         "opEq is not a simple binary operator"},
        {[&] { TRelationalOp(TExprOperator::opPlus, one(), one()); },
         "opPlus is not relational operator"},
    };
    for (const auto& c : cases) {
        try {
            c.build();
            ADD_FAILURE() << c.message;
        } catch (const EExpression& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // A literal refuses NaN and infinity with the same classes that 0 / 0 and 1E300 * 1E300 raise,
    // so neither value can enter a tree this way.
    EXPECT_THROW(TFloatLiteral{std::numeric_limits<double>::quiet_NaN()}, base::EInvalidOp);
    EXPECT_THROW(TFloatLiteral{std::numeric_limits<double>::infinity()}, base::EOverflow);
}

// The rows follow the order of the TExprOperator values and the columns that of TExprValueType.
// Changing the order of either, or adding an operator, means changing the table as well. A row
// "-FF-" reads: String refused, Float and Integer both give Float, Boolean refused.
TEST(FormulaNodes, ResultTypesOfTheOperators) {
    // Per operator, the result for a common type of String, Float, Integer, Boolean; "-" is
    // the incompatibility error.
    const char* expected[] = {
        "--IB", "-FF-", "-FI-", "-FF-", "--I-", "--I-", "--IB", "--I-", "--I-", "SFI-",
        "-FI-", "--IB", "--IB", "BBBB", "BBBB", "BBB-", "BBB-", "BBB-", "BBB-",
    };
    const char letters[] = "SFIB";
    // Starts at 0 and includes opGTE, which makes 19 rows. An enumerator placed after opGTE would
    // not be tested.
    for (int op = 0; op <= static_cast<int>(TExprOperator::opGTE); ++op) {
        for (int type = 0; type < 4; ++type) {
            auto o = static_cast<TExprOperator>(op);
            auto t = static_cast<TExprValueType>(type);
            SCOPED_TRACE(std::string(OperatorName(o)) + " " + ValueTypeName(t));
            if (expected[op][type] == '-') {
                try {
                    ResultTypeOfOperator(o, t);
                    ADD_FAILURE();
                } catch (const EExpression& e) {
                    // The expected text is put together from the same name functions the trace
                    // uses, so this compares the wording around the names; the names themselves
                    // are spelled out in the fault tables above.
                    EXPECT_EQ(e.Message(), std::string("Operator ") + OperatorName(o) +
                                               " incompatible with " + ValueTypeName(t));
                }
            } else {
                EXPECT_EQ(letters[static_cast<int>(ResultTypeOfOperator(o, t))],
                          expected[op][type]);
            }
        }
    }
    // In both checks the type with the lower number wins: Integer (2) over Boolean (3), and String
    // (0) over Float (1). The order of the enumerators therefore carries meaning.
    EXPECT_EQ(CommonValueType(TExprValueType::Boolean, TExprValueType::Integer),
              TExprValueType::Integer);
    EXPECT_EQ(CommonValueType(TExprValueType::Float, TExprValueType::String),
              TExprValueType::String);
}

// Reading works towards the wider type: a Boolean gives 1 as integer and float, an integer gives a
// float. The opposite direction is an error and not a conversion, so 0.5 read as an integer is
// refused instead of cut to 0.
TEST(FormulaNodes, LiteralsReadEveryWayTheirTypeAllows) {
    TBooleanLiteral yes(true);
    EXPECT_EQ(yes.AsString(), "TRUE");
    EXPECT_EQ(yes.AsFloat(), 1);
    EXPECT_EQ(yes.AsInteger(), 1);
    TIntegerLiteral minus(-12);
    EXPECT_EQ(minus.AsString(), "-12");
    EXPECT_EQ(minus.AsFloat(), -12);
    TFloatLiteral half(0.5);
    EXPECT_EQ(half.AsString(), "0.5");
    TStringLiteral text("工资");
    EXPECT_EQ(text.AsString(), "工资");
    const struct {
        // The functions refer to the literals above by reference, so those must stay alive until
        // the loop has run.
        std::function<void()> read;
        const char* message;
    } faults[] = {
        {[&] { minus.AsBoolean(); }, "Cannot read Integer as boolean"},
        {[&] { half.AsInteger(); }, "Cannot read Float as Integer"},
        {[&] { half.AsBoolean(); }, "Cannot read Float as boolean"},
        {[&] { text.AsFloat(); }, "Cannot read String as Float"},
        {[&] { text.AsInteger(); }, "Cannot read String as Integer"},
    };
    for (const auto& f : faults) {
        try {
            f.read();
            ADD_FAILURE() << f.message;
        } catch (const EExpression& e) {
            EXPECT_EQ(e.Message(), f.message);
        }
    }
}

}  // namespace
