/*
 * Evaluates an expression tree. A node owns its operands and reports a ValueType, and its value is
 * worked out anew whenever it is read through AsString, AsFloat, AsInteger or AsBoolean; results
 * are not kept. The readings in TExpression convert from the node's own type along the chain of
 * text, float, integer and boolean, so a node class supplies the reading of its own type and
 * leaves the others to them. An operator's type follows from CommonValueType and the table in
 * ResultTypeOfOperator. Failures are exceptions, raised partly in constructors and partly at
 * reading.
 */
#include "common/formula/expression.h"

#include <cmath>
#include <limits>

#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace common::formula {
namespace {

using T = TExprValueType;
using Op = TExprOperator;

// Texts of the platform's arithmetic exceptions.
constexpr const char* ZeroDivideText = "Floating point division by zero";
constexpr const char* InvalidOpText = "Invalid floating point operation";
constexpr const char* OverflowText = "Floating point overflow";
constexpr const char* DivByZeroText = "Division by zero";
constexpr const char* IntOverflowText = "Integer overflow";

// 2^63: the processor's range of exact integers in a float register, beyond which TRUNC and
// ROUND have no integer value and SIN and COS give 0.
constexpr double IntegerRange = 9223372036854775808.0;

std::string Format(const char* pattern, const std::string& arg) {
    std::string text(pattern);
    // The pattern must contain %s: without it find gives npos and replace throws.
    text.replace(text.find("%s"), 2, arg);
    return text;
}

[[noreturn]] void CannotRead(TExprValueType type, const char* as) {
    throw EExpression(Format("Cannot read %s as ", ValueTypeName(type)) + as);
}

[[noreturn]] void InternalError(int code) {
    throw EExpression("Internal parser error. Code " + std::to_string(code));
}

// A float result that left the range of a double is an overflow; one that has no value at all
// an invalid operation. Operands are always finite, so these are the only ways to get there.
double Checked(double value) {
    if (std::isnan(value)) throw base::EInvalidOp(InvalidOpText);
    if (std::isinf(value)) throw base::EOverflow(OverflowText);
    return value;
}

double Divide(double left, double right) {
    // Zero divisors are sorted out before dividing: 1/0 would come out infinite and 0/0 as NaN,
    // and Checked would then report the first as an overflow.
    if (right == 0) {
        if (left == 0) throw base::EInvalidOp(InvalidOpText);
        throw base::EZeroDivide(ZeroDivideText);
    }
    return Checked(left / right);
}

// The logarithm's domain, shared by LN and the powers: ln 0 is a division by zero, the
// logarithm of a negative number an invalid operation.
void CheckLogarithmArgument(double x) {
    if (x == 0) throw base::EZeroDivide(ZeroDivideText);
    if (x < 0) throw base::EInvalidOp(InvalidOpText);
}

// The powers go through the logarithm of the base, so the base must be positive.
double Power(double base, double exponent) {
    // Base 0 raises EZeroDivide and base -2 raises EInvalidOp, whatever the exponent, so -2 to the
    // power 2 has no value here.
    CheckLogarithmArgument(base);
    return Checked(std::pow(base, exponent));
}

// Callers compute in 64 bits and narrow here. The largest product of two 32-bit values is 2^62, so
// the 64-bit step cannot itself overflow.
std::int32_t ToInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw base::EIntOverflow(IntOverflowText);
    return static_cast<std::int32_t>(value);
}

bool Relation(TExprOperator op, int comparison) {
    switch (op) {
        case Op::opEq:
            return comparison == 0;
        case Op::opNEQ:
            return comparison != 0;
        case Op::opLT:
            return comparison < 0;
        case Op::opGT:
            return comparison > 0;
        case Op::opLTE:
            return comparison <= 0;
        default:
            return comparison >= 0;
    }
}

template <typename V>
int Compare(V a, V b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

const char* ValueTypeName(TExprValueType type) {
    // Indexed by the enum's numeric value, like the name tables below, so the entries must stay in
    // the order of the declaration.
    static constexpr const char* Names[] = {"String", "Float", "Integer", "Boolean"};
    return Names[static_cast<int>(type)];
}

const char* OperatorName(TExprOperator op) {
    // The constructors compare operators by number: those from opEq on are relational. A new
    // operator has to go on the right side of that boundary, here and in the result table.
    static constexpr const char* Names[] = {"opNot",   "opExp", "opMult", "opDivide", "opDiv",
                                            "opMod",   "opAnd", "opShl",  "opShr",    "opPlus",
                                            "opMinus", "opOr",  "opXor",  "opEq",     "opNEQ",
                                            "opLT",    "opGT",  "opLTE",  "opGTE"};
    return Names[static_cast<int>(op)];
}

const char* FunctionName(TMathFunction f) {
    static constexpr const char* Names[] = {"TRUNC", "ROUND", "ABS",  "ARCTAN", "COS",
                                            "EXP",   "FRAC",  "INT",  "LN",     "PI",
                                            "SIN",   "SQR",   "SQRT", "POWER"};
    return Names[static_cast<int>(f)];
}

const char* FunctionName(TStringFunction f) {
    static constexpr const char* Names[] = {"UPPER", "LOWER", "COPY", "POS", "LENGTH"};
    return Names[static_cast<int>(f)];
}

const char* CastName(TExprValueType target) {
    static constexpr const char* Names[] = {"STRING", "FLOAT", "INTEGER", "BOOLEAN"};
    return Names[static_cast<int>(target)];
}

TExprValueType CommonValueType(TExprValueType a, TExprValueType b) {
    // The lower enum value wins, in the order String, Float, Integer, Boolean. An Integer with a
    // Float gives Float, and anything with a String gives String.
    return a < b ? a : b;
}

TExprValueType ResultTypeOfOperator(TExprOperator op, TExprValueType type) {
    // Per operator, the result for a common type of String, Float, Integer and Boolean:
    // S, F, I or B, and "-" where the operator does not apply.
    static constexpr const char* Results[] = {
        "--IB",  // opNot
        "-FF-",  // opExp
        "-FI-",  // opMult
        "-FF-",  // opDivide
        "--I-",  // opDiv
        "--I-",  // opMod
        "--IB",  // opAnd
        "--I-",  // opShl
        "--I-",  // opShr
        "SFI-",  // opPlus
        "-FI-",  // opMinus
        "--IB",  // opOr
        "--IB",  // opXor
        "BBBB",  // opEq
        "BBBB",  // opNEQ
        "BBB-",  // opLT
        "BBB-",  // opGT
        "BBB-",  // opLTE
        "BBB-",  // opGTE
    };
    // For 1 + 2.5 the common type is Float and the row SFI- gives F. For 7 / 2 the common type is
    // Integer, but the row -FF- makes the result F too.
    switch (Results[static_cast<int>(op)][static_cast<int>(type)]) {
        case 'S':
            return T::String;
        case 'F':
            return T::Float;
        case 'I':
            return T::Integer;
        case 'B':
            return T::Boolean;
        default:
            throw EExpression("Operator " + std::string(OperatorName(op)) + " incompatible with " +
                              ValueTypeName(type));
    }
}

// The base readings.

std::string TExpression::AsString() const {
    // Each case calls the virtual reading of the node's own type. A String node has nothing to
    // convert from and must override AsString.
    switch (ValueType()) {
        case T::Float:
            return base::FloatToStr(AsFloat());
        case T::Integer:
            return std::to_string(AsInteger());
        case T::Boolean:
            return AsBoolean() ? "TRUE" : "FALSE";
        default:
            CannotRead(T::String, "String");
    }
}

double TExpression::AsFloat() const {
    TExprValueType type = ValueType();
    // Float is refused as well as String: a Float node has to supply AsFloat itself. Integer and
    // Boolean go on to AsInteger, so TRUE reads as 1.
    if (type == T::String || type == T::Float) CannotRead(type, "Float");
    return AsInteger();
}

std::int32_t TExpression::AsInteger() const {
    TExprValueType type = ValueType();
    if (type == T::Boolean) return AsBoolean() ? 1 : 0;
    CannotRead(type, "Integer");
}

bool TExpression::AsBoolean() const {
    // No type converts to Boolean: an Integer 1 is not accepted as TRUE.
    CannotRead(ValueType(), "boolean");
}

void TParameterList::Add(std::unique_ptr<TExpression> argument) {
    items_.push_back(std::move(argument));
}

// Refuses infinities and NaN on entry, which is what lets later operations take their operands as
// finite.
TFloatLiteral::TFloatLiteral(double value) : value_(Checked(value)) {}

std::string TIntegerLiteral::AsString() const {
    return std::to_string(value_);
}

// Unary operators.

TUnaryOp::TUnaryOp(TExprOperator op, std::unique_ptr<TExpression> operand)
    : operand_(std::move(operand)), op_(op) {
    if (op != Op::opNot && op != Op::opPlus && op != Op::opMinus)
        throw EExpression(Format("%s is not simple unary operator", OperatorName(op)));
    // `operand` is already moved from, so the member is asked. An operator that does not fit the
    // type is not noticed here but when ValueType is read.
    operandType_ = operand_->ValueType();
}

double TUnaryOp::AsFloat() const {
    switch (op_) {
        case Op::opPlus:
            return operand_->AsFloat();
        case Op::opMinus:
            return -operand_->AsFloat();
        default:
            // Only NOT arrives here; its integer or boolean result is converted by the base.
            return TExpression::AsFloat();
    }
}

std::int32_t TUnaryOp::AsInteger() const {
    switch (op_) {
        case Op::opPlus:
            return operand_->AsInteger();
        case Op::opMinus:
            // Widened first, because -(-2147483648) has no 32-bit value and must raise
            // EIntOverflow.
            return ToInt32(-static_cast<std::int64_t>(operand_->AsInteger()));
        default:
            // On an Integer NOT flips all bits, so NOT 5 is -6; on a Boolean it is logical.
            if (operandType_ == T::Integer) return ~operand_->AsInteger();
            if (operandType_ == T::Boolean) return AsBoolean() ? 1 : 0;
            InternalError(6);
    }
}

bool TUnaryOp::AsBoolean() const {
    if (op_ == Op::opNot) return !operand_->AsBoolean();
    return TExpression::AsBoolean();
}

TExprValueType TUnaryOp::ValueType() const {
    return ResultTypeOfOperator(op_, operandType_);
}

// Binary operators.

TBinaryOp::TBinaryOp(TExprOperator op, std::unique_ptr<TExpression> left,
                     std::unique_ptr<TExpression> right)
    : left_(std::move(left)), right_(std::move(right)), op_(op) {
    if (op == Op::opNot || op >= Op::opEq)
        throw EExpression(Format("%s is not a simple binary operator", OperatorName(op)));
    // Asking the operands for their types can raise, so an operand such as TRUE*TRUE, which has no
    // result type, fails while its parent is being built.
    commonType_ = CommonValueType(left_->ValueType(), right_->ValueType());
}

TExprValueType TBinaryOp::ValueType() const {
    return ResultTypeOfOperator(op_, commonType_);
}

std::string TBinaryOp::AsString() const {
    if (ValueType() == T::String) return left_->AsString() + right_->AsString();
    return TExpression::AsString();
}

double TBinaryOp::AsFloat() const {
    // Of the other types, Integer and Boolean read through AsInteger; a String (a
    // concatenation) is no number and raises as a String literal does.
    if (ValueType() != T::Float) return TExpression::AsFloat();
    double left = left_->AsFloat();
    double right = right_->AsFloat();
    switch (op_) {
        case Op::opExp:
            return Power(left, right);
        case Op::opMult:
            return Checked(left * right);
        case Op::opDivide:
            return Divide(left, right);
        case Op::opPlus:
            return Checked(left + right);
        default:
            return Checked(left - right);
    }
}

std::int32_t TBinaryOp::AsInteger() const {
    // A Float or String node is no integer and raises as a literal of its type does.
    if (ValueType() != T::Integer) return TExpression::AsInteger();
    std::int64_t left = left_->AsInteger();
    std::int64_t right = right_->AsInteger();
    // Bit operations run on unsigned 32-bit patterns, where shifting a negative number is well
    // defined.
    auto bits = [](std::int64_t v) { return static_cast<std::uint32_t>(v); };
    switch (op_) {
        case Op::opMult:
            return ToInt32(left * right);
        case Op::opPlus:
            return ToInt32(left + right);
        case Op::opMinus:
            return ToInt32(left - right);
        case Op::opDiv:
            if (right == 0) throw base::EDivByZero(DivByZeroText);
            // -7 DIV 2 is -3, and -2147483648 DIV -1 leaves the 32-bit range and raises in
            // ToInt32.
            return ToInt32(left / right);  // truncates toward zero
        case Op::opMod:
            if (right == 0) throw base::EDivByZero(DivByZeroText);
            // -7 MOD 2 is -1. The remainder is smaller in magnitude than the divisor, so it fits
            // without a range check.
            return static_cast<std::int32_t>(left % right);  // sign of the left operand
        case Op::opAnd:
            return static_cast<std::int32_t>(bits(left) & bits(right));
        case Op::opOr:
            return static_cast<std::int32_t>(bits(left) | bits(right));
        case Op::opXor:
            return static_cast<std::int32_t>(bits(left) ^ bits(right));
        case Op::opShl:
            // The count is taken modulo 32, since C++ leaves larger shifts of a 32-bit value
            // undefined: a shift by 33 moves one bit.
            return static_cast<std::int32_t>(bits(left) << (bits(right) % 32));
        default:
            // The right shift fills with zeros, so -1 SHR 1 is 2147483647.
            return static_cast<std::int32_t>(bits(left) >> (bits(right) % 32));
    }
}

bool TBinaryOp::AsBoolean() const {
    switch (op_) {
        case Op::opAnd:
            // The right side is read only when the left does not decide the result, so an error in
            // it is not raised otherwise. XOR needs both sides.
            return left_->AsBoolean() && right_->AsBoolean();
        case Op::opOr:
            return left_->AsBoolean() || right_->AsBoolean();
        case Op::opXor:
            return left_->AsBoolean() != right_->AsBoolean();
        default:
            InternalError(13);
    }
}

// Relational operators.

TRelationalOp::TRelationalOp(TExprOperator op, std::unique_ptr<TExpression> left,
                             std::unique_ptr<TExpression> right)
    : left_(std::move(left)), right_(std::move(right)), op_(op) {
    if (op < Op::opEq) throw EExpression(Format("%s is not relational operator", OperatorName(op)));
}

bool TRelationalOp::AsBoolean() const {
    // The common type chooses the comparison: 2 < 10 compares integers, '2' < 10 the texts 2 and
    // 10, and 1 = TRUE the integers 1 and 1.
    switch (CommonValueType(left_->ValueType(), right_->ValueType())) {
        case T::String:
            return Relation(op_, base::AnsiCompareStr(left_->AsString(), right_->AsString()));
        case T::Float:
            return Relation(op_, Compare(left_->AsFloat(), right_->AsFloat()));
        case T::Integer:
            return Relation(op_, Compare(left_->AsInteger(), right_->AsInteger()));
        default:
            // Two Booleans can only be tested for equality; a Boolean beside an Integer is
            // compared as 0 or 1 under any relational operator.
            if (op_ != Op::opEq && op_ != Op::opNEQ)
                throw EExpression(Format("cannot apply %s to boolean operands", OperatorName(op_)));
            return Relation(op_, Compare(left_->AsBoolean(), right_->AsBoolean()));
    }
}

std::string TRelationalOp::AsString() const {
    return AsBoolean() ? "TRUE" : "FALSE";
}
double TRelationalOp::AsFloat() const {
    return AsBoolean() ? 1 : 0;
}
std::int32_t TRelationalOp::AsInteger() const {
    return AsBoolean() ? 1 : 0;
}

// Functions.

const TExpression& TFunction::Argument(std::size_t index) const {
    return arguments_->Item(index);
}

// A cast written without an argument fails whichever way it is read.
const TExpression& TTypeCast::Operand() const {
    if (ArgumentCount() == 0)
        throw EExpression(Format("Invalid parameter to %s", CastName(target_)));
    return Argument(0);
}

// A cast reads as a literal of its target type would: its own reading is the argument's
// reading of that type, and the others convert from it by the base rules, so INTEGER(TRUE)
// reads as text "1" and INTEGER(1.5) is no number in any reading.
std::string TTypeCast::AsString() const {
    if (target_ == T::String) return Operand().AsString();
    // The result is dropped on purpose: the call raises the error for a missing argument before
    // the base rules could raise another one.
    Operand();
    return TExpression::AsString();
}

double TTypeCast::AsFloat() const {
    if (target_ == T::Float) return Operand().AsFloat();
    Operand();
    return TExpression::AsFloat();
}

std::int32_t TTypeCast::AsInteger() const {
    if (target_ == T::Integer) return Operand().AsInteger();
    Operand();
    return TExpression::AsInteger();
}

bool TTypeCast::AsBoolean() const {
    if (target_ == T::Boolean) return Operand().AsBoolean();
    Operand();
    return TExpression::AsBoolean();
}

TExprValueType TMathExpression::ValueType() const {
    // INT also drops the fraction but stays a Float, so only these two go through WholeValue.
    return function_ == TMathFunction::TRUNC || function_ == TMathFunction::ROUND ? T::Integer
                                                                                  : T::Float;
}

void TMathExpression::CheckArguments() const {
    if (function_ == TMathFunction::PI) return;
    std::size_t wanted = function_ == TMathFunction::POWER ? 2 : 1;
    bool valid = ArgumentCount() == wanted;
    // `valid` guards Argument(i), which is asked only when the count is right. Booleans and
    // Integers pass, since they read as floats.
    for (std::size_t i = 0; valid && i < wanted; ++i) valid = Argument(i).ValueType() != T::String;
    if (!valid) throw EExpression(Format("Invalid parameter to %s", FunctionName(function_)));
}

std::int64_t TMathExpression::WholeValue() const {
    CheckArguments();
    double x = Argument(0).AsFloat();
    double whole = std::trunc(x);
    if (function_ == TMathFunction::ROUND) {
        double floor = std::floor(x);
        double fraction = x - floor;  // exact for every double
        // Where two whole numbers are equally near, HalfUp takes the upper one: 2.5 gives 3 and
        // -2.5 gives -2. The other rule takes the even one: 2.5 gives 2 and 3.5 gives 4. The fmod
        // result is compared with 0 and not 1 because a negative odd floor gives -1.
        bool up = roundRule_ == TRoundRule::HalfUp
                      ? fraction >= 0.5
                      : fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2) != 0);
        whole = up ? floor + 1 : floor;
    }
    // Converting a double outside the 64-bit range to an integer is undefined in C++, so it must
    // be stopped here. Written as a negation, the test also stops NaN.
    if (!(std::fabs(whole) < IntegerRange)) throw base::EInvalidOp(InvalidOpText);
    return static_cast<std::int64_t>(whole);
}

std::string TMathExpression::AsString() const {
    // The text comes from the 64-bit value, so TRUNC(3000000000) can be read as text or float,
    // while AsInteger raises EIntOverflow.
    if (ValueType() == T::Integer) return std::to_string(WholeValue());
    return TExpression::AsString();
}

double TMathExpression::AsFloat() const {
    if (ValueType() == T::Integer) return static_cast<double>(WholeValue());
    CheckArguments();
    if (function_ == TMathFunction::PI) return 3.141592653589793;
    double x = Argument(0).AsFloat();
    switch (function_) {
        case TMathFunction::ABS:
            return std::fabs(x);
        case TMathFunction::ARCTAN:
            return std::atan(x);
        case TMathFunction::COS:
            return std::fabs(x) < IntegerRange ? std::cos(x) : 0;
        case TMathFunction::EXP:
            return Checked(std::exp(x));
        case TMathFunction::FRAC:
            // The sign stays with the fraction: FRAC(-2.75) is -0.75.
            return x - std::trunc(x);
        case TMathFunction::INT:
            return std::trunc(x);
        case TMathFunction::LN:
            CheckLogarithmArgument(x);
            return std::log(x);
        case TMathFunction::SIN:
            return std::fabs(x) < IntegerRange ? std::sin(x) : 0;
        case TMathFunction::SQR:
            return Checked(x * x);
        case TMathFunction::SQRT:
            if (x < 0) throw base::EInvalidOp(InvalidOpText);
            return std::sqrt(x);
        default:
            return Power(x, Argument(1).AsFloat());
    }
}

std::int32_t TMathExpression::AsInteger() const {
    if (ValueType() == T::Integer) return ToInt32(WholeValue());
    // ABS has the type Float but still offers an integer reading when its argument has one:
    // ABS(-5) gives 5. The 64-bit value is needed for -2147483648, whose absolute value raises in
    // ToInt32.
    if (function_ == TMathFunction::ABS) {
        CheckArguments();
        std::int64_t value = Argument(0).AsInteger();
        return ToInt32(value < 0 ? -value : value);
    }
    return TExpression::AsInteger();
}

TExprValueType TStringExpression::ValueType() const {
    return function_ == TStringFunction::POS || function_ == TStringFunction::LENGTH ? T::Integer
                                                                                     : T::String;
}

void TStringExpression::CheckArguments() const {
    bool valid;
    switch (function_) {
        case TStringFunction::COPY:
            valid = ArgumentCount() == 3;
            for (std::size_t i = 1; valid && i < 3; ++i) {
                TExprValueType type = Argument(i).ValueType();
                valid = type == T::Integer || type == T::Boolean;
            }
            break;
        case TStringFunction::POS:
            valid = ArgumentCount() == 2;
            break;
        default:
            valid = ArgumentCount() == 1;
    }
    if (!valid) throw EExpression(Format("Invalid parameter to %s", FunctionName(function_)));
}

std::string TStringExpression::AsString() const {
    if (ValueType() == T::Integer) return TExpression::AsString();
    CheckArguments();
    std::string text = Argument(0).AsString();
    switch (function_) {
        case TStringFunction::UPPER:
            return base::UpperCase(text);
        case TStringFunction::LOWER:
            return base::LowerCase(text);
        default: {
            std::int32_t start = Argument(1).AsInteger();
            std::int32_t count = Argument(2).AsInteger();
            // Tested before the cast, which would make a negative count a huge one. A start below
            // 1 becomes 1 while the count stays, so COPY('ABC',0,2) gives AB.
            if (count < 1) return {};
            return base::GbkCopy(text, start < 1 ? 1 : static_cast<std::size_t>(start),
                                 static_cast<std::size_t>(count));
        }
    }
}

std::int32_t TStringExpression::AsInteger() const {
    if (ValueType() == T::String) return TExpression::AsInteger();
    CheckArguments();
    std::string text = Argument(0).AsString();
    if (function_ == TStringFunction::LENGTH)
        return ToInt32(static_cast<std::int64_t>(base::GbkLength(text)));
    std::string within = Argument(1).AsString();
    // An empty search text counts as not found; find alone would give index 0 and so position 1.
    std::size_t at = text.empty() ? std::string::npos : within.find(text);
    if (at == std::string::npos) return 0;
    // find gives a byte index; the GbkLength of the text before it puts the position in the unit
    // LENGTH uses. POS('B','ABC') finds index 1 and returns 2.
    return ToInt32(
        static_cast<std::int64_t>(base::GbkLength(std::string_view(within).substr(0, at))) + 1);
}

const TExpression& TConditional::Branch() const {
    if (ArgumentCount() != 3 || Argument(0).ValueType() != T::Boolean)
        throw EExpression("Invalid parameters to If");
    // Only the chosen branch is handed out, so the other is not evaluated: with the arguments 1=1,
    // 5 and 1/0 the value is 5. A condition of type Integer is refused above.
    return Argument(0).AsBoolean() ? Argument(1) : Argument(2);
}

}  // namespace common::formula
