#include "platform/sqlserver/collation/collation.h"

#include <iconv.h>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sqlserver {
namespace {

// GBK codes of the code points below 0x10000, 0 where GBK has no such character. Built once
// with the system's converter.
class GbkTable {
public:
    GbkTable() : codes_(0x10000, 0) {
        iconv_t cd = iconv_open("GBK", "UTF-32LE");
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        for (std::uint32_t cp = 0x80; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp < 0xE000) continue;
            unsigned char in[4] = {static_cast<unsigned char>(cp),
                                   static_cast<unsigned char>(cp >> 8), 0, 0};
            unsigned char out[8];
            char* src = reinterpret_cast<char*>(in);
            char* dst = reinterpret_cast<char*>(out);
            std::size_t srcLeft = 4, dstLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) &&
                sizeof out - dstLeft == 2)
                codes_[cp] = static_cast<std::uint16_t>(out[0] << 8 | out[1]);
        }
        iconv_close(cd);
    }
    std::uint16_t operator[](std::uint32_t cp) const { return cp < 0x10000 ? codes_[cp] : 0; }

private:
    std::vector<std::uint16_t> codes_;
};

const GbkTable& Table() {
    static const GbkTable table;
    return table;
}

// The bytes of the character whose first byte is c (1 for a stray byte).
inline std::size_t SequenceLength(unsigned char c) {
    return c < 0x80             ? 1
           : (c & 0xE0) == 0xC0 ? 2
           : (c & 0xF0) == 0xE0 ? 3
           : (c & 0xF8) == 0xF0 ? 4
                                : 1;
}

// Decodes the character at s[i] and advances i; a stray byte stands for itself, and so does
// the first byte of a character cut off by the end of the text.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = SequenceLength(c);
    if (i + len > s.size()) len = 1;
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

// The collation key of an ASCII character: folded to upper case.
inline std::uint32_t AsciiKey(std::uint32_t c) {
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

// The collation key of one character: ASCII folded to upper case, then GBK double-byte codes
// (full-width letters folded too), then what GBK lacks in code point order.
std::uint32_t Key(std::uint32_t cp) {
    if (cp < 0x80) return AsciiKey(cp);
    std::uint16_t g = Table()[cp];
    if (g == 0) return 0x10000 + cp;
    if (g >= 0xA3E1 && g <= 0xA3FA) g = static_cast<std::uint16_t>(g - 0x20);
    return g;
}

// A char column's text is padded to its width: the blanks are passed over eight at a time.
inline std::size_t TrimmedLength(std::string_view s) {
    std::size_t n = s.size();
    constexpr std::uint64_t blanks = 0x2020202020202020ULL;
    for (std::uint64_t w; n >= 8; n -= 8) {
        std::memcpy(&w, s.data() + n - 8, 8);
        if (w != blanks) break;
    }
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

}  // namespace

std::string_view TrimTrailingBlanks(std::string_view s) {
    return s.substr(0, TrimmedLength(s));
}

bool ComparesAsBytes(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= ' ' && b < 0x80 && !(b >= 'a' && b <= 'z');
    });
}

namespace {

// Compares trimmed texts from i on, i at the start of a character in both and every
// character before it equal: byte by byte while equal (a character of several bytes passed
// over when all its bytes are equal), then by the keys of the first that differs.
[[gnu::noinline]] int CompareFrom(std::string_view a, std::string_view b, std::size_t i) {
    const std::size_t n = std::min(a.size(), b.size());
    while (i < n) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) < 0x80) {
            if (ca != cb) {
                const std::uint32_t ka = Key(ca), kb = Key(cb);
                if (ka != kb) return ka < kb ? -1 : 1;
            }
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(ca);
        if (ca != cb || i + length > n) break;
        std::size_t k = 1;
        while (k < length && a[i + k] == b[i + k]) ++k;
        if (k < length) break;
        i += length;
    }
    std::size_t j = i;
    while (i < a.size() && j < b.size()) {
        std::uint32_t ka = Key(NextCodePoint(a, i)), kb = Key(NextCodePoint(b, j));
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// Compares texts without their trailing blanks.
int CompareTrimmed(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    // Codes are ASCII: eight bytes at a time, each a character, up to the first that differs
    // (the last eight bytes close the run, over bytes already found equal); a letter that
    // differs but for case goes on.
    if constexpr (std::endian::native == std::endian::little) {
        for (std::uint64_t wa, wb; n >= 8 && i < n;) {
            const std::size_t at = std::min(i, n - 8);
            std::memcpy(&wa, a.data() + at, 8);
            std::memcpy(&wb, b.data() + at, 8);
            if (((wa | wb) & 0x8080808080808080ULL) != 0) break;
            // Bytes before i were found equal already, some but for case.
            const std::uint64_t differ = (wa ^ wb) & (~std::uint64_t{0} << (8 * (i - at)));
            if (differ == 0) {
                i = at + 8;
                continue;
            }
            i = at + static_cast<std::size_t>(std::countr_zero(differ)) / 8;
            const std::uint32_t ka = AsciiKey(static_cast<unsigned char>(a[i]));
            const std::uint32_t kb = AsciiKey(static_cast<unsigned char>(b[i]));
            if (ka != kb) return ka < kb ? -1 : 1;
            ++i;
        }
        if (i == n) return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    // Short codes (a department's, a category's) byte by byte while they are ASCII.
    for (; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) >= 0x80) return CompareFrom(a, b, i);
        if (ca != cb) {
            const std::uint32_t ka = AsciiKey(ca), kb = AsciiKey(cb);
            if (ka != kb) return ka < kb ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// The texts of a key (a card's code, a department's) are mostly ASCII, of one length or
// equal up to the shorter's end: their bytes are compared as they stand, blanks and all, up
// to the first that differs but for case. A blank met there, or a byte that is no ASCII,
// leaves the texts to the full comparison, since the blank may be the first of the padding.
int CompareText(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    auto full = [&] {
        return CompareTrimmed(a.substr(0, TrimmedLength(a)), b.substr(0, TrimmedLength(b)));
    };
    if constexpr (std::endian::native == std::endian::little) {
        for (std::uint64_t wa, wb; n >= 8 && i < n;) {
            const std::size_t at = std::min(i, n - 8);
            std::memcpy(&wa, a.data() + at, 8);
            std::memcpy(&wb, b.data() + at, 8);
            if (((wa | wb) & 0x8080808080808080ULL) != 0) return full();
            const std::uint64_t differ = (wa ^ wb) & (~std::uint64_t{0} << (8 * (i - at)));
            if (differ == 0) {
                i = at + 8;
                continue;
            }
            // The first bytes that differ, taken from the words; past a difference but for
            // case the words go on.
            const int shift = std::countr_zero(differ) & ~7;
            const std::uint32_t ca = static_cast<std::uint32_t>(wa >> shift) & 0xFF;
            const std::uint32_t cb = static_cast<std::uint32_t>(wb >> shift) & 0xFF;
            if (ca == ' ' || cb == ' ') return full();
            const std::uint32_t ka = AsciiKey(ca), kb = AsciiKey(cb);
            if (ka != kb) return ka < kb ? -1 : 1;
            i = at + static_cast<std::size_t>(shift) / 8 + 1;
        }
        // A shorter code (a department's) in one word of its first and last four bytes: the
        // first byte that differs lies in the first four, or past them in the last four.
        if (n >= 4 && n < 8) {
            std::uint32_t a0, a1, b0, b1;
            std::memcpy(&a0, a.data(), 4);
            std::memcpy(&a1, a.data() + n - 4, 4);
            std::memcpy(&b0, b.data(), 4);
            std::memcpy(&b1, b.data() + n - 4, 4);
            const std::uint64_t wa = a0 | std::uint64_t{a1} << 32;
            const std::uint64_t wb = b0 | std::uint64_t{b1} << 32;
            if (((wa | wb) & 0x8080808080808080ULL) != 0) return full();
            const std::uint64_t differ = wa ^ wb;
            if (differ == 0) {
                i = n;
            } else {
                const std::size_t k = static_cast<std::size_t>(std::countr_zero(differ)) / 8;
                i = k < 4 ? k : n - 8 + k;
            }
        }
    }
    for (; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) >= 0x80) return full();
        if (ca == cb) continue;
        if (ca == ' ' || cb == ' ') return full();
        const std::uint32_t ka = AsciiKey(ca), kb = AsciiKey(cb);
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    // Equal up to the shorter's end: the longer is greater unless the rest of it is blanks.
    if (a.size() == b.size()) return 0;
    const std::string_view rest = a.size() > n ? a.substr(n) : b.substr(n);
    if (TrimmedLength(rest) == 0) return 0;
    return a.size() > n ? 1 : -1;
}

namespace {

// Whether eight bytes are ASCII without lower-case letters: below 0x80, adding 0x1F to a byte
// sets its high bit from 'a' on and adding 0x05 from '{' on, neither carrying into the next.
inline bool PlainBytes(std::uint64_t w) {
    constexpr std::uint64_t high = 0x8080808080808080ULL;
    return ((w | ((w + 0x1F1F1F1F1F1F1F1FULL) & ~(w + 0x0505050505050505ULL))) & high) == 0;
}

}  // namespace

std::string_view SortKey(std::string_view text, std::string& buffer) {
    text = text.substr(0, TrimmedLength(text));
    const std::size_t n = text.size();
    std::size_t i = 0;
    // A code is mostly its own key: looked over eight bytes at a time, and what is left of
    // four to seven bytes in one word of its first and last four.
    for (std::uint64_t w; i + 8 <= n; i += 8) {
        std::memcpy(&w, text.data() + i, 8);
        if (!PlainBytes(w)) break;
    }
    if (i + 8 > n && n - i >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, text.data() + i, 4);
        std::memcpy(&last, text.data() + n - 4, 4);
        if (PlainBytes(first | std::uint64_t{last} << 32)) i = n;
    }
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || (c >= 'a' && c <= 'z')) break;
        ++i;
    }
    if (i == text.size()) return text;
    buffer.assign(text.substr(0, i));
    while (i < text.size()) {
        const std::uint32_t key = Key(NextCodePoint(text, i));
        if (key < 0x80) {
            buffer += static_cast<char>(key);
        } else if (key < 0x10000) {
            buffer += static_cast<char>(key >> 8);
            buffer += static_cast<char>(key & 0xFF);
        } else {
            buffer += '\xFF';
            buffer += static_cast<char>(key >> 16);
            buffer += static_cast<char>((key >> 8) & 0xFF);
            buffer += static_cast<char>(key & 0xFF);
        }
    }
    return buffer;
}

namespace {

struct PatternItem {
    enum Kind { Char, Any, Many, Set } kind = Char;
    std::uint32_t key = 0;
    bool negated = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
};

std::vector<PatternItem> ParsePattern(std::string_view p, int escape) {
    std::vector<PatternItem> items;
    std::size_t i = 0;
    while (i < p.size()) {
        std::uint32_t cp = NextCodePoint(p, i);
        PatternItem item;
        item.kind = PatternItem::Char;
        if (escape >= 0 && cp == static_cast<std::uint32_t>(escape) && i < p.size()) {
            item.key = Key(NextCodePoint(p, i));
        } else if (cp == '%') {
            item.kind = PatternItem::Many;
        } else if (cp == '_') {
            item.kind = PatternItem::Any;
        } else if (cp == '[') {
            std::size_t close = p.find(']', i + 1);
            if (close == std::string_view::npos) {
                item.key = Key(cp);
            } else {
                item.kind = PatternItem::Set;
                std::string_view body = p.substr(i, close - i);
                std::size_t k = 0;
                if (!body.empty() && body[0] == '^') {
                    item.negated = true;
                    k = 1;
                }
                while (k < body.size()) {
                    std::uint32_t lo = Key(NextCodePoint(body, k));
                    std::uint32_t hi = lo;
                    if (k + 1 < body.size() && body[k] == '-') {
                        ++k;
                        hi = Key(NextCodePoint(body, k));
                    }
                    item.ranges.emplace_back(lo, hi);
                }
                i = close + 1;
            }
        } else {
            item.key = Key(cp);
        }
        items.push_back(std::move(item));
    }
    return items;
}

bool Matches(const PatternItem& item, std::uint32_t key) {
    switch (item.kind) {
        case PatternItem::Any:
            return true;
        case PatternItem::Char:
            return item.key == key;
        case PatternItem::Set: {
            bool in = false;
            for (const auto& [lo, hi] : item.ranges)
                if (key >= lo && key <= hi) in = true;
            return in != item.negated;
        }
        case PatternItem::Many:
            return true;
    }
    return false;
}

// Whether the value's bytes match a parsed pattern, keys taken as the match goes.
bool MatchText(std::string_view value, const std::vector<PatternItem>& items) {
    // Two cursors with one back-track point at the last %: linear for the usual patterns.
    std::size_t v = 0, p = 0;
    std::size_t starP = std::string_view::npos, starV = 0;
    while (v < value.size()) {
        if (p < items.size() && items[p].kind == PatternItem::Many) {
            starP = p++;
            starV = v;
            continue;
        }
        std::size_t next = v;
        if (p < items.size() && Matches(items[p], Key(NextCodePoint(value, next)))) {
            ++p;
            v = next;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            NextCodePoint(value, starV);
            v = starV;
        } else {
            return false;
        }
    }
    while (p < items.size() && items[p].kind == PatternItem::Many) ++p;
    return p == items.size();
}

// A pattern of ASCII characters, _ and % only, as codes are matched: its runs between the %s,
// each a key per character (-1 for _), and whether it is anchored at either end.
struct AsciiPattern {
    bool usable = false;
    bool fromStart = true, toEnd = true;
    std::vector<std::vector<int>> runs;
};

AsciiPattern ReadAsciiPattern(const std::vector<PatternItem>& items) {
    AsciiPattern a;
    std::vector<int> run;
    for (const PatternItem& item : items) {
        if (item.kind == PatternItem::Set || (item.kind == PatternItem::Char && item.key >= 0x80))
            return a;
        if (item.kind != PatternItem::Many) {
            run.push_back(item.kind == PatternItem::Any ? -1 : static_cast<int>(item.key));
            continue;
        }
        if (a.runs.empty() && run.empty()) a.fromStart = false;
        if (!run.empty()) a.runs.push_back(std::move(run));
        run.clear();
    }
    if (!run.empty())
        a.runs.push_back(std::move(run));
    else if (!items.empty() && items.back().kind == PatternItem::Many)
        a.toEnd = false;
    if (items.empty()) a.runs.emplace_back();
    a.usable = true;
    return a;
}

// Whether a value of ASCII bytes matches such a pattern. Each run is taken at the first place
// it matches: with no wildcard but %, a later place would leave less for the runs after it.
bool MatchAscii(std::string_view v, const AsciiPattern& a) {
    auto matchesAt = [&](std::size_t at, const std::vector<int>& run) {
        for (std::size_t k = 0; k < run.size(); ++k)
            if (run[k] >= 0 && AsciiKey(static_cast<unsigned char>(v[at + k])) !=
                                   static_cast<std::uint32_t>(run[k]))
                return false;
        return true;
    };
    std::size_t from = 0, to = v.size();
    std::size_t first = 0, last = a.runs.size();
    if (a.fromStart) {
        const std::vector<int>& run = a.runs.front();
        if (run.size() > to || !matchesAt(0, run)) return false;
        from = run.size();
        first = 1;
        if (a.toEnd && last == 1) return from == to;
    }
    if (a.toEnd && first < last) {
        const std::vector<int>& run = a.runs.back();
        if (run.size() > to - from || !matchesAt(to - run.size(), run)) return false;
        to -= run.size();
        --last;
    }
    for (std::size_t r = first; r < last; ++r) {
        const std::vector<int>& run = a.runs[r];
        while (from + run.size() <= to && !matchesAt(from, run)) ++from;
        if (from + run.size() > to) return false;
        from += run.size();
    }
    return true;
}

// A pattern parsed once for all the rows a statement matches it against: the last text
// parsed is kept, per thread.
struct CompiledPattern {
    std::string text;
    int escape = -2;
    std::vector<PatternItem> items;
    AsciiPattern ascii;
    bool blankMayEnd = false;  // whether the value's trailing blanks can take part in a match
};

bool IsAscii(std::string_view s) {
    std::size_t i = 0;
    for (std::uint64_t w; i + 8 <= s.size(); i += 8) {
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ULL) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

bool Match(std::string_view value, const CompiledPattern& compiled) {
    return compiled.ascii.usable && IsAscii(value) ? MatchAscii(value, compiled.ascii)
                                                   : MatchText(value, compiled.items);
}

const CompiledPattern& Compiled(std::string_view pattern, int escape) {
    thread_local CompiledPattern compiled;
    if (compiled.escape == escape && compiled.text == pattern) return compiled;
    compiled.text.assign(pattern);
    compiled.escape = escape;
    compiled.items = ParsePattern(pattern, escape);
    compiled.ascii = ReadAsciiPattern(compiled.items);
    // Only a pattern whose last item before any closing % may match a blank can need the
    // value's blanks, as in "code   %" for a code of a char column.
    auto last =
        std::find_if(compiled.items.rbegin(), compiled.items.rend(),
                     [](const PatternItem& item) { return item.kind != PatternItem::Many; });
    compiled.blankMayEnd = last != compiled.items.rend() && Matches(*last, Key(' '));
    return compiled;
}

}  // namespace

bool LikeMatch(std::string_view value, std::string_view pattern, int escape) {
    // The value's trailing blanks may be left off, those of the pattern must be matched: the
    // value matches when it does with some of its trailing blanks.
    const CompiledPattern& compiled = Compiled(pattern, escape);
    std::string_view trimmed = TrimTrailingBlanks(value);
    if (Match(trimmed, compiled)) return true;
    if (!compiled.blankMayEnd) return false;
    for (std::size_t length = trimmed.size() + 1; length <= value.size(); ++length)
        if (Match(value.substr(0, length), compiled)) return true;
    return false;
}

bool LikeRange(std::string_view pattern, int escape, std::string& from, std::string& to,
               bool* exact) {
    // The literal text before the first wildcard, escapes resolved.
    std::string prefix;
    std::size_t rest = pattern.size();  // where the wildcards begin
    for (std::size_t i = 0; i < pattern.size();) {
        const std::size_t start = i;
        const std::uint32_t cp = NextCodePoint(pattern, i);
        if (escape >= 0 && cp == static_cast<std::uint32_t>(escape) && i < pattern.size()) {
            const std::size_t at = i;
            NextCodePoint(pattern, i);
            prefix.append(pattern.substr(at, i - at));
        } else if (cp == '%' || cp == '_' || cp == '[') {
            rest = start;
            break;
        } else {
            prefix.append(pattern.substr(start, i - start));
        }
    }
    // Blanks at its end may come from a char value's padding, which comparison ignores.
    const std::size_t written = prefix.size();
    prefix.resize(TrimTrailingBlanks(prefix).size());
    if (prefix.empty()) return false;
    bool whole = written == prefix.size() && rest < pattern.size() &&
                 pattern.find_first_not_of('%', rest) == std::string_view::npos;
    // The upper end: the prefix with its last character replaced by one of a greater key.
    std::size_t last = prefix.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(prefix[last]) & 0xC0) == 0x80) --last;
    std::size_t end = last;
    const std::uint32_t key = Key(NextCodePoint(prefix, end));
    from = prefix;
    to = prefix.substr(0, last);
    if (key < 0x7E) {
        // ASCII keys are never lower-case letters: the next one up, or the first above them.
        const std::uint32_t next = key + 1;
        to += static_cast<char>(next >= 'a' && next <= 'z' ? '{' : next);
    } else if (key < 0x10000 + 0xFFFF) {
        to += "\xEF\xBF\xBF";  // U+FFFF: GBK has no such character, its key is above them all
        whole = false;         // the range holds the characters between too
    } else {
        return false;
    }
    if (exact) *exact = whole;
    return true;
}

}  // namespace sqlserver
