#include "platform/base/rounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "platform/base/exceptions.h"

namespace base {
namespace {

// A decimal number as a digit string: the value is 0.<digits> × 10^pointPos, negated when
// `negative`. The digits carry no leading zero; an empty digit string is zero.
struct TDecimalDigits {
    bool negative = false;
    std::string digits;
    int pointPos = 0;
};

constexpr int MaxDecimals = 400;
constexpr int MaxSignificantDigits = 800;

void StripTrailingZeros(TDecimalDigits& d) {
    std::size_t end = d.digits.find_last_not_of('0');
    d.digits.erase(end == std::string::npos ? 0 : end + 1);
}

// The digits of x's text in scientific form ("d.ddde+XX", or "de+XX").
TDecimalDigits DigitsOfText(double x, std::string_view text) {
    TDecimalDigits d;
    d.negative = std::signbit(x);
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') d.digits.push_back(c);
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    d.pointPos = exponent + 1;
    return d;
}

// The first `precision` + 1 significant digits of x, correctly rounded; std::to_chars writes
// the exact binary value at any precision, whatever the locale.
TDecimalDigits ScientificDigits(double x, int precision) {
    if (x == 0) {
        TDecimalDigits zero;
        zero.negative = std::signbit(x);
        return zero;
    }
    char buffer[MaxSignificantDigits + 16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                std::chars_format::scientific, precision);
    return DigitsOfText(x, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Every significant digit of x: 800 places cover the longest expansion a double has.
TDecimalDigits ExactDigits(double x) {
    TDecimalDigits d = ScientificDigits(x, MaxSignificantDigits);
    StripTrailingZeros(d);
    return d;
}

// Adds one unit in the last place of the digit string, carrying into a new leading digit
// when every digit was 9.
void Increment(TDecimalDigits& d) {
    std::size_t i = d.digits.size();
    while (i > 0) {
        --i;
        if (d.digits[i] != '9') {
            ++d.digits[i];
            return;
        }
        d.digits[i] = '0';
    }
    d.digits.insert(d.digits.begin(), '1');
    ++d.pointPos;
}

// Keeps the first `keep` digits (keep may be 0 or negative: nothing is kept) and rounds the
// rest away by `mode`.
void RoundDigits(TDecimalDigits& d, int keep, TRoundMode mode) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        // Below a tenth of the last kept place: under half a unit for every mode.
        d.digits.clear();
        return;
    }
    std::size_t k = static_cast<std::size_t>(keep);
    char dropped = d.digits[k];
    bool roundUp = false;
    switch (mode) {
        case TRoundMode::HalfAwayFromZero:
            roundUp = dropped >= '5';
            break;
        case TRoundMode::HalfToEven:
            if (dropped != '5') {
                roundUp = dropped > '5';
            } else if (d.digits.find_first_not_of('0', k + 1) != std::string::npos) {
                roundUp = true;
            } else {
                bool lastOdd = k > 0 && ((d.digits[k - 1] - '0') % 2 == 1);
                roundUp = lastOdd;
            }
            break;
        case TRoundMode::TowardZero:
            break;
    }
    d.digits.erase(k);
    if (roundUp) {
        if (d.digits.empty()) {
            // One unit of the kept place: 0.1 × 10^(pointPos + 1).
            d.digits = "1";
            ++d.pointPos;
        } else {
            Increment(d);
        }
    }
    StripTrailingZeros(d);
}

std::string FixedText(const TDecimalDigits& d, int decimals) {
    std::string text;
    if (d.negative && !d.digits.empty()) text.push_back('-');
    auto digitAt = [&](int position) {  // position 0 is the first digit after 0.
        return position >= 0 && position < static_cast<int>(d.digits.size())
                   ? d.digits[static_cast<std::size_t>(position)]
                   : '0';
    };
    if (d.digits.empty() || d.pointPos <= 0) {
        text.push_back('0');
    } else {
        for (int i = 0; i < d.pointPos; ++i) text.push_back(digitAt(i));
    }
    if (decimals > 0) {
        text.push_back('.');
        for (int i = 0; i < decimals; ++i)
            text.push_back(d.digits.empty() ? '0' : digitAt(d.pointPos + i));
    }
    return text;
}

// x's exact expansion rounded half away from zero to `count` significant digits. The exact
// expansion of a small value runs to hundreds of digits; `count` + 7 digits, correctly rounded,
// decide the rounding just as well unless their last seven read 5000000, where the exact
// tail may lie on either side of the half.
//
// Where x's shortest text that reads back as x has at most `count` <= 15 digits, those digits
// are the answer, found without writing the longer expansion: the shortest text lies within
// half a unit in the last place of x, and fifteen significant digits are spaced more than
// four units apart in any binade, so no other text of `count` digits lies as near to x.
TDecimalDigits SignificantDigits(double x, int count) {
    if (count <= 15 && x != 0) {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                    std::chars_format::scientific);
        TDecimalDigits d = DigitsOfText(
            x, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
        if (d.digits.size() <= static_cast<std::size_t>(count)) return d;
    }
    constexpr int Guard = 7;
    if (count + Guard <= 40) {
        TDecimalDigits d = ScientificDigits(x, count + Guard - 1);
        if (d.digits.empty() ||
            d.digits.compare(static_cast<std::size_t>(count), Guard, "5000000") != 0) {
            StripTrailingZeros(d);
            RoundDigits(d, count, TRoundMode::HalfAwayFromZero);
            return d;
        }
    }
    TDecimalDigits d = ExactDigits(x);
    RoundDigits(d, count, TRoundMode::HalfAwayFromZero);
    return d;
}

void CheckRounding(double x, int decimals, int significantDigits) {
    if (decimals < 0 || decimals > MaxDecimals)
        throw EInvalidOperation("Decimals out of range: " + std::to_string(decimals));
    if (significantDigits < 1 || significantDigits > MaxSignificantDigits)
        throw EInvalidOperation("Significant digits out of range: " +
                                std::to_string(significantDigits));
    if (std::isnan(x)) throw EInvalidOp("Invalid floating point operation");
    if (std::isinf(x)) throw EOverflow("Floating point overflow");
}

// The digits as the nearest double where they read exactly: at most 15 digits make a whole
// number below 2^53 and a power of ten up to 10^22 is exact, so one multiplication or
// division rounds as reading the text would. False where the digits are more or further out.
bool ExactValue(const TDecimalDigits& d, double& value) {
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (d.digits.size() > 15) return false;
    const int exponent = d.pointPos - static_cast<int>(d.digits.size());
    if (exponent < -22 || exponent > 22) return false;
    std::int64_t whole = 0;
    for (char c : d.digits) whole = whole * 10 + (c - '0');
    const double w = static_cast<double>(whole);
    value = exponent < 0 ? w / Powers[-exponent] : w * Powers[exponent];
    if (d.negative) value = -value;
    return true;
}

}  // namespace

std::string RoundDecimalText(double x, int decimals, int significantDigits, TRoundMode mode) {
    CheckRounding(x, decimals, significantDigits);
    TDecimalDigits d = SignificantDigits(x, significantDigits);
    RoundDigits(d, d.pointPos + decimals, mode);
    return FixedText(d, decimals);
}

double RoundDecimal(double x, int decimals, int significantDigits, TRoundMode mode) {
    CheckRounding(x, decimals, significantDigits);
    TDecimalDigits d = SignificantDigits(x, significantDigits);
    RoundDigits(d, d.pointPos + decimals, mode);
    if (double exact = 0; ExactValue(d, exact)) return exact == 0 ? 0.0 : exact;
    std::string text = FixedText(d, decimals);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) throw EOverflow("Floating point overflow");
    return value == 0 ? 0.0 : value;
}

double RoundHalfAway18(double x, int decimals) {
    return RoundDecimal(x, decimals, 18, TRoundMode::HalfAwayFromZero);
}

double RoundHalfAway15(double x, int decimals) {
    return RoundDecimal(x, decimals, 15, TRoundMode::HalfAwayFromZero);
}

double RoundHalfEven(double x, int decimals) {
    return RoundDecimal(x, decimals, 15, TRoundMode::HalfToEven);
}

double Truncate(double x, int decimals) {
    return RoundDecimal(x, decimals, 15, TRoundMode::TowardZero);
}

}  // namespace base
