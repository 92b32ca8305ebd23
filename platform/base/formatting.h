#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/currency.h"

// The class library's number formats, independent of the process locale: '.' is always the
// decimal point and ',' the thousands separator.
//
// Every routine here rounds on decimal digits, never on the binary value. A double is first
// written as its 18 significant digits (the nearest such decimal), and those digits are then
// rounded half away from zero to the precision and decimals asked for. So 2.345
// (2.34500000000000020) gives 2.35 with two decimals and 1.005 (1.00499999999999989) gives
// 1.00; 0.1 + 0.2 (0.300000000000000044) gives 0.3 with 15 significant digits.
namespace base {

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The currency format of the suite's (Chinese) settings; tests and callers may change them.
// CurrencyFormat places the symbol for positive amounts (0 "￥1", 1 "1￥", 2 "￥ 1",
// 3 "1 ￥"); NegCurrFormat for negative ones, with the class library's codes 0 to 15
// (0 "(￥1)", 1 "-￥1", 2 "￥-1", 3 "￥1-", ...).
inline std::string CurrencyString = "￥";
inline int CurrencyFormat = 0;
inline int NegCurrFormat = 1;
inline int CurrencyDecimals = 2;

inline constexpr char DecimalSeparator = '.';
inline constexpr char ThousandSeparator = ',';

// A number as decimal digits: value = 0.Digits * 10^Exponent. Digits has no trailing zeros
// and is empty for zero (then Negative is false). Infinite and NaN values set Special.
struct TFloatRec {
    enum class Kind { Number, Infinite, NaN };
    Kind Special = Kind::Number;
    bool Negative = false;
    int Exponent = 0;
    std::string Digits;
};

// `value` to at most `precision` significant digits (1 to 18) and at most `decimals` digits
// after the point.
TFloatRec FloatToDecimal(double value, int precision, int decimals);
// An amount to at most `decimals` digits after the point, rounded half away from zero.
TFloatRec CurrToDecimal(Currency value, int decimals);

// The general format with 15 significant digits: no trailing zeros; fixed notation from
// 0.00001 up to 15 integer digits, otherwise scientific ("1E15", "1.5E-6"). -0 gives "0".
std::string FloatToStr(double value);
// `digits` is the count of decimals for ffFixed, ffNumber and ffCurrency and the least count
// of exponent digits (0 to 4) for ffGeneral and ffExponent.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// A picture format: up to three sections "positive;negative;zero"; '0' a digit, '#' an
// optional digit, '.' the point, ',' (anywhere) thousands separators, "E+00"/"E-00" scientific,
// texts in '...' or "..." copied. An empty format gives FloatToStr.
std::string FormatFloat(std::string_view format, double value);
std::string FormatCurr(std::string_view format, Currency value);

// The shortest decimal text of an amount ("1234.5"); CurrToStrF as FloatToStrF.
std::string CurrToStr(Currency value);
std::string CurrToStrF(Currency value, TFloatFormat format, int digits);

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal, at least `digits` digits; a negative value as its bit pattern, of 32
// bits for an int and 64 bits for a 64-bit integer.
std::string IntToHex(int value, int digits);
std::string IntToHex(std::int64_t value, int digits);

// One argument of Format. A text argument is held as a view: it lives for the call only.
class FormatArg {
public:
    enum class Kind { Int32, Int64, UInt64, Float, Curr, String };

    FormatArg(int v) : kind_(Kind::Int32), value_(std::int64_t{v}) {}
    FormatArg(unsigned v) : kind_(Kind::Int64), value_(std::int64_t{v}) {}
    FormatArg(long v) : kind_(Kind::Int64), value_(std::int64_t{v}) {}
    FormatArg(long long v) : kind_(Kind::Int64), value_(std::int64_t{v}) {}
    FormatArg(unsigned long v) : kind_(Kind::UInt64), value_(std::int64_t(v)) {}
    FormatArg(unsigned long long v) : kind_(Kind::UInt64), value_(std::int64_t(v)) {}
    FormatArg(double v) : kind_(Kind::Float), value_(v) {}
    FormatArg(Currency v) : kind_(Kind::Curr), value_(v) {}
    FormatArg(const char* v) : kind_(Kind::String), value_(std::string_view(v)) {}
    FormatArg(const std::string& v) : kind_(Kind::String), value_(std::string_view(v)) {}
    FormatArg(std::string_view v) : kind_(Kind::String), value_(v) {}
    FormatArg(bool) = delete;
    FormatArg(char) = delete;

    Kind GetKind() const { return kind_; }
    std::int64_t Int() const { return std::get<std::int64_t>(value_); }
    double Float() const { return std::get<double>(value_); }
    Currency Curr() const { return std::get<Currency>(value_); }
    std::string_view Text() const { return std::get<std::string_view>(value_); }

private:
    Kind kind_;
    std::variant<std::int64_t, double, Currency, std::string_view> value_;
};

// The class library's Format: "%" [index ":"] ["-"] [width] ["." precision] type, where index,
// width and precision may be "*" (taken from the next argument) and type is one of
//   d  decimal integer (precision: least digits)     u  unsigned decimal integer
//   x  upper-case hexadecimal (precision: least digits)
//   s  text (precision: most GBK bytes)
//   e  scientific, precision significant digits (default 15), three exponent digits
//   f  fixed, precision decimals (default 2)         n  as f with thousands separators
//   g  general, precision significant digits (default 15)
//   m  currency, precision decimals (default CurrencyDecimals)
// and "%%" is a '%'. Widths count GBK bytes and pad with blanks, on the right after "-".
// An argument of the wrong kind raises EConvertError "Format '...' invalid or incompatible
// with argument", a missing one "No argument for format '...'".
std::string Format(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return Format(format, std::span<const FormatArg>(list));
}

}  // namespace base
