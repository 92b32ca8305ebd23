#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"

// The expression tree of the formula evaluator. A formula text (see parser.h) becomes a tree of
// nodes; the caller reads the root as text, float, integer or Boolean, as often as it likes,
// and every read walks the tree again. A tree is immutable once built, and nothing here keeps
// state outside the tree, so trees may be built and read in several threads at once.
namespace common::formula {

// Every parse and evaluation error of the evaluator. Faults of the arithmetic itself (division
// by zero, logarithm or root of an invalid argument, overflow) are raised as the platform's
// arithmetic exceptions instead (base::EZeroDivide, base::EInvalidOp, base::EOverflow,
// base::EDivByZero, base::EIntOverflow).
class EExpression : public base::Exception {
    using base::Exception::Exception;
};

// The value types, in the order the typing rules use: the lower type wins.
enum class TExprValueType : std::uint8_t { String = 0, Float = 1, Integer = 2, Boolean = 3 };

enum class TExprOperator : std::uint8_t {
    opNot,
    opExp,
    opMult,
    opDivide,
    opDiv,
    opMod,
    opAnd,
    opShl,
    opShr,
    opPlus,
    opMinus,
    opOr,
    opXor,
    opEq,
    opNEQ,
    opLT,
    opGT,
    opLTE,
    opGTE,
};

// How ROUND treats a number: the clients round halves upward (ROUND(2.5) = 3,
// ROUND(-1.5) = -1, ROUND(-2.7) = -3); the application server rounds halves to the even
// neighbour (ROUND(2.5) = 2, ROUND(-1.5) = -2).
enum class TRoundRule : std::uint8_t { HalfUp, HalfToEven };

// The texts that messages put in for a type ("String", "Float", "Integer", "Boolean") and for
// an operator ("opNot", "opMult", ...).
const char* ValueTypeName(TExprValueType type);
const char* OperatorName(TExprOperator op);

// The names of the built-in functions as formulas write them and messages name them: "TRUNC",
// "UPPER", and for the casts "STRING", "FLOAT", "INTEGER", "BOOLEAN".
enum class TMathFunction : std::uint8_t;
enum class TStringFunction : std::uint8_t;
const char* FunctionName(TMathFunction function);
const char* FunctionName(TStringFunction function);
const char* CastName(TExprValueType target);

// The lower of two value types.
TExprValueType CommonValueType(TExprValueType a, TExprValueType b);

// The type of an arithmetic or logical node whose operands have the common type `type`, or
// EExpression "Operator %s incompatible with %s".
TExprValueType ResultTypeOfOperator(TExprOperator op, TExprValueType type);

class TExpression {
public:
    TExpression() = default;
    TExpression(const TExpression&) = delete;
    TExpression& operator=(const TExpression&) = delete;
    virtual ~TExpression() = default;

    // The base readings convert by ValueType: a Float reads as text in the general number
    // format, an Integer as its digits and as a float, a Boolean as "FALSE"/"TRUE" and as 0/1.
    // Everything else is an EExpression naming the node's type.
    virtual std::string AsString() const;
    virtual double AsFloat() const;
    virtual std::int32_t AsInteger() const;
    virtual bool AsBoolean() const;
    virtual TExprValueType ValueType() const = 0;
};

// The arguments of a function in written order; owns them.
class TParameterList {
public:
    void Add(std::unique_ptr<TExpression> argument);
    std::size_t Count() const { return items_.size(); }
    const TExpression& Item(std::size_t index) const { return *items_.at(index); }

private:
    std::vector<std::unique_ptr<TExpression>> items_;
};

class TStringLiteral : public TExpression {
public:
    explicit TStringLiteral(std::string value) : value_(std::move(value)) {}
    std::string AsString() const override { return value_; }
    TExprValueType ValueType() const override { return TExprValueType::String; }

private:
    std::string value_;
};

// A float literal holds a finite number: NaN raises EInvalidOp and an infinity EOverflow.
class TFloatLiteral : public TExpression {
public:
    explicit TFloatLiteral(double value);
    double AsFloat() const override { return value_; }
    TExprValueType ValueType() const override { return TExprValueType::Float; }

private:
    double value_;
};

class TIntegerLiteral : public TExpression {
public:
    explicit TIntegerLiteral(std::int32_t value) : value_(value) {}
    std::string AsString() const override;
    double AsFloat() const override { return value_; }
    std::int32_t AsInteger() const override { return value_; }
    TExprValueType ValueType() const override { return TExprValueType::Integer; }

private:
    std::int32_t value_;
};

class TBooleanLiteral : public TExpression {
public:
    explicit TBooleanLiteral(bool value) : value_(value) {}
    std::string AsString() const override { return value_ ? "TRUE" : "FALSE"; }
    double AsFloat() const override { return value_ ? 1 : 0; }
    std::int32_t AsInteger() const override { return value_ ? 1 : 0; }
    bool AsBoolean() const override { return value_; }
    TExprValueType ValueType() const override { return TExprValueType::Boolean; }

private:
    bool value_;
};

// NOT, unary + and unary -. Keeps its operand's type as it was when built.
class TUnaryOp : public TExpression {
public:
    TUnaryOp(TExprOperator op, std::unique_ptr<TExpression> operand);
    double AsFloat() const override;
    std::int32_t AsInteger() const override;
    bool AsBoolean() const override;
    TExprValueType ValueType() const override;

private:
    std::unique_ptr<TExpression> operand_;
    TExprOperator op_;
    TExprValueType operandType_;
};

// The arithmetic and logical operators. Keeps the common type of its operands as it was when
// built; integer arithmetic that leaves the 32-bit range raises base::EIntOverflow.
class TBinaryOp : public TExpression {
public:
    TBinaryOp(TExprOperator op, std::unique_ptr<TExpression> left,
              std::unique_ptr<TExpression> right);
    std::string AsString() const override;
    double AsFloat() const override;
    std::int32_t AsInteger() const override;
    bool AsBoolean() const override;
    TExprValueType ValueType() const override;

private:
    std::unique_ptr<TExpression> left_;
    std::unique_ptr<TExpression> right_;
    TExprOperator op_;
    TExprValueType commonType_;
};

// = <> < > <= >=. Compares by the common type of its operands at every reading.
class TRelationalOp : public TExpression {
public:
    TRelationalOp(TExprOperator op, std::unique_ptr<TExpression> left,
                  std::unique_ptr<TExpression> right);
    std::string AsString() const override;
    double AsFloat() const override;
    std::int32_t AsInteger() const override;
    bool AsBoolean() const override;
    TExprValueType ValueType() const override { return TExprValueType::Boolean; }

private:
    std::unique_ptr<TExpression> left_;
    std::unique_ptr<TExpression> right_;
    TExprOperator op_;
};

// A built-in function with its arguments; the list may be absent (a name written without
// parentheses).
class TFunction : public TExpression {
public:
    explicit TFunction(std::unique_ptr<TParameterList> arguments)
        : arguments_(std::move(arguments)) {}
    std::size_t ArgumentCount() const { return arguments_ ? arguments_->Count() : 0; }
    const TExpression& Argument(std::size_t index) const;

private:
    std::unique_ptr<TParameterList> arguments_;
};

// STRING(x), FLOAT(x), INTEGER(x), BOOLEAN(x): x read the named way.
class TTypeCast : public TFunction {
public:
    TTypeCast(std::unique_ptr<TParameterList> arguments, TExprValueType target)
        : TFunction(std::move(arguments)), target_(target) {}
    std::string AsString() const override;
    double AsFloat() const override;
    std::int32_t AsInteger() const override;
    bool AsBoolean() const override;
    TExprValueType ValueType() const override { return target_; }

private:
    const TExpression& Operand() const;
    TExprValueType target_;
};

enum class TMathFunction : std::uint8_t {
    TRUNC,
    ROUND,
    ABS,
    ARCTAN,
    COS,
    EXP,
    FRAC,
    INT,
    LN,
    PI,
    SIN,
    SQR,
    SQRT,
    POWER,
};

// The numeric functions. TRUNC and ROUND are Integer-typed: their value is taken as a 64-bit
// integer, which reads as a float and as text whole, and as an integer only when it fits 32
// bits (else base::EIntOverflow).
class TMathExpression : public TFunction {
public:
    TMathExpression(std::unique_ptr<TParameterList> arguments, TMathFunction function,
                    TRoundRule roundRule = TRoundRule::HalfUp)
        : TFunction(std::move(arguments)), function_(function), roundRule_(roundRule) {}
    std::string AsString() const override;
    double AsFloat() const override;
    std::int32_t AsInteger() const override;
    TExprValueType ValueType() const override;

private:
    void CheckArguments() const;
    std::int64_t WholeValue() const;
    TMathFunction function_;
    TRoundRule roundRule_;
};

enum class TStringFunction : std::uint8_t { UPPER, LOWER, COPY, POS, LENGTH };

// The text functions. Positions and lengths count the text's GBK bytes, so a Chinese
// character counts as two, and a cut never splits one.
class TStringExpression : public TFunction {
public:
    TStringExpression(std::unique_ptr<TParameterList> arguments, TStringFunction function)
        : TFunction(std::move(arguments)), function_(function) {}
    std::string AsString() const override;
    std::int32_t AsInteger() const override;
    TExprValueType ValueType() const override;

private:
    void CheckArguments() const;
    TStringFunction function_;
};

// IF(condition, then, else): every reading, the type included, evaluates the condition and
// hands the request to the branch it selects; the other branch is not evaluated.
class TConditional : public TFunction {
public:
    explicit TConditional(std::unique_ptr<TParameterList> arguments)
        : TFunction(std::move(arguments)) {}
    std::string AsString() const override { return Branch().AsString(); }
    double AsFloat() const override { return Branch().AsFloat(); }
    std::int32_t AsInteger() const override { return Branch().AsInteger(); }
    bool AsBoolean() const override { return Branch().AsBoolean(); }
    TExprValueType ValueType() const override { return Branch().ValueType(); }

private:
    const TExpression& Branch() const;
};

}  // namespace common::formula
