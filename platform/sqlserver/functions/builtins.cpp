#include "platform/sqlserver/functions/builtins.h"

#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/base/gbk.h"
#include "platform/sqlserver/collation/collation.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/storage/connection.h"

namespace sqlserver {
namespace {

Value Arg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_TEXT:
            return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                               static_cast<std::size_t>(sqlite3_value_bytes(v)));
        case SQLITE_BLOB: {
            const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
            return std::vector<unsigned char>(p, p + sqlite3_value_bytes(v));
        }
        default:
            return std::monostate{};
    }
}

bool IsNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

std::string Text(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : "";
}

std::int64_t Int(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        double d;
        std::int64_t i;
        bool isInt;
        std::string t = Text(v);
        if (!ParseNumberText(t, false, true, d, i, isInt))
            throw SqlException(245, 16,
                               "Syntax error converting the varchar value '" + t +
                                   "' to a column of data type int.",
                               ErrorScope::Batch);
        return isInt ? i : static_cast<std::int64_t>(d);
    }
    return sqlite3_value_int64(v);
}

double Real(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        double d;
        std::int64_t i;
        bool isInt;
        std::string t = Text(v);
        if (!ParseNumberText(t, false, true, d, i, isInt))
            throw SqlException(8114, 16, "Error converting data type varchar to float.",
                               ErrorScope::Batch);
        return d;
    }
    return sqlite3_value_double(v);
}

void Result(sqlite3_context* ctx, const Value& v) {
    switch (v.index()) {
        case 0:
            sqlite3_result_null(ctx);
            break;
        case 1:
            sqlite3_result_int64(ctx, std::get<std::int64_t>(v));
            break;
        case 2:
            sqlite3_result_double(ctx, std::get<double>(v));
            break;
        case 3: {
            const auto& s = std::get<std::string>(v);
            sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4: {
            const auto& b = std::get<std::vector<unsigned char>>(v);
            sqlite3_result_blob(ctx, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

FunctionHost* Host(sqlite3_context* ctx) {
    return static_cast<FunctionHost*>(sqlite3_user_data(ctx));
}

using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

// Runs a function body and turns its SqlException into the statement's error.
template <Body F>
void Guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        F(ctx, argc, argv);
    } catch (const SqlException& e) {
        std::string m = EncodeError(e);
        sqlite3_result_error(ctx, m.data(), static_cast<int>(m.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// ---- conversion and operators ----

void Convert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    SqlType to = UnpackType(sqlite3_value_int64(argv[1]));
    SqlType from = UnpackType(sqlite3_value_int64(argv[2]));
    auto fit = static_cast<Fit>(sqlite3_value_int(argv[3]));
    int style = argc > 4 ? sqlite3_value_int(argv[4]) : -1;
    Value v = Arg(argv[0]);
    if (from.kind == TypeKind::Null) from.kind = KindOfValue(v);
    Result(ctx, ConvertValue(v, from, to, fit, style, Host(ctx)->DateFormat()));
}

void Concat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    bool n0 = IsNull(argv[0]), n1 = IsNull(argv[1]);
    if (n0 && n1) return sqlite3_result_null(ctx);
    if ((n0 || n1) && Host(ctx)->ConcatNullYieldsNull()) return sqlite3_result_null(ctx);
    ResultText(ctx, (n0 ? "" : Text(argv[0])) + (n1 ? "" : Text(argv[1])));
}

void Divide(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    bool ints = sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
                sqlite3_value_type(argv[1]) == SQLITE_INTEGER;
    if (ints) {
        std::int64_t b = sqlite3_value_int64(argv[1]);
        if (b == 0) throw SqlException(8134, 16, "Divide by zero error encountered.");
        std::int64_t a = sqlite3_value_int64(argv[0]);
        if (b == -1) return sqlite3_result_int64(ctx, -a);
        return sqlite3_result_int64(ctx, a / b);
    }
    double b = Real(argv[1]);
    if (b == 0) throw SqlException(8134, 16, "Divide by zero error encountered.");
    sqlite3_result_double(ctx, Real(argv[0]) / b);
}

void Modulo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    bool ints = sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
                sqlite3_value_type(argv[1]) == SQLITE_INTEGER;
    if (ints) {
        std::int64_t b = sqlite3_value_int64(argv[1]);
        if (b == 0) throw SqlException(8134, 16, "Divide by zero error encountered.");
        if (b == -1) return sqlite3_result_int64(ctx, 0);
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]) % b);
    }
    double b = Real(argv[1]);
    if (b == 0) throw SqlException(8134, 16, "Divide by zero error encountered.");
    sqlite3_result_double(ctx, std::fmod(Real(argv[0]), b));
}

// The result of int arithmetic, which must fit an int.
void IntResult(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        std::int64_t v = sqlite3_value_int64(argv[0]);
        if (v < INT32_MIN || v > INT32_MAX)
            throw SqlException(8115, 16,
                               "Arithmetic overflow error converting expression to data type int.");
    }
    sqlite3_result_value(ctx, argv[0]);
}

// ss_notnull(value, column, table, verb): the value, which must not be NULL.
void NotNull(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]))
        throw SqlException(515, 16,
                           "Cannot insert the value NULL into column '" + Text(argv[1]) +
                               "', table '" + Text(argv[2]) + "'; column does not allow nulls. " +
                               Text(argv[3]) + " fails.");
    sqlite3_result_value(ctx, argv[0]);
}

void Xor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, Int(argv[0]) ^ Int(argv[1]));
}

void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    int escape = -1;
    if (argc > 2 && !IsNull(argv[2])) {
        std::string e = Text(argv[2]);
        if (!e.empty()) escape = static_cast<unsigned char>(e[0]);
    }
    sqlite3_result_int(ctx, LikeMatch(Text(argv[0]), Text(argv[1]), escape) ? 1 : 0);
}

// ---- texts (positions and lengths in GBK bytes) ----

void Substring(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
    std::int64_t start = Int(argv[1]), len = Int(argv[2]);
    if (len < 0)
        throw SqlException(536, 16, "Invalid length parameter passed to the substring function.");
    std::int64_t from = std::max<std::int64_t>(start, 1);
    std::int64_t count = start + len - from;
    if (count <= 0) return ResultText(ctx, "");
    ResultText(ctx, base::GbkCopy(Text(argv[0]), static_cast<std::size_t>(from),
                                  static_cast<std::size_t>(count)));
}

void Left(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    std::int64_t n = Int(argv[1]);
    if (n < 0) throw SqlException(536, 16, "Invalid length parameter passed to the left function.");
    ResultText(ctx, base::GbkLeft(Text(argv[0]), static_cast<std::size_t>(n)));
}

void Right(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    std::int64_t n = Int(argv[1]);
    if (n < 0)
        throw SqlException(536, 16, "Invalid length parameter passed to the right function.");
    ResultText(ctx, base::GbkRight(Text(argv[0]), static_cast<std::size_t>(n)));
}

void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    sqlite3_result_int64(
        ctx, static_cast<std::int64_t>(base::GbkLength(TrimTrailingBlanks(Text(argv[0])))));
}

void DataLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            return sqlite3_result_null(ctx);
        case SQLITE_TEXT:
            return sqlite3_result_int64(ctx,
                                        static_cast<std::int64_t>(base::GbkLength(Text(argv[0]))));
        case SQLITE_BLOB:
            return sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
        case SQLITE_INTEGER:
            return sqlite3_result_int64(ctx, 4);
        default:
            return sqlite3_result_int64(ctx, 8);
    }
}

void LTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    std::string s = Text(argv[0]);
    std::size_t i = s.find_first_not_of(' ');
    ResultText(ctx, i == std::string::npos ? "" : s.substr(i));
}

void RTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, std::string(TrimTrailingBlanks(Text(argv[0]))));
}

std::string FoldAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

std::string ToGbkOrSelf(const std::string& s) {
    try {
        return base::Utf8ToGbk(s);
    } catch (const base::Exception&) {
        return s;
    }
}

void CharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    std::string needle = FoldAscii(ToGbkOrSelf(Text(argv[0])));
    std::string hay = FoldAscii(ToGbkOrSelf(Text(argv[1])));
    std::int64_t start = argc > 2 && !IsNull(argv[2]) ? Int(argv[2]) : 1;
    if (start < 1) start = 1;
    if (needle.empty() || static_cast<std::size_t>(start) > hay.size())
        return sqlite3_result_int64(ctx, 0);
    // Whole characters only: a match must start on a character boundary.
    std::size_t i = 0;
    while (i < hay.size()) {
        if (i + 1 >= static_cast<std::size_t>(start) && hay.compare(i, needle.size(), needle) == 0)
            return sqlite3_result_int64(ctx, static_cast<std::int64_t>(i + 1));
        i += static_cast<unsigned char>(hay[i]) >= 0x81 ? 2 : 1;
    }
    sqlite3_result_int64(ctx, 0);
}

void PatIndex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    std::string pattern = Text(argv[0]);
    std::string s = Text(argv[1]);
    if (pattern.empty() || pattern[0] != '%')
        return sqlite3_result_int64(ctx, LikeMatch(s, pattern) ? 1 : 0);
    std::string rest = pattern.substr(1);
    std::string tail = rest;
    // PATINDEX('%x%', s): the first place where the rest of the pattern matches.
    std::size_t pos = 0, gbk = 1;
    while (pos <= s.size()) {
        if (LikeMatch(s.substr(pos), rest))
            return sqlite3_result_int64(ctx, static_cast<std::int64_t>(gbk));
        if (pos == s.size()) break;
        std::size_t len = base::Utf8SequenceLength(static_cast<unsigned char>(s[pos]));
        gbk += static_cast<unsigned char>(s[pos]) < 0x80 ? 1 : 2;
        pos += len;
    }
    sqlite3_result_int64(ctx, 0);
}

void Replace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
    std::string s = Text(argv[0]), from = Text(argv[1]), to = Text(argv[2]);
    if (from.empty()) return ResultText(ctx, s);
    std::string folded = FoldAscii(s), needle = FoldAscii(from), out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t at = folded.find(needle, pos);
        if (at == std::string::npos) break;
        out.append(s, pos, at - pos);
        out += to;
        pos = at + from.size();
    }
    out.append(s, pos, std::string::npos);
    ResultText(ctx, out);
}

void Stuff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
    std::string s = Text(argv[0]);
    std::int64_t start = Int(argv[1]), len = Int(argv[2]);
    std::size_t total = base::GbkLength(s);
    if (start < 1 || static_cast<std::size_t>(start) > total || len < 0)
        return sqlite3_result_null(ctx);
    std::string ins = IsNull(argv[3]) ? "" : Text(argv[3]);
    std::string out = base::GbkLeft(s, static_cast<std::size_t>(start - 1)) + ins;
    std::size_t after = static_cast<std::size_t>(start + len);
    if (after <= total) out += base::GbkCopy(s, after, total - after + 1);
    ResultText(ctx, out);
}

void Space(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    std::int64_t n = Int(argv[0]);
    if (n < 0) return sqlite3_result_null(ctx);
    ResultText(ctx, std::string(static_cast<std::size_t>(std::min<std::int64_t>(n, 8000)), ' '));
}

void Replicate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    std::string s = Text(argv[0]), out;
    std::int64_t n = Int(argv[1]);
    if (n < 0) return sqlite3_result_null(ctx);
    for (std::int64_t i = 0; i < n && out.size() + s.size() <= 8000; ++i) out += s;
    ResultText(ctx, out);
}

void Str(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    double v = Real(argv[0]);
    std::int64_t length = argc > 1 && !IsNull(argv[1]) ? Int(argv[1]) : 10;
    std::int64_t decimals = argc > 2 && !IsNull(argv[2]) ? Int(argv[2]) : 0;
    if (length <= 0 || length > 8000) return sqlite3_result_null(ctx);
    decimals = std::clamp<std::int64_t>(decimals, 0, 16);
    std::string s = FormatFixed(v, static_cast<int>(decimals));
    // What does not fit loses decimals first, then shows as stars.
    while (static_cast<std::int64_t>(s.size()) > length && decimals > 0)
        s = FormatFixed(v, static_cast<int>(--decimals));
    if (static_cast<std::int64_t>(s.size()) > length)
        s = std::string(static_cast<std::size_t>(length), '*');
    ResultText(ctx, std::string(static_cast<std::size_t>(length) - s.size(), ' ') + s);
}

void Reverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    std::string s = Text(argv[0]), out;
    std::size_t i = 0;
    std::vector<std::string> chars;
    while (i < s.size()) {
        std::size_t len =
            std::min(base::Utf8SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        chars.push_back(s.substr(i, len));
        i += len;
    }
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
    ResultText(ctx, out);
}

std::uint32_t FirstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t len = std::min(base::Utf8SequenceLength(c), s.size());
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

std::string FromCodePoint(std::uint32_t cp) {
    std::string s;
    if (cp < 0x80)
        s += static_cast<char>(cp);
    else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

void Ascii(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    std::string g = ToGbkOrSelf(Text(argv[0]));
    if (g.empty()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<unsigned char>(g[0]));
}

void Char(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    std::int64_t n = Int(argv[0]);
    if (n < 0 || n > 255) return sqlite3_result_null(ctx);
    ResultText(ctx, n < 128 ? std::string(1, static_cast<char>(n))
                            : FromCodePoint(static_cast<std::uint32_t>(n)));
}

void NChar(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    std::int64_t n = Int(argv[0]);
    if (n < 0 || n > 0xFFFF) return sqlite3_result_null(ctx);
    ResultText(ctx, FromCodePoint(static_cast<std::uint32_t>(n)));
}

void Unicode(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    std::string s = Text(argv[0]);
    if (s.empty()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, FirstCodePoint(s));
}

void Soundex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    static const char* codes = "01230120022455012623010202";
    std::string s = Text(argv[0]), out;
    char last = 0;
    for (char ch : s) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (c < 'A' || c > 'Z') {
            if (out.empty()) continue;
            break;
        }
        char code = codes[c - 'A'];
        if (out.empty()) {
            out += c;
            last = code;
        } else if (code != '0' && code != last) {
            out += code;
            last = code;
        } else if (code == '0' && c != 'H' && c != 'W') {
            last = code;
        }
        if (out.size() == 4) break;
    }
    if (out.empty()) out = "0000";
    out.resize(4, '0');
    ResultText(ctx, out);
}

// ---- numbers ----

void Round(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    std::int64_t n = Int(argv[1]);
    bool truncate = argc > 2 && !IsNull(argv[2]) && Int(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        std::int64_t v = sqlite3_value_int64(argv[0]);
        if (n >= 0) return sqlite3_result_int64(ctx, v);
        std::int64_t p = 1;
        for (std::int64_t i = 0; i < -n && p < 1000000000000000000LL; ++i) p *= 10;
        std::int64_t q = v / p * p;
        std::int64_t r = v - q;
        if (!truncate && (r >= p / 2 + p % 2 || -r >= p / 2 + p % 2)) q += v < 0 ? -p : p;
        return sqlite3_result_int64(ctx, q);
    }
    double v = Real(argv[0]);
    if (truncate) {
        double p = std::pow(10.0, static_cast<double>(n));
        return sqlite3_result_double(ctx, std::trunc(v * p) / p);
    }
    if (n >= 0)
        return sqlite3_result_double(
            ctx, RoundHalfAway(v, static_cast<int>(std::min<std::int64_t>(n, 20))));
    double p = std::pow(10.0, static_cast<double>(-n));
    sqlite3_result_double(ctx, RoundHalfAway(v / p, 0) * p);
}

void Floor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    sqlite3_result_double(ctx, std::floor(Real(argv[0])));
}

void Ceiling(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    sqlite3_result_double(ctx, std::ceil(Real(argv[0])));
}

void Sign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        std::int64_t v = sqlite3_value_int64(argv[0]);
        return sqlite3_result_int64(ctx, v > 0 ? 1 : v < 0 ? -1 : 0);
    }
    double v = Real(argv[0]);
    sqlite3_result_double(ctx, v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0);
}

void Abs(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        std::int64_t v = sqlite3_value_int64(argv[0]);
        return sqlite3_result_int64(ctx, v < 0 ? -v : v);
    }
    sqlite3_result_double(ctx, std::fabs(Real(argv[0])));
}

void Power(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    double r = std::pow(Real(argv[0]), Real(argv[1]));
    // The result has the type of the base: an integer base gives an integer.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, static_cast<std::int64_t>(r));
    sqlite3_result_double(ctx, r);
}

template <double (*F)(double)>
void Math1(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    double r = F(Real(argv[0]));
    if (std::isnan(r) || std::isinf(r)) throw SqlException(3623, 16, "A domain error occurred.");
    sqlite3_result_double(ctx, r);
}

double Square(double x) {
    return x * x;
}
double Cot(double x) {
    return 1.0 / std::tan(x);
}
double Degrees(double x) {
    return x * 180.0 / M_PI;
}
double Radians(double x) {
    return x * M_PI / 180.0;
}
double Log(double x) {
    return std::log(x);
}
double Log10(double x) {
    return std::log10(x);
}
double Exp(double x) {
    return std::exp(x);
}
double Sqrt(double x) {
    return std::sqrt(x);
}
double Sin(double x) {
    return std::sin(x);
}
double Cos(double x) {
    return std::cos(x);
}
double Tan(double x) {
    return std::tan(x);
}
double Asin(double x) {
    return std::asin(x);
}
double Acos(double x) {
    return std::acos(x);
}
double Atan(double x) {
    return std::atan(x);
}

void Atn2(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, std::atan2(Real(argv[0]), Real(argv[1])));
}

void Pi(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_double(ctx, M_PI);
}

void Rand(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    static thread_local std::mt19937 engine{std::random_device{}()};
    if (argc > 0 && !IsNull(argv[0])) engine.seed(static_cast<unsigned>(Int(argv[0])));
    sqlite3_result_double(ctx, std::uniform_real_distribution<double>(0.0, 1.0)(engine));
}

void IsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_int(ctx, 0);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_int(ctx, 1);
    std::string s = Text(argv[0]);
    std::size_t i = s.find_first_not_of(' ');
    if (i != std::string::npos && (s[i] == '$')) s.erase(i, 1);
    double d;
    std::int64_t n;
    bool isInt;
    sqlite3_result_int(ctx, ParseNumberText(s, false, true, d, n, isInt) ? 1 : 0);
}

// ---- dates ----

enum class Part {
    Year,
    Quarter,
    Month,
    DayOfYear,
    Day,
    Week,
    Weekday,
    Hour,
    Minute,
    Second,
    Millisecond
};

Part ParsePart(const std::string& p) {
    static const std::pair<const char*, Part> parts[] = {
        {"year", Part::Year},       {"yy", Part::Year},
        {"yyyy", Part::Year},       {"quarter", Part::Quarter},
        {"qq", Part::Quarter},      {"q", Part::Quarter},
        {"month", Part::Month},     {"mm", Part::Month},
        {"m", Part::Month},         {"dayofyear", Part::DayOfYear},
        {"dy", Part::DayOfYear},    {"y", Part::DayOfYear},
        {"day", Part::Day},         {"dd", Part::Day},
        {"d", Part::Day},           {"week", Part::Week},
        {"wk", Part::Week},         {"ww", Part::Week},
        {"weekday", Part::Weekday}, {"dw", Part::Weekday},
        {"w", Part::Weekday},       {"hour", Part::Hour},
        {"hh", Part::Hour},         {"minute", Part::Minute},
        {"mi", Part::Minute},       {"n", Part::Minute},
        {"second", Part::Second},   {"ss", Part::Second},
        {"s", Part::Second},        {"millisecond", Part::Millisecond},
        {"ms", Part::Millisecond},
    };
    for (const auto& [name, part] : parts)
        if (p == name) return part;
    throw SqlException(155, 15, "'" + p + "' is not a recognized datepart option.",
                       ErrorScope::Batch);
}

DateTime DateArg(sqlite3_context* ctx, sqlite3_value* v) {
    DateTime dt;
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        std::string s = Text(v);
        if (ReadStoredDateTime(s, dt)) return dt;
        if (!ParseDateText(s, Host(ctx)->DateFormat(), dt))
            throw SqlException(241, 16, "Syntax error converting datetime from character string.",
                               ErrorScope::Batch);
        return dt;
    }
    return SerialToDateTime(Real(v));
}

long long DayNumber(const DateTime& d) {
    return DaysFromCivil(d.year, d.month, d.day);
}
int Weekday(const DateTime& d) {
    return static_cast<int>(((DayNumber(d) + 1) % 7 + 7) % 7) + 1;
}
int DayOfYear(const DateTime& d) {
    return static_cast<int>(DayNumber(d) - DaysFromCivil(d.year, 1, 1) + 1);
}
long long MsOfDay(const DateTime& d) {
    return ((d.hour * 60LL + d.minute) * 60 + d.second) * 1000 + d.millisecond;
}

std::int64_t PartValue(Part p, const DateTime& d) {
    switch (p) {
        case Part::Year:
            return d.year;
        case Part::Quarter:
            return (d.month - 1) / 3 + 1;
        case Part::Month:
            return d.month;
        case Part::DayOfYear:
            return DayOfYear(d);
        case Part::Day:
            return d.day;
        case Part::Week: {
            DateTime jan1{d.year, 1, 1};
            return (DayOfYear(d) + Weekday(jan1) - 2) / 7 + 1;
        }
        case Part::Weekday:
            return Weekday(d);
        case Part::Hour:
            return d.hour;
        case Part::Minute:
            return d.minute;
        case Part::Second:
            return d.second;
        case Part::Millisecond:
            return d.millisecond;
    }
    return 0;
}

void DateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
    Part p = ParsePart(Text(argv[0]));
    std::int64_t n = sqlite3_value_type(argv[1]) == SQLITE_FLOAT
                         ? static_cast<std::int64_t>(Real(argv[1]))
                         : Int(argv[1]);
    DateTime d = DateArg(ctx, argv[2]);
    DateTime r;
    if (p == Part::Year || p == Part::Quarter || p == Part::Month) {
        long long months = d.year * 12LL + (d.month - 1) +
                           n * (p == Part::Year      ? 12
                                : p == Part::Quarter ? 3
                                                     : 1);
        r = d;
        r.year = static_cast<int>(months / 12);
        r.month = static_cast<int>(months % 12) + 1;
        static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int dim = days[r.month - 1] +
                  (r.month == 2 && ((r.year % 4 == 0 && r.year % 100 != 0) || r.year % 400 == 0));
        if (r.day > dim) r.day = dim;
    } else {
        long long unit = p == Part::Hour          ? 3600000LL
                         : p == Part::Minute      ? 60000LL
                         : p == Part::Second      ? 1000LL
                         : p == Part::Millisecond ? 1LL
                         : p == Part::Week        ? 7 * 86400000LL
                                                  : 86400000LL;
        r = NormalizeDateTime(DayNumber(d), MsOfDay(d) + n * unit);
        if (p == Part::Millisecond) r = RoundToTicks(r);
    }
    if (r.year < 1753 || r.year > 9999)
        throw SqlException(517, 16, "Adding a value to a 'datetime' column caused overflow.");
    ResultText(ctx, StoreDateTime(r));
}

void DateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[1]) || IsNull(argv[2])) return sqlite3_result_null(ctx);
    Part p = ParsePart(Text(argv[0]));
    DateTime a = DateArg(ctx, argv[1]), b = DateArg(ctx, argv[2]);
    std::int64_t r = 0;
    long long da = DayNumber(a), db = DayNumber(b);
    switch (p) {
        case Part::Year:
            r = b.year - a.year;
            break;
        case Part::Quarter:
            r = (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
            break;
        case Part::Month:
            r = (b.year * 12 + b.month) - (a.year * 12 + a.month);
            break;
        case Part::DayOfYear:
        case Part::Day:
        case Part::Weekday:
            r = db - da;
            break;
        case Part::Week:
            r = ((db - (Weekday(b) - 1)) - (da - (Weekday(a) - 1))) / 7;
            break;
        case Part::Hour:
            r = (db * 24 + b.hour) - (da * 24 + a.hour);
            break;
        case Part::Minute:
            r = (db * 1440 + b.hour * 60 + b.minute) - (da * 1440 + a.hour * 60 + a.minute);
            break;
        case Part::Second:
            r = (db * 86400 + MsOfDay(b) / 1000) - (da * 86400 + MsOfDay(a) / 1000);
            break;
        case Part::Millisecond:
            r = (db * 86400000 + MsOfDay(b)) - (da * 86400000 + MsOfDay(a));
            break;
    }
    sqlite3_result_int64(ctx, r);
}

void DatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[1])) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, PartValue(ParsePart(Text(argv[0])), DateArg(ctx, argv[1])));
}

void DateName(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[1])) return sqlite3_result_null(ctx);
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    static const char* const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    Part p = ParsePart(Text(argv[0]));
    DateTime d = DateArg(ctx, argv[1]);
    if (p == Part::Month) return ResultText(ctx, months[d.month - 1]);
    if (p == Part::Weekday) return ResultText(ctx, days[Weekday(d) - 1]);
    ResultText(ctx, std::to_string(PartValue(p, d)));
}

void GetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultText(ctx, StoreDateTime(Now()));
}

void IsDateFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_int(ctx, 0);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
    DateTime dt;
    std::string s = Text(argv[0]);
    bool ok =
        ReadStoredDateTime(s, dt) || (!s.empty() && ParseDateText(s, Host(ctx)->DateFormat(), dt));
    sqlite3_result_int(ctx, ok ? 1 : 0);
}

// ---- the catalog ----

void ObjectIdFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Result(ctx, Host(ctx)->ObjectId(Text(argv[0])));
}
void ObjectNameFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    Result(ctx, Host(ctx)->ObjectNameOf(Int(argv[0])));
}
void ColNameFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    Result(ctx, Host(ctx)->ColumnName(Int(argv[0]), Int(argv[1])));
}
void ColLengthFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    Result(ctx, Host(ctx)->ColumnLength(Text(argv[0]), Text(argv[1])));
}
void DbIdFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Result(ctx, Host(ctx)->DatabaseId(argc > 0 && !IsNull(argv[0]) ? Text(argv[0]) : ""));
}
void DbNameFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Result(ctx, Host(ctx)->DatabaseName(argc > 0 && !IsNull(argv[0]) ? Int(argv[0]) : 0));
}
void UserNameFn(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultText(ctx, Host(ctx)->UserName());
}
void LoginNameFn(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultText(ctx, Host(ctx)->LoginName());
}
void HostNameFn(sqlite3_context* ctx, int, sqlite3_value**) {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) name[0] = 0;
    ResultText(ctx, name);
}
void VariableFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Result(ctx, Host(ctx)->VariableValue(Text(argv[0])));
}
void AssignFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Value v = Arg(argv[1]);
    Host(ctx)->SetVariable(Text(argv[0]), v);
    Result(ctx, v);
}
// The value of the last argument, after all of them were evaluated in order.
void LastFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_result_value(ctx, argv[argc - 1]);
}
void SubqueryRows(sqlite3_context*, int, sqlite3_value**) {
    throw SqlException(512, 16,
                       "Subquery returned more than 1 value. This is not permitted when the "
                       "subquery follows =, !=, "
                       "<, <= , >, >= or when the subquery is used as an expression.");
}
void AppNameFn(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultText(ctx, "");
}

int CollateSS(void*, int na, const void* a, int nb, const void* b) {
    return CompareText(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(na)),
                       std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(nb)));
}

struct Def {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

}  // namespace

std::int64_t PackType(const SqlType& t) {
    return static_cast<std::int64_t>(t.kind) |
           (static_cast<std::int64_t>(t.precision & 0xFF) << 8) |
           (static_cast<std::int64_t>(t.scale & 0xFF) << 16) |
           (static_cast<std::int64_t>(t.length) << 24);
}

SqlType UnpackType(std::int64_t p) {
    SqlType t;
    t.kind = static_cast<TypeKind>(p & 0xFF);
    t.precision = static_cast<int>((p >> 8) & 0xFF);
    t.scale = static_cast<int>((p >> 16) & 0xFF);
    t.length = static_cast<int>(p >> 24);
    return t;
}

std::string EncodeError(const SqlException& e) {
    return "\x01" + std::to_string(e.Number()) + "|" + std::to_string(e.Severity()) + "|" +
           (e.Scope() == ErrorScope::Batch ? "B" : "S") + "|" + e.Text();
}

bool DecodeError(const std::string& m, int& number, int& severity, bool& batch, std::string& text) {
    std::size_t start = m.find('\x01');
    if (start == std::string::npos) return false;
    std::size_t a = m.find('|', start), b = m.find('|', a + 1), c = m.find('|', b + 1);
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return false;
    number = std::atoi(m.c_str() + start + 1);
    severity = std::atoi(m.c_str() + a + 1);
    batch = m[b + 1] == 'B';
    text = m.substr(c + 1);
    return true;
}

void RegisterBuiltins(Connection& connection, FunctionHost* host) {
    sqlite3* db = connection.Handle();
    sqlite3_create_collation_v2(db, "SS", SQLITE_UTF8, nullptr, CollateSS, nullptr);
    static const Def defs[] = {
        {"ss_cv", 4, Guarded<Convert>, true},
        {"ss_cv", 5, Guarded<Convert>, true},
        {"ss_cat", 2, Guarded<Concat>, true},
        {"ss_div", 2, Guarded<Divide>, true},
        {"ss_mod", 2, Guarded<Modulo>, true},
        {"ss_xor", 2, Guarded<Xor>, true},
        {"ss_int", 1, Guarded<IntResult>, true},
        {"ss_notnull", 4, Guarded<NotNull>, true},
        {"ss_like", 2, Guarded<Like>, true},
        {"ss_like", 3, Guarded<Like>, true},
        {"ss_substring", 3, Guarded<Substring>, true},
        {"ss_left", 2, Guarded<Left>, true},
        {"ss_right", 2, Guarded<Right>, true},
        {"ss_len", 1, Guarded<Len>, true},
        {"ss_datalength", 1, Guarded<DataLength>, true},
        {"ss_ltrim", 1, Guarded<LTrim>, true},
        {"ss_rtrim", 1, Guarded<RTrim>, true},
        {"ss_charindex", 2, Guarded<CharIndex>, true},
        {"ss_charindex", 3, Guarded<CharIndex>, true},
        {"ss_patindex", 2, Guarded<PatIndex>, true},
        {"ss_replace", 3, Guarded<Replace>, true},
        {"ss_stuff", 4, Guarded<Stuff>, true},
        {"ss_space", 1, Guarded<Space>, true},
        {"ss_replicate", 2, Guarded<Replicate>, true},
        {"ss_str", 1, Guarded<Str>, true},
        {"ss_str", 2, Guarded<Str>, true},
        {"ss_str", 3, Guarded<Str>, true},
        {"ss_reverse", 1, Guarded<Reverse>, true},
        {"ss_ascii", 1, Guarded<Ascii>, true},
        {"ss_char", 1, Guarded<Char>, true},
        {"ss_nchar", 1, Guarded<NChar>, true},
        {"ss_unicode", 1, Guarded<Unicode>, true},
        {"ss_soundex", 1, Guarded<Soundex>, true},
        {"ss_round", 2, Guarded<Round>, true},
        {"ss_round", 3, Guarded<Round>, true},
        {"ss_floor", 1, Guarded<Floor>, true},
        {"ss_ceiling", 1, Guarded<Ceiling>, true},
        {"ss_sign", 1, Guarded<Sign>, true},
        {"ss_abs", 1, Guarded<Abs>, true},
        {"ss_power", 2, Guarded<Power>, true},
        {"ss_sqrt", 1, Guarded<Math1<Sqrt>>, true},
        {"ss_square", 1, Guarded<Math1<Square>>, true},
        {"ss_exp", 1, Guarded<Math1<Exp>>, true},
        {"ss_log", 1, Guarded<Math1<Log>>, true},
        {"ss_log10", 1, Guarded<Math1<Log10>>, true},
        {"ss_sin", 1, Guarded<Math1<Sin>>, true},
        {"ss_cos", 1, Guarded<Math1<Cos>>, true},
        {"ss_tan", 1, Guarded<Math1<Tan>>, true},
        {"ss_cot", 1, Guarded<Math1<Cot>>, true},
        {"ss_asin", 1, Guarded<Math1<Asin>>, true},
        {"ss_acos", 1, Guarded<Math1<Acos>>, true},
        {"ss_atan", 1, Guarded<Math1<Atan>>, true},
        {"ss_degrees", 1, Guarded<Math1<Degrees>>, true},
        {"ss_radians", 1, Guarded<Math1<Radians>>, true},
        {"ss_atn2", 2, Guarded<Atn2>, true},
        {"ss_pi", 0, Guarded<Pi>, true},
        {"ss_rand", 0, Guarded<Rand>, false},
        {"ss_rand", 1, Guarded<Rand>, false},
        {"ss_isnumeric", 1, Guarded<IsNumeric>, true},
        {"ss_isdate", 1, Guarded<IsDateFn>, false},
        {"ss_dateadd", 3, Guarded<DateAdd>, false},
        {"ss_datediff", 3, Guarded<DateDiff>, false},
        {"ss_datepart", 2, Guarded<DatePart>, false},
        {"ss_datename", 2, Guarded<DateName>, false},
        {"ss_getdate", 0, Guarded<GetDate>, false},
        {"ss_object_id", 1, Guarded<ObjectIdFn>, false},
        {"ss_object_name", 1, Guarded<ObjectNameFn>, false},
        {"ss_col_name", 2, Guarded<ColNameFn>, false},
        {"ss_col_length", 2, Guarded<ColLengthFn>, false},
        {"ss_db_id", 0, Guarded<DbIdFn>, false},
        {"ss_db_id", 1, Guarded<DbIdFn>, false},
        {"ss_db_name", 0, Guarded<DbNameFn>, false},
        {"ss_db_name", 1, Guarded<DbNameFn>, false},
        {"ss_user_name", 0, Guarded<UserNameFn>, false},
        {"ss_user_name", 1, Guarded<UserNameFn>, false},
        {"ss_suser_name", 0, Guarded<LoginNameFn>, false},
        {"ss_suser_name", 1, Guarded<LoginNameFn>, false},
        {"ss_host_name", 0, Guarded<HostNameFn>, false},
        {"ss_app_name", 0, Guarded<AppNameFn>, false},
        {"ss_var", 1, Guarded<VariableFn>, false},
        {"ss_assign", 2, Guarded<AssignFn>, false},
        {"ss_last", -1, Guarded<LastFn>, false},
        {"ss_subquery_rows", 0, Guarded<SubqueryRows>, false},
    };
    for (const Def& d : defs) {
        int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, d.name, d.args, flags, host, d.fn, nullptr, nullptr,
                                   nullptr);
    }
}

}  // namespace sqlserver
