/*
 * Turns text into integers, doubles and Currency amounts without the process locale. The Try
 * functions do the parsing and return false on failure, leaving the caller's value as it was; the
 * others wrap them, the plain ones raising EConvertError and the Def ones returning the fallback.
 * Integers go through ParseInteger. Doubles and amounts share ParseDecimal, which splits the text
 * into digits and a power of ten before each rounds the number in its own way.
 */
#include "platform/base/conversions.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/base/exceptions.h"

namespace base {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The integer of `text` when it fits in `bits` bits (32 or 64).
bool ParseInteger(std::string_view text, int bits, std::int64_t& result) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // An empty text, a lone sign and a bare "$" or "0x" all end here with no digits.
    if (i == text.size()) return false;
    // Decimal texts run to the type's signed limit; hexadecimal ones to its unsigned limit.
    const unsigned __int128 limit =
        base == 16 ? (static_cast<unsigned __int128>(1) << bits) - 1
                   : (static_cast<unsigned __int128>(1) << (bits - 1)) - (negative ? 0 : 1);
    // Before each step the magnitude is at most the limit, which is below 2^64, so multiplying by
    // 16 cannot overflow 128 bits.
    unsigned __int128 magnitude = 0;
    for (; i < text.size(); ++i) {
        int digit = DigitValue(text[i]);
        // Refuses letters in a decimal text, and trailing blanks too, for which DigitValue gives
        // -1.
        if (digit < 0 || digit >= base) return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return false;
    }
    std::uint64_t pattern = static_cast<std::uint64_t>(magnitude);
    // Negating the unsigned pattern also works for the smallest value, whose magnitude no signed
    // type of that width holds. With 32 bits the low half is then sign-extended: "$80000000" gives
    // -2147483648.
    if (negative) pattern = 0 - pattern;
    result = bits == 32
                 ? std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern))}
                 : static_cast<std::int64_t>(pattern);
    return true;
}

[[noreturn]] void ThrowInteger(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

[[noreturn]] void ThrowFloat(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// A decimal number split into its parts: sign, the digits without the point, and the power of
// ten of the last digit. The text must be a whole number text with blanks around it.
struct DecimalText {
    bool negative = false;
    std::string digits;
    // "12.50" gives digits "1250" and exponent -2; "1.5E-3" gives "15" and -4.
    long exponent = 0;
};

bool ParseDecimal(std::string_view text, DecimalText& number) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    std::size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
    bool point = false;
    bool anyDigit = false;
    for (; i < end; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            number.digits += c;
            anyDigit = true;
            if (point) --number.exponent;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == end) return false;
        long exponent = 0;
        for (; i < end; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            // The cap keeps a long exponent from overflowing, while the loop runs on so that a bad
            // character after it is still refused.
            exponent = std::min(exponent * 10 + (text[i] - '0'), 100000L);
        }
        number.exponent += negativeExponent ? -exponent : exponent;
    }
    // A second point or any other stray character stopped a loop early and fails here.
    return i == end;
}

// Created on first use and kept for the life of the process.
locale_t CLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}  // namespace

bool TryStrToInt(std::string_view text, int& value) {
    std::int64_t result;
    if (!ParseInteger(text, 32, result)) return false;
    value = static_cast<int>(result);
    return true;
}

bool TryStrToInt64(std::string_view text, std::int64_t& value) {
    return ParseInteger(text, 64, value);
}

int StrToInt(std::string_view text) {
    int value;
    if (!TryStrToInt(text, value)) ThrowInteger(text);
    return value;
}

std::int64_t StrToInt64(std::string_view text) {
    std::int64_t value;
    if (!TryStrToInt64(text, value)) ThrowInteger(text);
    return value;
}

int StrToIntDef(std::string_view text, int fallback) {
    int value;
    return TryStrToInt(text, value) ? value : fallback;
}

std::int64_t StrToInt64Def(std::string_view text, std::int64_t fallback) {
    std::int64_t value;
    return TryStrToInt64(text, value) ? value : fallback;
}

bool TryStrToFloat(std::string_view text, double& value) {
    DecimalText number;
    if (!ParseDecimal(text, number)) return false;
    // The rebuilt text has no point or blanks, so strtod_l sees only a plain form: "1.5E-3"
    // becomes "15e-4".
    std::string plain =
        (number.negative ? "-" : "") + number.digits + "e" + std::to_string(number.exponent);
    double result = strtod_l(plain.c_str(), nullptr, CLocale());
    // "1e999" overflows to infinity and is refused.
    if (!std::isfinite(result)) return false;
    value = result;
    return true;
}

double StrToFloat(std::string_view text) {
    double value;
    if (!TryStrToFloat(text, value)) ThrowFloat(text);
    return value;
}

double StrToFloatDef(std::string_view text, double fallback) {
    double value;
    return TryStrToFloat(text, value) ? value : fallback;
}

bool TryStrToCurr(std::string_view text, Currency& value) {
    DecimalText number;
    if (!ParseDecimal(text, number)) return false;
    // Scale to ten-thousandths: the digits up to the fourth decimal make the count, the next
    // digit and those after it decide the rounding.
    std::string& digits = number.digits;
    // With only zeros the exponent does not matter, and "-0" becomes plain zero as well.
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        value = Currency();
        return true;
    }
    digits.erase(0, first);
    // The number of leading digits that make up the count. For "1.00015" there are 6 digits with
    // exponent -5, so 6 - 5 + 4 = 5: raw becomes 10001, and the last 5, a half on an odd count,
    // rounds it up to 10002.
    long wholeDigits = static_cast<long>(digits.size()) + number.exponent + 4;
    // The first digit is not zero, so 20 digits or more are beyond 64 bits, and 19 fit easily in
    // raw.
    if (wholeDigits > 19) return false;
    unsigned __int128 raw = 0;
    for (long k = 0; k < wholeDigits; ++k) {
        // Places past the written digits count as zeros: "12" gives 120000.
        raw = raw * 10 + (k < static_cast<long>(digits.size()) ? digits[k] - '0' : 0);
    }
    // A negative wholeDigits means less than a tenth of a ten-thousandth, and raw stays zero.
    if (wholeDigits >= 0 && wholeDigits < static_cast<long>(digits.size())) {
        char next = digits[wholeDigits];
        bool moreAfter = digits.find_first_not_of('0', wholeDigits + 1) != std::string::npos;
        if (next > '5' || (next == '5' && (moreAfter || raw % 2 != 0))) ++raw;
    }
    // The negative side reaches one count further than the positive.
    const unsigned __int128 limit =
        static_cast<unsigned __int128>(INT64_MAX) + (number.negative ? 1 : 0);
    if (raw > limit) return false;
    std::uint64_t pattern = static_cast<std::uint64_t>(raw);
    if (number.negative) pattern = 0 - pattern;
    value = Currency::FromRaw(static_cast<std::int64_t>(pattern));
    return true;
}

Currency StrToCurr(std::string_view text) {
    Currency value;
    if (!TryStrToCurr(text, value)) ThrowFloat(text);
    return value;
}

Currency StrToCurrDef(std::string_view text, Currency fallback) {
    Currency value;
    return TryStrToCurr(text, value) ? value : fallback;
}

}  // namespace base
