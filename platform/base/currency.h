#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace base {

// A fixed-point amount: a 64-bit count of ten-thousandths, as the class library's Currency.
//
// Conversions from double round half to even at the fourth decimal, and they round the decimal
// number the double stands for (its shortest round-trip text), not the binary fraction: 1.00005
// becomes 1.0000 and 1.00015 becomes 1.0002, as they would when typed as text.
//
// Arithmetic follows the class library's types. Sums, differences and products of amounts (and
// an amount times an integer) are amounts: computed exactly, a product rounded half to even to
// four decimals. An amount times a double, and every quotient, is a double, as the class
// library's real arithmetic gives: a rate or a ratio is never cut to four decimals on the way
// (a Currency operand of 0.015833 would otherwise become 0.0158). Assigning the result to a
// Currency rounds it once, at the end.
//
// Faults raise rather than wrap: a double outside the range (or not a number) raises
// EInvalidOp, a sum, difference or product outside the range EOverflow, a division by zero
// EZeroDivide.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int units) : value_(std::int64_t{units} * Scale) {}
    Currency(double value);

    // An amount from its count of ten-thousandths: FromRaw(12345) is 1.2345.
    static constexpr Currency FromRaw(std::int64_t raw) {
        Currency c;
        c.value_ = raw;
        return c;
    }
    static Currency FromInt64(std::int64_t units);

    constexpr std::int64_t Raw() const { return value_; }
    double ToDouble() const;
    // The shortest decimal text, no trailing zeros, '.' as the point: "1234.5", "-0.0001".
    std::string ToString() const;

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    Currency& operator*=(Currency other);
    Currency& operator*=(int factor) { return *this *= Currency::FromInt64(factor); }

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, Currency b) { return a *= b; }
    friend Currency operator*(Currency a, int b) { return a *= b; }
    friend Currency operator*(int a, Currency b) { return b *= a; }
    friend double operator*(Currency a, double b) { return a.ToDouble() * b; }
    friend double operator*(double a, Currency b) { return a * b.ToDouble(); }
    friend double operator/(Currency a, Currency b);
    friend double operator/(Currency a, double b);
    friend double operator/(double a, Currency b);

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    std::int64_t value_ = 0;
};

// The range of the type: -922337203685477.5808 to 922337203685477.5807.
inline constexpr Currency MinCurrency = Currency::FromRaw(INT64_MIN);
inline constexpr Currency MaxCurrency = Currency::FromRaw(INT64_MAX);

}  // namespace base
