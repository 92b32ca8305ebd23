/*
 * Reads number texts digit by digit and writes them with a fixed count of decimals. DigitsValue
 * does the reading for both NormalizeNumber and ReadNumber, which differ in where they look for
 * the sign. IsNormalNumber and WithThousands work on the characters alone and never convert them.
 */
#include "common/controls/gridnumbers.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// Every digit of t in order, read as an integer scaled down by the characters after the
// first point; nullopt-like NaN when the digits make no finite number.
double DigitsValue(const std::string& t) {
    std::string digits;
    for (char c : t)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return NAN;
    std::size_t point = t.find('.');
    long decimals = point == std::string::npos ? 0 : static_cast<long>(t.size() - point - 1);
    // The exponent lets strtod scale and round in one step, and without a point the text doesn't
    // depend on the locale: "12.5)" has digits 125 and two characters after the point, so it
    // becomes "125e-2", which is 1.25.
    std::string scientific = digits + "e-" + std::to_string(decimals);
    double value = std::strtod(scientific.c_str(), nullptr);
    return std::isfinite(value) ? value : NAN;
}

}  // namespace

std::string NormalizeNumber(const std::string& text, int decimals) {
    std::string t = text;
    bool negative = false;
    std::size_t minus = t.find('-');
    // A "-" right after "E" belongs to an exponent and is no sign, so "1E-5" stays whole and its
    // digits read as 15.
    if (minus != std::string::npos && !(minus > 0 && t[minus - 1] == 'E')) {
        negative = true;
        t = t.substr(minus + 1);
    }
    std::string compact;
    for (char c : t)
        if (c != ' ') compact += c;
    if (base::Trim(compact).empty()) return text;
    double factor = !compact.empty() && compact[0] == '-' ? -1 : 1;
    double value = DigitsValue(compact);
    std::string sign = negative ? "-" : "";
    if (std::isnan(value)) return sign;
    return sign + base::Format("%.*f", decimals, factor * value);
}

double ReadNumber(const std::string& text) {
    double value = DigitsValue(text);
    if (std::isnan(value)) return 0;
    return !text.empty() && text[0] == '-' ? -value : value;
}

bool IsNormalNumber(const std::string& text, int decimals) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = i;
    bool nonZero = false;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        nonZero = nonZero || text[digits] != '0';
        ++digits;
    }
    std::size_t integral = digits - i;
    // A leading zero is allowed only as the sole integral digit: "0.50" passes, "00.50" and ".50"
    // don't.
    if (integral == 0 || (integral > 1 && text[i] == '0')) return false;
    if (decimals > 0) {
        if (digits >= text.size() || text[digits] != '.') return false;
        std::size_t end = digits + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            nonZero = nonZero || text[end] != '0';
            ++end;
        }
        if (end != text.size() || end - digits - 1 != static_cast<std::size_t>(decimals))
            return false;
    } else if (digits != text.size()) {
        return false;
    }
    // Zero in every form, such as "0.00", is refused here, so it takes the full reading.
    return nonZero;
}

std::string WithThousands(const std::string& normal) {
    std::size_t start = !normal.empty() && normal[0] == '-' ? 1 : 0;
    std::size_t point = normal.find('.');
    std::size_t end = point == std::string::npos ? normal.size() : point;
    std::string out = normal.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        // A comma goes where a multiple of three digits remains: in "-1234.50" three are left
        // before the "2", giving "-1,234.50". The test against start keeps "-123" from becoming
        // "-,123".
        if (i > start && (end - i) % 3 == 0) out += ',';
        out += normal[i];
    }
    return out + normal.substr(end);
}

std::string FormatNumber(double value, int decimals, bool thousands) {
    return base::Format(thousands ? "%.*n" : "%.*f", decimals, value);
}

}  // namespace common
