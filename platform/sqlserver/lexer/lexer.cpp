#include "platform/sqlserver/lexer/lexer.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "platform/base/strutils.h"
#include "platform/sqlserver/errors.h"

namespace sqlserver {
namespace {

// Character classes by table: the lexer runs on every batch.
struct CharClasses {
    bool start[256] = {};
    bool part[256] = {};
    bool digit[256] = {};
    bool space[256] = {};
    CharClasses() {
        for (int c = 0; c < 256; ++c) {
            bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            digit[c] = c >= '0' && c <= '9';
            start[c] = alpha || c == '_' || c == '#' || c >= 0x80;
            part[c] = start[c] || digit[c] || c == '$' || c == '@';
            space[c] = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
        }
    }
};
const CharClasses kClasses;

bool IsNameStart(unsigned char c) {
    return kClasses.start[c];
}
bool IsNameChar(unsigned char c) {
    return kClasses.part[c];
}
bool IsDigit(unsigned char c) {
    return kClasses.digit[c];
}

// True when the text is valid UTF-8 without NUL bytes; `bad` receives the offset of the fault.
bool ValidText(std::string_view s, std::size_t& bad) {
    std::size_t i = 0;
    while (i < s.size()) {
        // Runs of ASCII without NUL, as most batches are whole, go eight bytes at a time.
        constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
        while (i + 8 <= s.size()) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            if ((((w - ones) & ~w) | w) & highs) break;
            i += 8;
        }
        if (i >= s.size()) break;
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0) {
            bad = i;
            return false;
        }
        std::size_t len = c < 0x80             ? 1
                          : (c & 0xE0) == 0xC0 ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 0;
        if (len == 0 || i + len > s.size() || (len == 2 && c < 0xC2)) {
            bad = i;
            return false;
        }
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                bad = i;
                return false;
            }
        i += len;
    }
    return true;
}

int LineAt(std::string_view s, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < s.size(); ++i)
        if (s[i] == '\n') ++line;
    return line;
}

// A name may be at most 128 characters long.
void CheckNameLength(std::string_view name, int line) {
    constexpr std::size_t MaxName = 128;
    if (name.size() <= MaxName) return;  // no more characters than bytes
    std::size_t characters = 0, prefixEnd = name.size();
    for (std::size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        if (++characters > MaxName) {
            prefixEnd = i;
            break;
        }
    }
    if (characters <= MaxName) return;
    throw SqlException(103, 15,
                       "The identifier that starts with '" +
                           std::string(name.substr(0, prefixEnd)) +
                           "' is too long. Maximum length is 128.",
                       ErrorScope::Batch, line);
}

// A token as the scanner reads it: its text a view into the batch, or into the scanner's
// buffer where quotes were doubled.
struct TokenView {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    int line = 1;
    std::size_t offset = 0;
    std::size_t length = 0;
    bool quoted = false;
};

bool IsWord(const TokenView& t, std::string_view word) {
    return t.kind == TokenKind::Identifier && !t.quoted && EqualsNoCase(t.text, word);
}

// SET QUOTED_IDENTIFIER takes effect where the parser meets it: the text after
// `SET QUOTED_IDENTIFIER ON` (or ANSI_DEFAULTS, alone or in a list of options) reads double
// quotes as names, in the same batch. Followed token by token: the names since the last SET,
// while only names and commas stand after it.
class QuotedIdentifierSetting {
public:
    void Follow(const TokenView& t, bool& quotedIdentifier) {
        if (t.kind == TokenKind::Operator && t.text == ",") return;
        if (t.kind != TokenKind::Identifier) {
            inSet_ = false;
            return;
        }
        // Only names of the lengths of the words below count.
        const std::size_t n = t.text.size();
        if (t.quoted || (n != 2 && n != 3 && n != 13 && n != 17)) return;
        if (IsWord(t, "set")) {
            inSet_ = true;
            named_ = false;
        } else if (IsWord(t, "on") || IsWord(t, "off")) {
            if (inSet_ && named_) quotedIdentifier = IsWord(t, "on");
        } else if (IsWord(t, "quoted_identifier") || IsWord(t, "ansi_defaults")) {
            named_ = true;
        }
    }

private:
    bool inSet_ = false;
    bool named_ = false;
};

// Skips a /* */ comment from its opening mark, counting the lines it spans. Comments nest, as
// SQL Server's do.
void SkipBlockComment(std::string_view s, std::size_t& i, int& line, int startLine) {
    const std::size_t n = s.size();
    int depth = 0;
    while (i < n) {
        if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
            ++depth;
            i += 2;
        } else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') {
            i += 2;
            if (--depth == 0) return;
        } else {
            if (s[i] == '\n') ++line;
            ++i;
        }
    }
    throw SqlException(113, 15, "Missing end comment mark '*/'.", ErrorScope::Batch, startLine);
}

// Reads a quoted text or name from just past its opening quote to its `close`, a doubled close
// standing for one; moves `i` past it and counts the lines it spans. The value is a view into
// `s` when no close was doubled, else into `buffer`, which the caller has reserved the size of
// `s` for (so that the views into it stay valid).
std::string_view ReadQuoted(std::string_view s, std::size_t& i, char close, int& line,
                            int startLine, std::string& buffer) {
    const std::size_t n = s.size();
    const std::size_t from = i;
    std::size_t copied = std::string::npos;  // where in `buffer` the value starts, once copied
    while (i < n) {
        // The run up to the next quote goes in one piece.
        std::size_t next = s.find(close, i);
        if (next == std::string_view::npos) next = n;
        for (std::size_t k = i; k < next; ++k) line += s[k] == '\n';
        if (copied != std::string::npos) buffer.append(s.substr(i, next - i));
        i = next;
        if (i >= n) break;
        if (i + 1 < n && s[i + 1] == close) {
            if (copied == std::string::npos) {
                copied = buffer.size();
                buffer.append(s.substr(from, i - from));
            }
            buffer += close;
            i += 2;
            continue;
        }
        ++i;
        if (copied == std::string::npos) return s.substr(from, i - 1 - from);
        return std::string_view(buffer).substr(copied);
    }
    std::string value(copied == std::string::npos ? s.substr(from)
                                                  : std::string_view(buffer).substr(copied));
    throw SqlException(105, 15,
                       "Unclosed quotation mark before the character string '" + value + "'.",
                       ErrorScope::Batch, startLine);
}

// Reads a number from its first digit (or point) and tells its kind: money after a '$', float
// with an exponent, decimal with a point.
TokenKind ReadNumber(std::string_view s, std::size_t& i, bool money) {
    const std::size_t n = s.size();
    bool dot = false, exp = false;
    while (i < n) {
        char d = s[i];
        if (IsDigit(static_cast<unsigned char>(d))) {
            ++i;
        } else if (d == '.' && !dot && !exp) {
            dot = true;
            ++i;
        } else if ((d == 'e' || d == 'E') && !exp && !money) {
            std::size_t j = i + 1;
            if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
            if (j >= n || !IsDigit(static_cast<unsigned char>(s[j]))) break;
            exp = true;
            i = j;
        } else {
            break;
        }
    }
    return money ? TokenKind::Money
           : exp ? TokenKind::Float
           : dot ? TokenKind::Decimal
                 : TokenKind::Integer;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool IsLiteral(TokenKind kind) {
    return kind == TokenKind::String || kind == TokenKind::Integer || kind == TokenKind::Decimal ||
           kind == TokenKind::Float || kind == TokenKind::Hex || kind == TokenKind::Money;
}

namespace {

// Reads the tokens of a batch one after the other and hands each to `emit`, the end last.
// Views into quoted texts whose quotes were doubled point into `buffer`.
template <typename Emit>
void Scan(std::string_view s, bool quotedIdentifier, std::string& buffer, Emit&& emit) {
    std::size_t bad = 0;
    if (!ValidText(s, bad)) {
        int line = LineAt(s, bad);
        throw SqlException(170, 15, "Line " + std::to_string(line) + ": Incorrect syntax near '?'.",
                           ErrorScope::Batch, line);
    }
    buffer.clear();
    buffer.reserve(s.size());
    QuotedIdentifierSetting setting;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto add = [&](TokenKind kind, std::string_view text, std::size_t start, int startLine,
                   bool quoted = false) {
        TokenView t;
        t.kind = kind;
        t.text = text;
        t.line = startLine;
        t.offset = start;
        t.length = i - start;
        t.quoted = quoted;
        emit(t);
        setting.Follow(t, quotedIdentifier);
    };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (kClasses.space[c]) {
            ++i;
            continue;
        }
        std::size_t start = i;
        int startLine = line;
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            SkipBlockComment(s, i, line, startLine);
            continue;
        }
        if (c == '\'' || (c == '"' && !quotedIdentifier) ||
            ((c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'')) {
            if (c != '\'' && c != '"') ++i;
            char quote = s[i++];
            std::string_view value = ReadQuoted(s, i, quote, line, startLine, buffer);
            add(TokenKind::String, value, start, startLine);
            continue;
        }
        if (c == '"' || c == '[') {
            ++i;
            std::string_view value =
                ReadQuoted(s, i, c == '"' ? '"' : ']', line, startLine, buffer);
            CheckNameLength(value, startLine);
            add(TokenKind::Identifier, value, start, startLine, true);
            continue;
        }
        if (c == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            i += 2;
            while (i < n && std::isxdigit(static_cast<unsigned char>(s[i]))) ++i;
            add(TokenKind::Hex, s.substr(start + 2, i - start - 2), start, startLine);
            continue;
        }
        if (IsDigit(c) ||
            (c == '.' && i + 1 < n && IsDigit(static_cast<unsigned char>(s[i + 1]))) ||
            (c == '$' && i + 1 < n &&
             (IsDigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '.'))) {
            bool money = c == '$';
            if (money) ++i;
            std::size_t numStart = i;
            TokenKind kind = ReadNumber(s, i, money);
            add(kind, s.substr(numStart, i - numStart), start, startLine);
            continue;
        }
        if (c == '@') {
            bool global = i + 1 < n && s[i + 1] == '@';
            i += global ? 2 : 1;
            while (i < n && IsNameChar(static_cast<unsigned char>(s[i]))) ++i;
            CheckNameLength(s.substr(start, i - start), startLine);
            add(global ? TokenKind::GlobalVariable : TokenKind::Variable,
                s.substr(start, i - start), start, startLine);
            continue;
        }
        if (IsNameStart(c)) {
            while (i < n && IsNameChar(static_cast<unsigned char>(s[i]))) ++i;
            CheckNameLength(s.substr(start, i - start), startLine);
            add(TokenKind::Identifier, s.substr(start, i - start), start, startLine);
            continue;
        }
        static constexpr std::string_view twoChar[] = {"<>", "!=", "<=", ">=", "!<", "!>"};
        bool matched = false;
        if (i + 1 < n) {
            for (std::string_view op : twoChar)
                if (s[i] == op[0] && s[i + 1] == op[1]) {
                    i += 2;
                    add(TokenKind::Operator, op, start, startLine);
                    matched = true;
                    break;
                }
        }
        if (matched) continue;
        if (std::string_view("+-*/%=<>&|^~(),.;:!").find(static_cast<char>(c)) !=
            std::string_view::npos) {
            ++i;
            add(TokenKind::Operator, s.substr(start, 1), start, startLine);
            continue;
        }
        ++i;
        throw SqlException(170, 15,
                           "Line " + std::to_string(startLine) + ": Incorrect syntax near '" +
                               std::string(s.substr(start, 1)) + "'.",
                           ErrorScope::Batch, startLine);
    }
    TokenView end;
    end.kind = TokenKind::End;
    end.line = line;
    end.offset = n;
    emit(end);
}

// Writes a batch's shape token by token: each literal as a placeholder of its kind, each line
// where a token starts on a new one.
class ShapeWriter {
public:
    explicit ShapeWriter(std::string& key) : key_(key) {}
    void Add(const TokenView& t);

private:
    std::string& key_;
    int line_ = 1;
    bool afterLike_ = false;  // the token before was LIKE or ESCAPE
};

void ShapeWriter::Add(const TokenView& t) {
    std::string& key = key_;
    const bool afterLike = afterLike_;
    afterLike_ = t.kind == TokenKind::Identifier && !t.quoted &&
                 ((t.text.size() == 4 && base::SameText(t.text, "like")) ||
                  (t.text.size() == 6 && base::SameText(t.text, "escape")));
    switch (t.kind) {
        case TokenKind::String:
            // A LIKE pattern and its escape keep their text: the translation reads the
            // pattern's literal prefix as an index range.
            if (afterLike) {
                key += "\x01L";
                key += std::to_string(t.text.size());
                key += ':';
                key += t.text;
            } else {
                key += "\x01S";
            }
            break;
        case TokenKind::Integer: {
            // Integers that do not fit an int are numeric literals: a kind of their own.
            // Their digits, like a decimal's, make their numeric type; a plan made for one
            // type is made anew for another (the statement runner checks the types).
            std::size_t nz = t.text.find_first_not_of('0');
            std::string_view digits = nz == std::string::npos ? std::string_view("0")
                                                              : std::string_view(t.text).substr(nz);
            bool fits = digits.size() < 10 || (digits.size() == 10 && digits <= "2147483647");
            key += fits ? "\x01I" : "\x01N";
            break;
        }
        case TokenKind::Decimal:
            key += "\x01D";
            break;
        case TokenKind::Float:
            key +=
                "\x01"
                "F";
            break;
        case TokenKind::Hex:
            key += "\x01H";
            break;
        case TokenKind::Money:
            key += "\x01M";
            break;
        case TokenKind::Identifier:
            key += '\x02';
            if (t.quoted) key += '[';
            key += t.text;
            break;
        default:
            key += '\x02';
            key += t.text;
            break;
    }
    if (t.line != line_) {
        line_ = t.line;
        key += '\x03';
        key += std::to_string(t.line);
    }
}

}  // namespace

std::vector<Token> Tokenize(std::string_view s, bool quotedIdentifier) {
    std::vector<Token> tokens;
    tokens.reserve(s.size() / 4 + 4);
    int slot = 0;
    std::string buffer;
    Scan(s, quotedIdentifier, buffer, [&](const TokenView& v) {
        Token& t = tokens.emplace_back();
        t.kind = v.kind;
        t.text = v.text;
        t.line = v.line;
        t.offset = v.offset;
        t.length = v.length;
        t.quoted = v.quoted;
        if (IsLiteral(v.kind)) t.slot = slot++;
    });
    return tokens;
}

void ReadShape(std::string_view s, bool quotedIdentifier, BatchShape& shape) {
    shape.key.clear();
    shape.key.reserve(s.size() + 16);
    shape.literals.clear();
    ShapeWriter writer(shape.key);
    Scan(s, quotedIdentifier, shape.buffer, [&](const TokenView& t) {
        writer.Add(t);
        if (IsLiteral(t.kind)) shape.literals.push_back({t.kind, t.text});
    });
}

}  // namespace sqlserver
