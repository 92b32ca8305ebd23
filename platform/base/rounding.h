#pragma once

#include <string>

// Decimal rounding. The suite's rules round the decimal digits of a number, not its binary
// value: a double is first taken to the decimal text that the rule reads (its exact expansion
// cut to a number of significant digits), and that text is then rounded to the wanted count
// of decimals. Rounding the binary value directly would round 1.005 (held as 1.00499999…)
// and 0.29 × 100 (held as 28.999999…) the wrong way for every rule that reads the text.
namespace base {

enum class TRoundMode {
    HalfAwayFromZero,  // 2.5 → 3, -2.5 → -3
    HalfToEven,        // 2.5 → 2, 3.5 → 4, -2.5 → -2
    TowardZero,        // 2.9 → 2, -2.9 → -2
};

// x's exact decimal expansion rounded half away from zero to `significantDigits` digits, then
// rounded by `mode` to `decimals` places, as fixed-point text: '.' as the decimal point, no
// grouping, exactly `decimals` decimals (no point when 0), a leading "-" only when the result
// is not zero. `decimals` from 0 to 400, `significantDigits` from 1 to 800 (a double has at
// most 767 significant digits, so 800 takes the exact value); other counts raise
// EInvalidOperation. A NaN raises EInvalidOp, an infinity EOverflow.
std::string RoundDecimalText(double x, int decimals, int significantDigits, TRoundMode mode);

// The same, read back as the nearest double. Zero results are +0.
double RoundDecimal(double x, int decimals, int significantDigits, TRoundMode mode);

// The fixed-asset engine's Round(x, n): the digits of x at 18 significant digits, rounded half
// away from zero. 2.345 → 2.35, -0.005 → -0.01, but 1.005 → 1.00 (its 18 digits are
// 1.00499999999999989).
double RoundHalfAway18(double x, int decimals);

// The payroll routines' rounding: half away from zero on the value's decimal text at 15
// significant digits, so what is shown as 1.005 gives 1.01.
double RoundHalfAway15(double x, int decimals);

// Currency conversion: halves to the even neighbour on the decimal text at 15 significant
// digits. 2.345 → 2.34, 123.455 → 123.46.
double RoundHalfEven(double x, int decimals);

// Truncation toward zero on the decimal text at 15 significant digits, so 0.29 × 100 (held as
// 28.999999999999996) truncates to 29, not 28.
double Truncate(double x, int decimals);

}  // namespace base
