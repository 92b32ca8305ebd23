/*
 * Implements rounding, range checks and arithmetic for an amount counted in ten-thousandths. A
 * double enters through the constructor, which rounds its decimal text. Sums, differences and
 * products are worked out in 128 bits and pass CheckedRaw before they are stored, so a failing
 * operation throws and leaves the left operand unchanged. Quotients are computed as doubles, after
 * a test for a zero divisor.
 */
#include "platform/base/currency.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"

namespace base {

namespace {

using Int128 = __int128;

constexpr Int128 MinRaw = INT64_MIN;
constexpr Int128 MaxRaw = INT64_MAX;

[[noreturn]] void ThrowOverflow() {
    throw EOverflow("Floating point overflow");
}

std::int64_t CheckedRaw(Int128 raw) {
    if (raw < MinRaw || raw > MaxRaw) ThrowOverflow();
    return static_cast<std::int64_t>(raw);
}

// numerator / denominator rounded half to even; the denominator is positive.
Int128 DivideHalfEven(Int128 numerator, Int128 denominator) {
    // Division truncates toward zero, so rounding moves away from it. -25000 / 10000 is -2 with an
    // exact half left and stays at the even -2; -35000 / 10000 is -3 and becomes -4.
    Int128 quotient = numerator / denominator;
    Int128 remainder = numerator % denominator;
    if (remainder < 0) remainder = -remainder;
    Int128 twice = remainder * 2;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
        quotient += numerator < 0 ? -1 : 1;
    }
    return quotient;
}

}  // namespace

Currency::Currency(double value) {
    // Under 1e15 the count stays within Int128; the type's narrower limit is tested once the count
    // is known.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) {
        throw EInvalidOp("Invalid floating point operation");
    }
    // The shortest text that reads back as the same double: "1.00005e+00".
    char text[64];
    char* end =
        std::to_chars(text, text + sizeof text - 1, std::fabs(value), std::chars_format::scientific)
            .ptr;
    *end = '\0';
    std::string digits;
    const char* p = text;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    int exponent = std::atoi(p + 1);
    // value = 0.d1d2... * 10^(exponent + 1); the raw count is the digits scaled by 10^4.
    int integerDigits = exponent + 1 + 4;
    // For 1.00015 the digits are "100015" and integerDigits is 5: raw becomes 10001, the rest "5"
    // is a half, and the odd count goes up to 10002.
    Int128 raw = 0;
    for (int i = 0; i < integerDigits && i < static_cast<int>(digits.size()); ++i) {
        raw = raw * 10 + (digits[i] - '0');
    }
    for (int i = static_cast<int>(digits.size()); i < integerDigits; ++i) raw *= 10;
    if (integerDigits >= 0 && integerDigits < static_cast<int>(digits.size())) {
        std::string rest = digits.substr(integerDigits);
        bool aboveHalf = rest[0] > '5' ||
                         (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        bool half = rest[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && raw % 2 != 0)) raw += 1;
    } else if (integerDigits < 0) {
        raw = 0;
    }
    if (value < 0) raw = -raw;
    if (raw < MinRaw || raw > MaxRaw) throw EInvalidOp("Invalid floating point operation");
    value_ = static_cast<std::int64_t>(raw);
}

Currency Currency::FromInt64(std::int64_t units) {
    return FromRaw(CheckedRaw(Int128{units} * Scale));
}

double Currency::ToDouble() const {
    return static_cast<double>(value_) / Scale;
}

std::string Currency::ToString() const {
    return CurrToStr(*this);
}

Currency Currency::operator-() const {
    // The smallest count has no positive counterpart in 64 bits.
    if (value_ == INT64_MIN) ThrowOverflow();
    return FromRaw(-value_);
}

Currency& Currency::operator+=(Currency other) {
    value_ = CheckedRaw(Int128{value_} + other.value_);
    return *this;
}

Currency& Currency::operator-=(Currency other) {
    value_ = CheckedRaw(Int128{value_} - other.value_);
    return *this;
}

Currency& Currency::operator*=(Currency other) {
    // Two counts multiplied carry the scale twice, so one is divided out: 1.5 * 2 is 15000 * 20000
    // / 10000 = 30000.
    value_ = CheckedRaw(DivideHalfEven(Int128{value_} * other.value_, Scale));
    return *this;
}

double operator/(Currency a, Currency b) {
    return a / b.ToDouble();
}

double operator/(Currency a, double b) {
    if (b == 0) throw EZeroDivide("Floating point division by zero");
    return a.ToDouble() / b;
}

double operator/(double a, Currency b) {
    if (b.Raw() == 0) throw EZeroDivide("Floating point division by zero");
    return a / b.ToDouble();
}

}  // namespace base
