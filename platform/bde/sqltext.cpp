/*
 * Writes values as T-SQL literals and puts them in place of the ":name" placeholders of a
 * statement. One scanner, ScanStatement, decides what is plain text and what is a placeholder;
 * ParamNames and BindParams only differ in what they do with the pieces, so both see the same
 * names. BindParams leaves the choice of each replacement to its caller, and SqlLiteral is the
 * rule for turning a parameter or a bare value into such text.
 */
#include "platform/bde/sqltext.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/base/datetime.h"

namespace bde {
namespace {

bool IsNameChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u >= 0x80;
}

// Walks the statement, handing each stretch of plain text to `text` and each placeholder to
// `param`.
void ScanStatement(std::string_view sql, const std::function<void(std::string_view)>& text,
                   const std::function<void(const std::string&)>& param) {
    std::size_t start = 0;  // the plain text not yet handed on
    std::size_t i = 0;
    const std::size_t n = sql.size();
    auto skipTo = [&](std::string_view end) {
        std::size_t at = sql.find(end, i);
        // Without an end mark the scan jumps to the end, so an unclosed literal or comment takes
        // in the rest of the statement, which then holds no placeholders.
        i = at == std::string_view::npos ? n : at + end.size();
    };
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            // A doubled quote stays inside the literal: the scan simply resumes in it.
            ++i;
            // The end mark is the opening quote itself, so a " inside '...' does not close it, nor
            // a ' inside "...".
            skipTo(std::string_view(&sql[i - 1], 1));
        } else if (c == '[') {
            ++i;
            skipTo("]");
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            skipTo("\n");
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            i += 2;
            skipTo("*/");
        } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            // The first colon goes out with the text before it and the second is dropped. The scan
            // resumes behind both, so "a::b" gives "a:b" and no placeholder b, while ":::x" gives
            // ':' and then the placeholder x.
            text(sql.substr(start, i + 1 - start));
            i += 2;
            start = i;
        } else if (c == ':' && i + 1 < n && IsNameChar(sql[i + 1])) {
            // Digits count as name characters, so an unquoted 10:30 holds the placeholder "30". A
            // colon before a blank or at the end stays plain text.
            text(sql.substr(start, i - start));
            std::size_t nameStart = ++i;
            while (i < n && IsNameChar(sql[i])) ++i;
            param(std::string(sql.substr(nameStart, i - nameStart)));
            start = i;
        } else {
            ++i;
        }
    }
    // Empty when the statement ends in a placeholder.
    text(sql.substr(start));
}

std::string IntegerText(std::int64_t value) {
    return std::to_string(value);
}

std::string FloatText(double value, const data::TParam& param) {
    // Infinity and NaN have no T-SQL literal; to_chars would write them as words.
    if (!std::isfinite(value))
        throw base::EDatabaseError("Invalid value for parameter '" + param.Name + "'");
    // to_chars gives the shortest digits that read back as the same double (0.1 stays "0.1"),
    // whatever the locale. That takes at most 24 characters and has no closing zero, hence the
    // string built from a range.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string DateTimeText(base::TDateTime value) {
    int year, month, day, hour, minute, second, ms;
    base::DecodeDate(value, year, month, day);
    base::DecodeTime(value, hour, minute, second, ms);
    char buffer[32];
    // SQL Server reads yyyymmdd without separators alike under every language and date format
    // setting. The zero padding matters: month 3, day 5 must give 0305, and 5 milliseconds .005.
    std::snprintf(buffer, sizeof buffer, "'%04d%02d%02d %02d:%02d:%02d.%03d'", year, month, day,
                  hour, minute, second, ms);
    return buffer;
}

std::string BytesText(const std::string& bytes) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string text = "0x";
    // Unsigned, because a negative char would shift to a negative index into Hex. The bytes 10 and
    // 255 give 0x0AFF; no bytes give 0x, the empty binary value.
    for (unsigned char b : bytes) {
        text += Hex[b >> 4];
        text += Hex[b & 15];
    }
    return text;
}

// The parameter is passed only to name it in FloatText's error.
std::string LiteralOfVariant(const data::Variant& v, const data::TParam& param) {
    using data::VarType;
    switch (v.Type()) {
        case VarType::Null:
            return "NULL";
        case VarType::Integer:
            return IntegerText(v.AsInt64());
        case VarType::Double:
            return FloatText(v.AsFloat(), param);
        case VarType::Currency:
            return v.AsCurrency().ToString();
        case VarType::String:
            return QuotedStr(v.AsString());
        case VarType::Boolean:
            return v.AsBoolean() ? "1" : "0";
        case VarType::DateTime:
            return DateTimeText(v.AsDateTime());
        case VarType::Blob:
            return BytesText(v.AsBytes());
    }
    return "NULL";
}

}  // namespace

std::string SqlLiteral(const data::Variant& value) {
    // Answered here because the overload below takes an untyped Null for a parameter that was
    // never set and raises.
    if (value.IsNull()) return "NULL";
    data::TParam param;
    param.Value = value;
    return SqlLiteral(param);
}

std::string SqlLiteral(const data::TParam& param) {
    const data::Variant& v = param.Value;
    // Must come before the plain Null test: only a Null without a type is an error, a Null with a
    // type is a real NULL.
    if (param.DataType == data::ftUnknown && v.IsNull())
        throw base::EDatabaseError("No value for parameter '" + param.Name + "'");
    if (v.IsNull()) return "NULL";
    // The declared type wins over the value's own: an ftString parameter is quoted even when it
    // holds a number, an ftInteger one never is.
    switch (param.DataType) {
        case data::ftString:
        case data::ftFixedChar:
        case data::ftMemo:
            return QuotedStr(v.AsString());
        case data::ftSmallint:
        case data::ftInteger:
        case data::ftWord:
            return IntegerText(v.AsInt64());
        case data::ftBoolean:
            return v.AsBoolean() ? "1" : "0";
        case data::ftFloat:
        case data::ftBCD:
            return FloatText(v.AsFloat(), param);
        case data::ftCurrency:
            return v.AsCurrency().ToString();
        case data::ftDate:
        case data::ftDateTime:
            return DateTimeText(v.AsDateTime());
        case data::ftBlob:
            return BytesText(v.AsBytes());
        case data::ftUnknown:
            break;
    }
    return LiteralOfVariant(v, param);
}

std::vector<std::string> ParamNames(std::string_view sql) {
    std::vector<std::string> names;
    // A name used twice is listed twice, in the order of the statement.
    ScanStatement(
        sql, [](std::string_view) {}, [&](const std::string& name) { names.push_back(name); });
    return names;
}

// The replacement text is not scanned again, so a value containing ":y" stays as it is. `literal`
// is asked anew at each occurrence of a name.
std::string BindParams(std::string_view sql,
                       const std::function<std::string(const std::string& name)>& literal) {
    std::string out;
    out.reserve(sql.size());
    ScanStatement(
        sql, [&](std::string_view text) { out += text; },
        [&](const std::string& name) {
            std::string value = literal(name);
            // "-:x" with a negative x must not become the start of a comment.
            if (!value.empty() && value[0] == '-' && !out.empty() && out.back() == '-') out += ' ';
            out += value;
        });
    return out;
}

}  // namespace bde
