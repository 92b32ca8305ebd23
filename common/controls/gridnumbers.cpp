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
    std::string scientific = digits + "e-" + std::to_string(decimals);
    double value = std::strtod(scientific.c_str(), nullptr);
    return std::isfinite(value) ? value : NAN;
}

}  // namespace

std::string NormalizeNumber(const std::string& text, int decimals) {
    std::string t = text;
    bool negative = false;
    std::size_t minus = t.find('-');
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

std::string FormatNumber(double value, int decimals, bool thousands) {
    return base::Format(thousands ? "%.*n" : "%.*f", decimals, value);
}

}  // namespace common
