#include "platform/base/strutils.h"

#include <string.h>

#include <algorithm>
#include <optional>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"

namespace base {

namespace {

char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameChar(char x, char y) {
    return LowerChar(x) == LowerChar(y);
}

template <typename IsTrimmed>
std::string_view TrimWhere(std::string_view text, IsTrimmed isTrimmed) {
    while (!text.empty() && isTrimmed(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool IsContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The GBK bytes of one character, or nothing when GBK does not have it.
std::optional<std::string> CharacterInGbk(std::string_view character) {
    try {
        return Utf8ToGbk(character);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// Two different characters that begin at the same place: by their GBK codes, characters that
// GBK lacks after those it has, and among themselves by code point.
int CompareCharacters(std::string_view a, std::string_view b) {
    const auto gbkA = CharacterInGbk(a);
    const auto gbkB = CharacterInGbk(b);
    if (gbkA && gbkB && *gbkA != *gbkB) return *gbkA < *gbkB ? -1 : 1;
    if (gbkA.has_value() != gbkB.has_value()) return gbkA ? -1 : 1;
    return a.compare(b) < 0 ? -1 : 1;
}

std::string_view CharacterAt(std::string_view text, std::size_t start) {
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[start]));
    return text.substr(start, length);
}

// The bytes are compared one by one (folded, for a comparison without case) up to the first
// that differs; only there is the character it belongs to looked up in GBK. Folding the UTF-8
// bytes and not the GBK ones keeps the second byte of a double-byte character as it is.
int AnsiCompare(std::string_view a, std::string_view b, bool ignoreCase) {
    const std::size_t common = std::min(a.size(), b.size());
    auto byteOf = [ignoreCase](std::string_view s, std::size_t at) {
        return static_cast<unsigned char>(ignoreCase ? LowerChar(s[at]) : s[at]);
    };
    std::size_t i = 0;
    while (i < common && byteOf(a, i) == byteOf(b, i)) ++i;
    if (i == common) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);

    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x < 0x80 && y < 0x80) return byteOf(a, i) < byteOf(b, i) ? -1 : 1;
    // The bytes before i are the same in both, so the character that differs starts at the
    // same place in both.
    std::size_t start = i;
    while (start > 0 && IsContinuationByte(static_cast<unsigned char>(a[start]))) --start;
    if (start == i && (x < 0x80 || y < 0x80)) return x < y ? -1 : 1;
    return CompareCharacters(CharacterAt(a, start), CharacterAt(b, start));
}

}  // namespace

std::string_view Trim(std::string_view text) {
    return TrimWhere(text, [](unsigned char c) { return c <= ' '; });
}

std::string Trimmed(std::string_view text) { return std::string(Trim(text)); }

void WipeText(std::string& text) {
    // The whole capacity: a text that shrank keeps its older bytes behind its end.
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size());
}

std::string_view TrimBlanks(std::string_view text) {
    return TrimWhere(text, [](unsigned char c) { return c == ' ' || c == '\t'; });
}

bool SameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameChar);
}

bool StartsText(std::string_view subText, std::string_view text) {
    return text.size() >= subText.size() &&
           std::equal(subText.begin(), subText.end(), text.begin(), SameChar);
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperChar);
    return upper;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerChar);
    return lower;
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
    return AnsiCompare(a, b, false);
}

int AnsiCompareText(std::string_view a, std::string_view b) {
    return AnsiCompare(a, b, true);
}

std::string QuotedStr(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string HtmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string QuotedName(std::string_view name) {
    std::string quoted = "[";
    for (char c : name) {
        quoted += c;
        if (c == ']') quoted += ']';
    }
    return quoted + "]";
}

}  // namespace base
