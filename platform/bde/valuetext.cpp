/*
 * Turns database values into text for display or for files. Both conversions of a sqlserver::Value
 * test its alternatives in turn and return an empty string when none matches. Display trims the
 * text, while the file form keeps leading blanks and writes reals through PlainDecimal.
 */
#include "platform/bde/valuetext.h"

#include <cmath>
#include <cstdio>

#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace bde {

namespace {

std::string WithoutTrailingBlanks(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string PlainDecimal(double value) {
    // Whole values skip the zero stripping below, so 1200 stays "1200".
    if (std::floor(value) == value && std::fabs(value) < 1e15) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the loop before it reaches integer zeros: 10.0000001 prints as "10.000000",
    // shrinks to "10." and ends as "10".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::string DisplayText(const data::Variant& value) {
    return std::string(base::Trim(value.AsString()));
}

std::string DisplayText(const sqlserver::Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) return base::FloatToStr(*d);
    if (const auto* s = std::get_if<std::string>(&value)) return std::string(base::Trim(*s));
    return {};
}

std::string FileText(const sqlserver::Value& value, bool padded) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) return PlainDecimal(*d);
    if (const auto* s = std::get_if<std::string>(&value))
        return padded ? WithoutTrailingBlanks(*s) : *s;
    if (const auto* bytes = std::get_if<std::vector<unsigned char>>(&value)) {
        static const char* digits = "0123456789ABCDEF";
        // An empty byte value still gives "0x", which keeps it distinct from Null.
        std::string hex = "0x";
        for (unsigned char b : *bytes) {
            // High nibble first, so byte 10 becomes "0A".
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        return hex;
    }
    return {};
}

}  // namespace bde
