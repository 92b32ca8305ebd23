#include "platform/data/textconv.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace data::textconv {

std::string FloatText(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

std::string CurrencyText(std::int64_t units) {
    bool negative = units < 0;
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(units) : units;
    std::string text = std::to_string(u / 10000);
    std::uint64_t frac = u % 10000;
    if (frac != 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04llu", static_cast<unsigned long long>(frac));
        std::string f = buf;
        while (f.back() == '0') f.pop_back();
        text += "." + f;
    }
    return negative ? "-" + text : text;
}

std::string DateTimeText(base::TDateTime value) { return FloatText(value); }
std::string DateText(base::TDateTime value) { return FloatText(value); }
std::string FormatFloatText(const std::string&, double value) { return FloatText(value); }
std::string FormatDateTimeText(const std::string&, base::TDateTime value) {
    return DateTimeText(value);
}

bool TryParseInt(std::string_view text, std::int64_t& value) {
    std::string t = Trim(text);
    const char* b = t.data();
    const char* e = b + t.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, value);
    return ec == std::errc() && p == e && b != e;
}

bool TryParseFloat(std::string_view text, double& value) {
    std::string t = Trim(text);
    const char* b = t.data();
    const char* e = b + t.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, value);
    return ec == std::errc() && p == e && b != e && std::isfinite(value);
}

bool TryFloatToCurrency(double value, std::int64_t& units) {
    double scaled = std::nearbyint(value * 10000.0);
    if (!std::isfinite(scaled) || scaled < -9.2e18 || scaled > 9.2e18) return false;
    units = static_cast<std::int64_t>(scaled);
    return true;
}

bool TryParseCurrency(std::string_view text, std::int64_t& units) {
    double d = 0;
    return TryParseFloat(text, d) && TryFloatToCurrency(d, units);
}

bool TryParseDateTime(std::string_view text, base::TDateTime& value) {
    return TryParseFloat(text, value);
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

std::string UpperCase(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

std::string Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return std::string(text.substr(b, e - b));
}

}  // namespace data::textconv
