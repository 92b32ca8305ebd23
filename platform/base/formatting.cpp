/*
 * Turns floating-point and Currency values into text by way of one decimal form, and integers
 * directly. FloatToDecimal and CurrToDecimal round a value into a TFloatRec, whose digits carry no
 * trailing zeros and are empty for zero; the layout helpers then place those digits without
 * rounding again. Named formats go through FloatText or CurrText, picture strings through
 * FormatPicture, and Format parses percent specifiers and hands each one to FormatOne.
 * DecimalSeparator, ThousandSeparator and the currency settings are read during the call, not
 * passed in, so changing them changes later results.
 */
#include "platform/base/formatting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"

namespace base {

namespace {

// Upper limit of significant digits for a double. FloatToDecimal first prints this many and only
// then rounds to fewer, and FloatText clamps the caller's precision to it.
constexpr int MaxPrecision = 18;
// The digits of a positive finite `value` to `count` significant digits, correctly rounded
// by the C library: value ~ 0.digits * 10^exponent.
void PrintDigits(double value, int count, std::string& digits, int& exponent) {
    // Room for one digit, the point, 17 more digits and an exponent such as e+308; a larger count
    // needs this size checked again.
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", count - 1, value);
    digits.clear();
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    // The C form has one digit before the point, the record has none, hence the extra 1: 1234.5
    // prints as 1.2345...e+03 and becomes digits 12345... with exponent 4.
    exponent = std::atoi(p + 1) + 1;
}

void TrimTrailingZeros(std::string& digits) {
    // A string of zeros only becomes empty, which is how the rest of the code recognises zero.
    std::size_t last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 0 : last + 1);
}

// Keeps the first `keep` digits, rounding half away from zero on `roundUp`.
void KeepDigits(TFloatRec& rec, long keep, bool roundUp) {
    rec.Digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        // The carry runs left through the nines. With keep 0 the loop is skipped and the insert
        // below makes the single digit 1, so 0.6 to no decimals becomes 1.
        long i = keep - 1;
        while (i >= 0 && rec.Digits[i] == '9') rec.Digits[i--] = '0';
        if (i >= 0) {
            ++rec.Digits[i];
        } else {
            // Every kept digit was a nine, or none was kept. 9.99 to one decimal keeps 99, turns
            // it into 00, then 100 with the exponent raised from 1 to 2, which is 10.
            rec.Digits.insert(rec.Digits.begin(), '1');
            ++rec.Exponent;
        }
    }
    TrimTrailingZeros(rec.Digits);
    // A value rounded away to nothing loses its sign and exponent, so -0.001 to two decimals reads
    // 0.00 and not -0.00.
    if (rec.Digits.empty()) {
        rec.Negative = false;
        rec.Exponent = 0;
    }
}

TFloatRec Zero() {
    return TFloatRec{};
}

std::string SpecialText(const TFloatRec& rec) {
    if (rec.Special == TFloatRec::Kind::NaN) return "NAN";
    return rec.Negative ? "-INF" : "INF";
}

// The digits before the point ("" below 1), and `count` digits after it.
std::string IntegerDigits(const TFloatRec& rec) {
    if (rec.Exponent <= 0) return "";
    std::string digits = rec.Digits.substr(0, rec.Exponent);
    // Restores zeros that trimming removed: digits 12 with exponent 4 stand for 1200.
    digits.resize(rec.Exponent, '0');
    return digits;
}

std::string FractionDigits(const TFloatRec& rec, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) {
        // Places outside the stored digits read as zero on both sides. 0.05 is digit 5 with
        // exponent -1, so two decimals look at index -1 and 0 and give 05.
        long index = static_cast<long>(rec.Exponent) + i;
        digits +=
            index >= 0 && index < static_cast<long>(rec.Digits.size()) ? rec.Digits[index] : '0';
    }
    return digits;
}

std::string GroupThousands(const std::string& digits) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        grouped += digits[i];
        // Counted from the right, so the first group may be short: in 1234567 a separator follows
        // the 1 (six digits left) and the 4 (three left).
        std::size_t remaining = digits.size() - 1 - i;
        if (remaining > 0 && remaining % 3 == 0) grouped += ThousandSeparator;
    }
    return grouped;
}

std::string ExponentText(int exponent, int minDigits, bool alwaysSign) {
    std::string text = std::to_string(std::abs(exponent));
    if (static_cast<int>(text.size()) < minDigits) text.insert(0, minDigits - text.size(), '0');
    if (exponent < 0) return "-" + text;
    return alwaysSign ? "+" + text : text;
}

// The unsigned fixed-point text of a rounded number.
std::string FixedText(const TFloatRec& rec, int decimals, bool thousands) {
    std::string integer = IntegerDigits(rec);
    // IntegerDigits gives nothing below 1. The zero is added here and not there because a picture
    // section such as "#.##" must be able to leave it out.
    if (integer.empty()) integer = "0";
    if (thousands) integer = GroupThousands(integer);
    if (decimals <= 0) return integer;
    return integer + DecimalSeparator + FractionDigits(rec, decimals);
}

std::string GeneralText(const TFloatRec& rec, int precision, int exponentDigits) {
    if (rec.Special != TFloatRec::Kind::Number) return SpecialText(rec);
    if (rec.Digits.empty()) return "0";
    std::string text = rec.Negative ? "-" : "";
    // The exponent is one higher than in scientific notation, so plain notation reaches down to
    // 0.00001 (exponent -4), while 0.000001 (exponent -5) becomes 1E-6.
    if (rec.Exponent > precision || rec.Exponent < -4) {
        text += rec.Digits[0];
        if (rec.Digits.size() > 1) text += DecimalSeparator + rec.Digits.substr(1);
        return text + "E" + ExponentText(rec.Exponent - 1, exponentDigits, false);
    }
    // Just enough decimals to show every stored digit: 1234 with exponent 2 needs two and gives
    // 12.34, while 12 with exponent 4 needs none and gives 1200.
    int decimals = std::max(0, static_cast<int>(rec.Digits.size()) - rec.Exponent);
    return text + FixedText(rec, decimals, false);
}

std::string ExponentFormText(const TFloatRec& rec, int precision, int exponentDigits) {
    if (rec.Special != TFloatRec::Kind::Number) return SpecialText(rec);
    std::string digits = rec.Digits;
    // Puts back trimmed zeros up to the full precision. It also gives zero its digits, so
    // digits[0] below is valid for an empty record as long as precision is at least 1.
    digits.resize(precision, '0');
    std::string text = rec.Negative ? "-" : "";
    text += digits[0];
    if (precision > 1) text += DecimalSeparator + digits.substr(1);
    int exponent = rec.Digits.empty() ? 0 : rec.Exponent - 1;
    return text + "E" + ExponentText(exponent, exponentDigits, true);
}

std::string CurrencyText(const std::string& amount, bool negative) {
    static const char* const positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const negativeForms[] = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                "$ -1", "1- $", "($ 1)", "(1 $)"};
    // Out-of-range settings are clamped to the nearest table entry. In a pattern '$' stands for
    // CurrencyString and '1' for the amount; the inserted texts are not scanned again, so a '$'
    // inside CurrencyString is harmless to the loop.
    const char* pattern = negative ? negativeForms[std::clamp(NegCurrFormat, 0, 15)]
                                   : positive[std::clamp(CurrencyFormat, 0, 3)];
    std::string text;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$') {
            text += CurrencyString;
        } else if (*p == '1') {
            text += amount;
        } else {
            text += *p;
        }
    }
    return text;
}

// ffFixed, ffNumber and ffCurrency of a number already rounded to `digits` decimals.
std::string FixedFormText(const TFloatRec& rec, TFloatFormat format, int digits) {
    if (rec.Special != TFloatRec::Kind::Number) return SpecialText(rec);
    std::string amount = FixedText(rec, digits, format != ffFixed);
    if (format == ffCurrency) return CurrencyText(amount, rec.Negative);
    return rec.Negative ? "-" + amount : amount;
}

std::string FloatText(double value, TFloatFormat format, int precision, int digits) {
    precision = std::clamp(precision, 1, MaxPrecision);
    switch (format) {
        case ffGeneral:
            // 9999 decimals lie beyond the smallest double, so only the precision limits the
            // digits here.
            return GeneralText(FloatToDecimal(value, precision, 9999), precision,
                               std::clamp(digits, 0, 4));
        case ffExponent:
            return ExponentFormText(FloatToDecimal(value, precision, 9999), precision,
                                    std::clamp(digits, 0, 4));
        case ffFixed:
        case ffNumber:
        case ffCurrency: {
            digits = std::clamp(digits, 0, MaxPrecision);
            // Rounds by both limits at once, whichever cuts earlier. With a low precision the
            // later decimals are therefore shown as zeros.
            TFloatRec rec = FloatToDecimal(value, precision, digits);
            // More integer digits than the precision holds: scientific, as the general format.
            if (rec.Exponent > precision) {
                // 1E20 has exponent 21, above the limit of 18, and comes out as 1E20 even for the
                // fixed, number and currency formats.
                return GeneralText(FloatToDecimal(value, precision, 9999), precision, 0);
            }
            return FixedFormText(rec, format, digits);
        }
    }
    return {};
}

std::string CurrText(Currency value, TFloatFormat format, int digits) {
    switch (format) {
        case ffGeneral:
            // A 64-bit raw value has at most 19 digits, so nothing is lost. The exponent lies
            // between -3 and 15 here, so GeneralText does not switch to scientific notation for a
            // Currency.
            return GeneralText(CurrToDecimal(value, 4), 19, std::clamp(digits, 0, 4));
        case ffExponent:
            return ExponentFormText(CurrToDecimal(value, 4), 19, std::clamp(digits, 0, 4));
        case ffFixed:
        case ffNumber:
        case ffCurrency:
            // Currency holds four decimals, so a request for more still shows four.
            digits = std::clamp(digits, 0, 4);
            return FixedFormText(CurrToDecimal(value, digits), format, digits);
    }
    return {};
}

// ---- Picture formats ----------------------------------------------------------------------

// The number a picture format shows: its sign, whether it is zero, and its decimal digits to a
// precision and a count of decimals.
struct PictureValue {
    // The sign and the zero flag describe the value before rounding; FormatPicture looks at the
    // rounded record again afterwards.
    bool negative;
    bool zero;
    int maxPrecision;
    // The two callbacks hide whether the source is a double or a Currency: this one gives rounded
    // digits, the other the plain text used when no picture applies or the number is too large for
    // it.
    std::function<TFloatRec(int precision, int decimals)> digits;
    std::function<std::string()> general;
};

// Cuts a picture at its first two semicolons outside quotes, giving one to three views into the
// format: positive, negative, zero. Further semicolons stay in the third section as ordinary text,
// and the views are valid only as long as the format's characters are.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// What a section asks for: its digit placeholders and markers outside quoted texts.
struct SectionLayout {
    int integerPlaces = 0;   // '0' and '#' before the point
    int integerZeros = 0;    // places from the first '0' before the point to the point
    int fractionPlaces = 0;  // '0' and '#' after the point
    int fractionZeros = 0;   // places up to the last '0' after the point
    bool thousands = false;
    bool scientific = false;
    int exponentDigits = 0;
};

// An E counts as a marker only with a sign right behind it; any other E in a section is plain
// text.
bool IsExponentMarker(std::string_view section, std::size_t i) {
    return (section[i] == 'E' || section[i] == 'e') && i + 1 < section.size() &&
           (section[i + 1] == '+' || section[i + 1] == '-');
}

// First pass over a section. RenderSection needs the totals before it writes anything, since the
// first integer place depends on how many follow. "#,##0.0#" gives four integer places, one
// integer zero, two fraction places, one fraction zero and thousands.
SectionLayout Analyze(std::string_view section) {
    SectionLayout layout;
    bool point = false;
    bool zeroSeen = false;
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (layout.scientific) {
            // Behind the marker, places set the least number of exponent digits and no longer
            // count as fraction places.
            if (c == '0' || c == '#') ++layout.exponentDigits;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '0' || c == '#') {
            if (point) {
                ++layout.fractionPlaces;
                // The last '0' decides, so "0.0#0" requires three decimals although a '#' stands
                // between.
                if (c == '0') layout.fractionZeros = layout.fractionPlaces;
            } else {
                ++layout.integerPlaces;
                if (c == '0') zeroSeen = true;
                // Every place from the first '0' onward is compulsory, a later '#' included: "#0#"
                // requires two integer digits.
                if (zeroSeen) ++layout.integerZeros;
            }
        } else if (c == '.') {
            point = true;
        } else if (c == ',') {
            layout.thousands = true;
        } else if (IsExponentMarker(section, i)) {
            layout.scientific = true;
            ++i;
        }
    }
    return layout;
}

// Second pass: walks the section again and puts digits in place of the placeholders, copying other
// text. The record must already be rounded to the section's fraction places, because surplus
// digits are simply not shown.
std::string RenderSection(std::string_view section, const SectionLayout& layout,
                          const TFloatRec& rec, int shownExponent, bool minus) {
    std::string integer = IntegerDigits(rec);
    if (static_cast<int>(integer.size()) < layout.integerZeros) {
        integer.insert(0, layout.integerZeros - integer.size(), '0');
    }
    std::string fraction = FractionDigits(rec, layout.fractionPlaces);
    std::size_t last = fraction.find_last_not_of('0');
    std::size_t shown = last == std::string::npos ? 0 : last + 1;
    // Drops optional trailing zeros but keeps those a '0' demands: for "0.0##" the value 1.5 keeps
    // 5, and the value 1 keeps a single 0.
    fraction.resize(std::max<std::size_t>(shown, layout.fractionZeros));

    std::string out = minus ? "-" : "";
    const int integerCount = static_cast<int>(integer.size());
    // The integer digit the next integer place shows; the first place shows every digit that
    // has no place of its own.
    int nextDigit = integerCount - layout.integerPlaces;
    int fractionIndex = 0;
    bool point = false;
    bool exponentDone = false;
    char quote = 0;
    auto putIntegerDigit = [&](int index) {
        out += integer[index];
        // Grouping follows the number's own digits, not the commas' positions in the picture, so
        // one comma anywhere outside quotes is enough.
        int remaining = integerCount - 1 - index;
        if (layout.thousands && remaining > 0 && remaining % 3 == 0) out += ThousandSeparator;
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (exponentDone && (c == '0' || c == '#')) {
            // Exponent places were written with the marker.
        } else if (c == '0' || c == '#') {
            if (point) {
                if (fractionIndex < static_cast<int>(fraction.size()))
                    out += fraction[fractionIndex];
                ++fractionIndex;
            } else {
                // True only at the first integer place, as the index grows with each one. For
                // "#,##0" and 1234567 it starts at 3, so the first place writes 1,234 and its
                // separator along with the leading digits; for 12 it starts at -2 and the first
                // two places write nothing.
                if (nextDigit == integerCount - layout.integerPlaces) {
                    for (int d = 0; d < nextDigit; ++d) putIntegerDigit(d);
                }
                if (nextDigit >= 0) putIntegerDigit(nextDigit);
                ++nextDigit;
            }
        } else if (c == '.') {
            if (!point) {
                // Without integer places the integer digits stand before the point.
                if (layout.integerPlaces == 0) out += integer;
                // With no decimals left the separator goes too: "0.##" shows 3 as 3.
                if (!fraction.empty()) out += DecimalSeparator;
            }
            point = true;
        } else if (c == ',') {
            // Thousands separators go where the digits call for them.
        } else if (!exponentDone && layout.scientific && IsExponentMarker(section, i)) {
            bool alwaysSign = section[i + 1] == '+';
            out += c;
            // The marker's own letter is kept. With '+' the sign is written for either direction,
            // with '-' only for a negative exponent.
            out += ExponentText(shownExponent, layout.exponentDigits, alwaysSign);
            exponentDone = true;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Chooses the section from the sign, rounds the value to what that section can show, and may then
// change the choice. The loop runs at most twice, since the zero section does not lead to another.
std::string FormatPicture(std::string_view format, const PictureValue& value) {
    if (format.empty()) return value.general();
    std::vector<std::string_view> sections = SplitSections(format);
    const bool hasZeroSection = sections.size() >= 3 && !sections[2].empty();
    std::size_t index = 0;
    // A missing or empty negative section falls back to the first one, which then gets a minus
    // sign.
    if (value.negative && sections.size() >= 2 && !sections[1].empty()) index = 1;
    if (value.zero && hasZeroSection) index = 2;

    for (;;) {
        std::string_view section = sections[index];
        SectionLayout layout = Analyze(section);
        TFloatRec rec;
        int shownExponent = 0;
        if (layout.scientific) {
            int precision =
                std::clamp(layout.integerPlaces + layout.fractionPlaces, 1, value.maxPrecision);
            rec = value.digits(precision, 9999);
            if (!rec.Digits.empty()) {
                // Moves the point so that the integer places are filled. For "0.00E+00", 1234.5 is
                // rounded to 123 with exponent 4; it shows exponent 3 and the record's exponent
                // becomes 1, giving 1.23E+03. With "00.0E+0" the same digits give 12.3E+2.
                shownExponent = rec.Exponent - layout.integerPlaces;
                rec.Exponent = layout.integerPlaces;
            }
        } else {
            rec = value.digits(value.maxPrecision, layout.fractionPlaces);
            // More integer digits than can be held exactly: the picture is abandoned for the
            // general text, so 1E20 under "0.00" reads 1E20.
            if (rec.Exponent > value.maxPrecision) return value.general();
        }
        // A value that the section rounds to nothing is shown by the zero section.
        if (rec.Digits.empty() && hasZeroSection && index != 2) {
            index = 2;
            continue;
        }
        // The negative section carries its own marking, such as parentheses, and gets no automatic
        // minus. The sign comes from the rounded record, so -0.001 under "0.00" shows 0.00.
        bool minus = index == 0 && rec.Negative;
        return RenderSection(section, layout, rec, shownExponent, minus);
    }
}

// ---- Format ---------------------------------------------------------------------------------

[[noreturn]] void ThrowInvalid(std::string_view format) {
    throw EConvertError("Format '" + std::string(format) +
                        "' invalid or incompatible with argument");
}

std::string UnsignedText(std::uint64_t value, bool hex) {
    if (!hex) return std::to_string(value);
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    // The body runs at least once so that zero gives "0" and not an empty text.
    do {
        text.insert(text.begin(), hexDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    return text;
}

// Gives the two's complement bits at the argument's own width: a 32-bit -1 becomes FFFFFFFF in
// hex, a 64-bit -1 sixteen F's. Without the narrowing, sign extension would widen the first to the
// second.
std::uint64_t UnsignedPattern(const FormatArg& arg) {
    std::int64_t value = arg.Int();
    if (arg.GetKind() == FormatArg::Kind::Int32) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    }
    return static_cast<std::uint64_t>(value);
}

bool IsInteger(const FormatArg& arg) {
    auto kind = arg.GetKind();
    return kind == FormatArg::Kind::Int32 || kind == FormatArg::Kind::Int64 ||
           kind == FormatArg::Kind::UInt64;
}

std::string ZeroPad(std::string digits, int least) {
    if (static_cast<int>(digits.size()) < least) digits.insert(0, least - digits.size(), '0');
    return digits;
}

// Converts one argument for one specifier, without the width, which Format applies. A precision of
// -1 means none was written; each type has its own default. An argument kind that does not suit
// the type throws EConvertError.
std::string FormatOne(std::string_view format, char type, int precision, const FormatArg& arg) {
    const auto kind = arg.GetKind();
    switch (type) {
        case 'd': {
            if (!IsInteger(arg)) ThrowInvalid(format);
            if (kind == FormatArg::Kind::UInt64) {
                return ZeroPad(UnsignedText(static_cast<std::uint64_t>(arg.Int()), false),
                               precision);
            }
            std::int64_t value = arg.Int();
            // Negating in unsigned arithmetic keeps the lowest 64-bit value valid, whose magnitude
            // does not fit the signed type.
            std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                : static_cast<std::uint64_t>(value);
            // Padding comes before the sign, so the precision counts digits only: "%.5d" of -42
            // gives -00042. A precision of -1 pads nothing.
            std::string digits = ZeroPad(UnsignedText(magnitude, false), precision);
            return value < 0 ? "-" + digits : digits;
        }
        case 'u':
        case 'x':
            if (!IsInteger(arg)) ThrowInvalid(format);
            return ZeroPad(UnsignedText(UnsignedPattern(arg), type == 'x'), precision);
        case 's': {
            if (kind != FormatArg::Kind::String) ThrowInvalid(format);
            if (precision < 0) return std::string(arg.Text());
            return GbkCut(arg.Text(), static_cast<std::size_t>(precision));
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm':
            break;
        default:
            ThrowInvalid(format);
    }
    if (kind != FormatArg::Kind::Float && kind != FormatArg::Kind::Curr) ThrowInvalid(format);
    const bool curr = kind == FormatArg::Kind::Curr;
    switch (type) {
        case 'e': {
            double value = curr ? arg.Curr().ToDouble() : arg.Float();
            return FloatText(value, ffExponent, precision < 0 ? 15 : precision, 3);
        }
        case 'g': {
            double value = curr ? arg.Curr().ToDouble() : arg.Float();
            return FloatText(value, ffGeneral, precision < 0 ? 15 : precision, 0);
        }
        default: {
            TFloatFormat fmt = type == 'f' ? ffFixed : type == 'n' ? ffNumber : ffCurrency;
            // A written precision wins, 0 included; otherwise 'm' follows CurrencyDecimals and the
            // other two use 2.
            int decimals = precision >= 0 ? precision : type == 'm' ? CurrencyDecimals : 2;
            // Stays in integer digits and avoids a detour through double, unlike 'e' and 'g'
            // above. CurrText limits the decimals to four, so "%.6f" of a Currency shows four.
            if (curr) return CurrText(arg.Curr(), fmt, decimals);
            return FloatText(arg.Float(), fmt, MaxPrecision, decimals);
        }
    }
}

}  // namespace

TFloatRec FloatToDecimal(double value, int precision, int decimals) {
    TFloatRec rec;
    if (std::isnan(value)) {
        rec.Special = TFloatRec::Kind::NaN;
        return rec;
    }
    if (std::isinf(value)) {
        rec.Special = TFloatRec::Kind::Infinite;
        rec.Negative = value < 0;
        return rec;
    }
    // Negative zero compares equal too and so leaves without a sign.
    if (value == 0) return rec;
    precision = std::clamp(precision, 1, MaxPrecision);
    const double magnitude = std::fabs(value);
    rec.Negative = value < 0;

    // First the 18 significant digits of the value (the nearest, ties to even), then those
    // digits rounded half away from zero to the precision and the decimals asked for.
    PrintDigits(magnitude, MaxPrecision, rec.Digits, rec.Exponent);
    // The number of leading digits to keep. 0.125 has exponent 0, so two decimals keep 2 digits;
    // the next one is 5 and rounds up to 0.13.
    long keep = std::min<long>(precision, static_cast<long>(rec.Exponent) + decimals);
    // The first digit lies at least one place beyond the rounding digit, so the value is below
    // half a unit. A keep of exactly 0 must go on, as 0.6 may still round up to 1.
    if (keep < 0) return Zero();
    bool roundUp = keep < static_cast<long>(rec.Digits.size()) && rec.Digits[keep] >= '5';
    KeepDigits(rec, std::min<long>(keep, static_cast<long>(rec.Digits.size())), roundUp);
    return rec;
}

TFloatRec CurrToDecimal(Currency value, int decimals) {
    TFloatRec rec;
    std::int64_t raw = value.Raw();
    if (raw == 0) return rec;
    rec.Negative = raw < 0;
    std::uint64_t magnitude =
        raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    rec.Digits = std::to_string(magnitude);
    // The raw integer counts ten-thousandths, so the point stands four digits from its end: raw
    // 12345 has exponent 1 and means 1.2345, raw 5 has exponent -3 and means 0.0005.
    rec.Exponent = static_cast<int>(rec.Digits.size()) - 4;
    long keep = static_cast<long>(rec.Exponent) + std::clamp(decimals, 0, 4);
    if (keep < 0) return Zero();
    // Raw 5 to three decimals keeps 0 digits and the 5 rounds up, giving 0.001. With four decimals
    // all digits are kept and there is nothing to round.
    bool roundUp = keep < static_cast<long>(rec.Digits.size()) && rec.Digits[keep] >= '5';
    KeepDigits(rec, std::min<long>(keep, static_cast<long>(rec.Digits.size())), roundUp);
    return rec;
}

std::string FloatToStr(double value) {
    return FloatText(value, ffGeneral, 15, 0);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    return FloatText(value, format, precision, digits);
}

std::string FormatFloat(std::string_view format, double value) {
    // Infinities and NaN have no digits to place, so the picture is ignored for them.
    if (!std::isfinite(value)) return FloatToStr(value);
    PictureValue picture{
        value < 0, value == 0, MaxPrecision,
        [value](int precision, int decimals) { return FloatToDecimal(value, precision, decimals); },
        [value] { return FloatToStr(value); }};
    return FormatPicture(format, picture);
}

std::string FormatCurr(std::string_view format, Currency value) {
    PictureValue picture{value.Raw() < 0, value.Raw() == 0, 19,
                         [value](int precision, int decimals) {
                             TFloatRec rec = CurrToDecimal(value, decimals);
                             // CurrToDecimal knows no precision, so the cut is made here. It
                             // matters for scientific sections, which ask for few digits but
                             // unlimited decimals; the first rounding then drops nothing, and the
                             // value is rounded only once.
                             if (static_cast<int>(rec.Digits.size()) > precision) {
                                 bool up = rec.Digits[precision] >= '5';
                                 KeepDigits(rec, precision, up);
                             }
                             return rec;
                         },
                         [value] { return CurrToStr(value); }};
    return FormatPicture(format, picture);
}

std::string CurrToStr(Currency value) {
    return CurrText(value, ffGeneral, 0);
}

std::string CurrToStrF(Currency value, TFloatFormat format, int digits) {
    return CurrText(value, format, digits);
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

std::string IntToHex(int value, int digits) {
    // Passing through 32 bits keeps a negative int at eight digits: -1 gives FFFFFFFF. The digits
    // argument is a minimum and does not shorten longer text.
    return ZeroPad(UnsignedText(static_cast<std::uint32_t>(value), true), digits);
}

std::string IntToHex(std::int64_t value, int digits) {
    return ZeroPad(UnsignedText(static_cast<std::uint64_t>(value), true), digits);
}

// Copies the format and replaces each percent specifier, read in the order index, minus, width,
// precision, type. Arguments are taken from a running position shared by all specifiers; surplus
// arguments are ignored, while a missing one throws.
std::string Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    std::size_t next = 0;
    auto takeArg = [&]() -> const FormatArg& {
        if (next >= args.size()) {
            throw EConvertError("No argument for format '" + std::string(format) + "'");
        }
        return args[next++];
    };
    auto readNumber = [&](std::size_t& i) -> int {
        if (i < format.size() && format[i] == '*') {
            ++i;
            const FormatArg& arg = takeArg();
            if (!IsInteger(arg)) ThrowInvalid(format);
            // A star uses up an argument of its own, ahead of the value it applies to: "%*.*f"
            // with 8, 2 and 3.14159 takes all three and gives 3.14 with four blanks before it.
            return static_cast<int>(arg.Int());
        }
        if (i >= format.size() || format[i] < '0' || format[i] > '9') return -1;
        int number = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            // The cap at each step keeps a long run of digits from overflowing int.
            number = std::min(number * 10 + (format[i] - '0'), 1 << 20);
            ++i;
        }
        return number;
    };

    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            continue;
        }
        // An index ("%1:s", "%*:s") sets the argument this and the following specifiers take.
        std::size_t colon = format.find_first_not_of("0123456789*", i);
        // Looks ahead past digits and stars, because the same characters are an index before a
        // colon and a width otherwise.
        if (colon != std::string_view::npos && colon > i && format[colon] == ':') {
            int index = readNumber(i);
            // The number must reach right up to the colon; a mixture such as "%1*:d" stops at the
            // star and is refused, as is a negative index from a star argument.
            if (i != colon || index < 0) ThrowInvalid(format);
            // Later specifiers go on from here: after "%1:s" the next one takes argument 2,
            // counting from 0. The range is checked when the argument is taken.
            next = static_cast<std::size_t>(index);
            ++i;
        }
        bool left = false;
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        int width = readNumber(i);
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = readNumber(i);
            // A point without a number means precision 0, so "%.f" shows no decimals. A negative
            // star argument ends up here as well.
            if (precision < 0) precision = 0;
        }
        if (i >= format.size()) ThrowInvalid(format);
        char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        std::string text = FormatOne(format, type, precision, takeArg());
        // The width is compared with GbkLength's count and not with the string's size. It is a
        // minimum: longer text is left whole, and a negative width from a star pads nothing.
        std::size_t length = GbkLength(text);
        if (width > 0 && length < static_cast<std::size_t>(width)) {
            std::string blanks(width - length, ' ');
            text = left ? text + blanks : blanks + text;
        }
        out += text;
    }
    return out;
}

}  // namespace base
