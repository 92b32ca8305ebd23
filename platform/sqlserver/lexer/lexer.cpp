#include "platform/sqlserver/lexer/lexer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/lexer/shapeparts.h"

namespace sqlserver {
namespace {

// Character classes by table: the lexer runs on every batch. `kind` tells what a token
// starting with the byte may be; `part` the bytes a name goes on with.
enum class CharKind : unsigned char {
    Stray,        // no token starts here
    End,          // NUL, which a valid text holds none of: the end of the text
    Blank,        // blanks and line ends
    Name,         // a letter, '_', '#' or a byte of a character beyond ASCII
    LetterN,      // a name, or N'text'
    Digit,        // a number
    Zero,         // a number, or 0x1F
    Quote,        // 'text'
    DoubleQuote,  // "text" or "name"
    Bracket,      // [name]
    Dot,          // an operator, or .5
    Dollar,       // $12.50
    At,           // @name, @@name
    Minus,        // an operator, or a -- comment
    Slash,        // an operator, or a /* */ comment
    Operator,     // + * % = < > & | ^ ~ ( ) , ; : !
};

struct CharClasses {
    CharKind kind[256] = {};
    bool part[256] = {};
    bool digit[256] = {};
    bool hex[256] = {};
    CharClasses() {
        for (int c = 0; c < 256; ++c) {
            bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            bool start = alpha || c == '_' || c == '#' || c >= 0x80;
            digit[c] = c >= '0' && c <= '9';
            hex[c] = digit[c] || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            part[c] = start || digit[c] || c == '$' || c == '@';
            if (start) kind[c] = c == 'N' || c == 'n' ? CharKind::LetterN : CharKind::Name;
            if (digit[c]) kind[c] = c == '0' ? CharKind::Zero : CharKind::Digit;
        }
        kind[0] = CharKind::End;
        for (unsigned char c : std::string_view(" \t\r\n\v\f")) kind[c] = CharKind::Blank;
        for (unsigned char c : std::string_view("+*%=<>&|^~(),;:!")) kind[c] = CharKind::Operator;
        kind[static_cast<unsigned char>('\'')] = CharKind::Quote;
        kind[static_cast<unsigned char>('"')] = CharKind::DoubleQuote;
        kind[static_cast<unsigned char>('[')] = CharKind::Bracket;
        kind[static_cast<unsigned char>('.')] = CharKind::Dot;
        kind[static_cast<unsigned char>('$')] = CharKind::Dollar;
        kind[static_cast<unsigned char>('@')] = CharKind::At;
        kind[static_cast<unsigned char>('-')] = CharKind::Minus;
        kind[static_cast<unsigned char>('/')] = CharKind::Slash;
    }
};
const CharClasses kClasses;

bool IsDigit(char c) {
    return kClasses.digit[static_cast<unsigned char>(c)];
}

// Where the name (or variable) whose first characters end at `i` ends.
std::size_t NameEnd(std::string_view s, std::size_t i) {
    while (i < s.size() && kClasses.part[static_cast<unsigned char>(s[i])]) ++i;
    return i;
}

// True when the text is valid UTF-8 without NUL bytes; `bad` receives the offset of the fault.
bool ValidText(std::string_view s, std::size_t& bad) {
    // Runs of ASCII without NUL, as most batches are whole, go eight bytes at a time.
    auto plainAt = [&](std::size_t at) {
        constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
        std::uint64_t w;
        std::memcpy(&w, s.data() + at, 8);
        return ((((w - ones) & ~w) | w) & highs) == 0;
    };
    std::size_t i = 0;
    while (i < s.size()) {
        while (i + 8 <= s.size() && plainAt(i)) i += 8;
        if (i >= s.size()) break;
        // The last few bytes, as the last eight.
        if (i + 8 > s.size() && s.size() >= 8 && plainAt(s.size() - 8)) break;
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

// A name may be at most 128 characters long: one of more bytes may still be shorter.
constexpr std::size_t MaxName = 128;

void CheckLongName(std::string_view name, int line) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        if (++characters > MaxName)
            throw SqlException(103, 15,
                               "The identifier that starts with '" +
                                   std::string(name.substr(0, i)) +
                                   "' is too long. Maximum length is 128.",
                               ErrorScope::Batch, line);
    }
}

void CheckNameLength(std::string_view name, int line) {
    if (name.size() > MaxName) CheckLongName(name, line);  // no more characters than bytes
}

// The words a plain name may be that the scanner and the shape look for.
enum class Word : unsigned char {
    None,
    Set,
    On,
    Off,
    QuotedIdentifier,
    AnsiDefaults,
    Like,
    Escape
};

// True when `name` is `word` (in lower case) but for the case of its ASCII letters.
bool IsWordText(std::string_view name, std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

Word WordOf(std::string_view name) {
    switch (name.size()) {
        case 2:
            return IsWordText(name, "on") ? Word::On : Word::None;
        case 3:
            return IsWordText(name, "set")   ? Word::Set
                   : IsWordText(name, "off") ? Word::Off
                                             : Word::None;
        case 4:
            return IsWordText(name, "like") ? Word::Like : Word::None;
        case 6:
            return IsWordText(name, "escape") ? Word::Escape : Word::None;
        case 13:
            return IsWordText(name, "ansi_defaults") ? Word::AnsiDefaults : Word::None;
        case 17:
            return IsWordText(name, "quoted_identifier") ? Word::QuotedIdentifier : Word::None;
        default:
            return Word::None;
    }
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
    Word word = Word::None;  // a plain name: which of the words above it is
};

// SET QUOTED_IDENTIFIER takes effect where the parser meets it: the text after
// `SET QUOTED_IDENTIFIER ON` (or ANSI_DEFAULTS, alone or in a list of options) reads double
// quotes as names, in the same batch. Followed token by token: the names since the last SET,
// while only names and commas stand after it.
class QuotedIdentifierSetting {
public:
    void Follow(const TokenView& t, bool& quotedIdentifier) {
        if (t.kind != TokenKind::Identifier) {
            if (t.kind != TokenKind::Operator || t.text != ",") inSet_ = false;
            return;
        }
        switch (t.word) {
            case Word::Set:
                inSet_ = true;
                named_ = false;
                break;
            case Word::On:
            case Word::Off:
                if (inSet_ && named_) quotedIdentifier = t.word == Word::On;
                break;
            case Word::QuotedIdentifier:
            case Word::AnsiDefaults:
                named_ = true;
                break;
            default:
                break;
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
// standing for one; moves `at` past it and counts the lines it spans. The value is a view into
// `s` when no close was doubled, else into `buffer`, which the caller has reserved the size of
// `s` for (so that the views into it stay valid). The place and the lines are counted in
// locals: a caller's through its references would be stored at every byte.
std::string_view ReadQuoted(std::string_view s, std::size_t& at, char close, int& line,
                            int startLine, std::string& buffer) {
    const std::size_t n = s.size();
    const std::size_t from = at;
    std::size_t i = at;
    int ends = 0;                            // the line ends met
    std::size_t run = i;                     // where the text not yet copied starts
    std::size_t copied = std::string::npos;  // where in `buffer` the value starts, once copied
    for (; i < n; ++i) {
        // Most texts are short: a byte at a time beats a search for the close.
        const char c = s[i];
        ends += c == '\n';
        if (c != close) continue;
        if (i + 1 < n && s[i + 1] == close) {
            if (copied == std::string::npos) copied = buffer.size();
            buffer.append(s.substr(run, i + 1 - run));  // the run and one close for two
            run = ++i + 1;
            continue;
        }
        at = i + 1;
        line += ends;
        if (copied == std::string::npos) return s.substr(from, i - from);
        buffer.append(s.substr(run, i - run));
        return std::string_view(buffer).substr(copied);
    }
    std::string value(s.substr(from));
    if (copied != std::string::npos) {
        buffer.append(s.substr(run));
        value = buffer.substr(copied);
    }
    throw SqlException(105, 15,
                       "Unclosed quotation mark before the character string '" + value + "'.",
                       ErrorScope::Batch, startLine);
}

// Reads a number from its first digit (or point) and tells its kind: money after a '$', float
// with an exponent, decimal with a point.
TokenKind ReadNumber(std::string_view s, std::size_t& at, bool money) {
    const std::size_t n = s.size();
    std::size_t i = at;  // a local, as in ReadQuoted
    bool dot = false, exp = false;
    for (;;) {
        while (i < n && IsDigit(s[i])) ++i;
        if (i >= n) break;
        const char d = s[i];
        if (d == '.' && !dot && !exp) {
            dot = true;
            ++i;
        } else if ((d == 'e' || d == 'E') && !exp && !money) {
            std::size_t j = i + 1;
            if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
            if (j >= n || !IsDigit(s[j])) break;
            exp = true;
            i = j;
        } else {
            break;
        }
    }
    at = i;
    return money ? TokenKind::Money
           : exp ? TokenKind::Float
           : dot ? TokenKind::Decimal
                 : TokenKind::Integer;
}

// Reads a number from its '$' (money) or its first digit or point, as ReadNumber; `text` its
// digits.
TokenKind ReadNumberText(std::string_view s, std::size_t& i, bool money, std::string_view& text) {
    if (money) ++i;
    const std::size_t digits = i;
    const TokenKind kind = ReadNumber(s, i, money);
    text = s.substr(digits, i - digits);
    return kind;
}

// Reads a binary literal from its "0x"; gives its hex digits.
std::string_view ReadHex(std::string_view s, std::size_t& at) {
    const std::size_t digits = at + 2;
    std::size_t i = digits;  // a local, as in ReadQuoted
    while (i < s.size() && kClasses.hex[static_cast<unsigned char>(s[i])]) ++i;
    at = i;
    return s.substr(digits, i - digits);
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

// A byte no token starts with.
[[noreturn]] void RaiseStray(std::string_view s, std::size_t at, int line) {
    throw SqlException(170, 15,
                       "Line " + std::to_string(line) + ": Incorrect syntax near '" +
                           std::string(s.substr(at, 1)) + "'.",
                       ErrorScope::Batch, line);
}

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
    // The byte at `k`, NUL past the end: a valid text holds none.
    auto at = [&](std::size_t k) { return k < n ? s[k] : '\0'; };
    TokenView t;
    std::size_t start = 0;
    auto operatorOf = [&](std::size_t length) {
        i += length;
        t.kind = TokenKind::Operator;
        t.text = s.substr(start, length);
    };
    auto number = [&](bool money) { t.kind = ReadNumberText(s, i, money, t.text); };
    // Every token, the end too, leaves by the one call of `emit` below: the compiler writes the
    // caller's work into the loop.
    for (;;) {
        while (kClasses.kind[static_cast<unsigned char>(at(i))] == CharKind::Blank)
            line += s[i++] == '\n';
        const unsigned char c = static_cast<unsigned char>(at(i));
        const char next = at(i + 1);
        const int startLine = line;
        start = i;
        t.quoted = false;
        t.word = Word::None;
        switch (kClasses.kind[c]) {
            case CharKind::End:
                t.kind = TokenKind::End;
                t.text = {};
                break;
            case CharKind::Minus:
                if (next != '-') {
                    operatorOf(1);
                    break;
                }
                i = std::min(s.find('\n', i), n);
                continue;
            case CharKind::Slash:
                if (next != '*') {
                    operatorOf(1);
                    break;
                }
                SkipBlockComment(s, i, line, startLine);
                continue;
            case CharKind::LetterN:
                if (next == '\'') {
                    i += 2;
                    t.kind = TokenKind::String;
                    t.text = ReadQuoted(s, i, '\'', line, startLine, buffer);
                    break;
                }
                [[fallthrough]];
            case CharKind::Name:
                i = NameEnd(s, i + 1);
                t.kind = TokenKind::Identifier;
                t.text = s.substr(start, i - start);
                CheckNameLength(t.text, startLine);
                t.word = WordOf(t.text);
                break;
            case CharKind::Quote:
            case CharKind::DoubleQuote:
            case CharKind::Bracket:
                ++i;
                if ((c == '"' && quotedIdentifier) || c == '[') {
                    t.kind = TokenKind::Identifier;
                    t.text = ReadQuoted(s, i, c == '[' ? ']' : '"', line, startLine, buffer);
                    CheckNameLength(t.text, startLine);
                    t.quoted = true;
                } else {
                    t.kind = TokenKind::String;
                    t.text = ReadQuoted(s, i, static_cast<char>(c), line, startLine, buffer);
                }
                break;
            case CharKind::Zero:
                if (next == 'x' || next == 'X') {
                    t.kind = TokenKind::Hex;
                    t.text = ReadHex(s, i);
                    break;
                }
                number(false);
                break;
            case CharKind::Digit:
                number(false);
                break;
            case CharKind::Dot:
                if (IsDigit(next))
                    number(false);
                else
                    operatorOf(1);
                break;
            case CharKind::Dollar:
                if (!IsDigit(next) && next != '.') RaiseStray(s, start, startLine);
                number(true);
                break;
            case CharKind::At:
                i = NameEnd(s, next == '@' ? i + 2 : i + 1);
                t.kind = next == '@' ? TokenKind::GlobalVariable : TokenKind::Variable;
                t.text = s.substr(start, i - start);
                CheckNameLength(t.text, startLine);
                break;
            case CharKind::Operator:
                operatorOf((c == '<' && (next == '>' || next == '=')) ||
                                   (c == '>' && next == '=') ||
                                   (c == '!' && (next == '=' || next == '<' || next == '>'))
                               ? 2
                               : 1);
                break;
            default:
                RaiseStray(s, start, startLine);
        }
        t.line = startLine;
        t.offset = start;
        t.length = i - start;
        emit(t);
        if (t.kind == TokenKind::End) return;
        setting.Follow(t, quotedIdentifier);
    }
}

// Writes a batch's shape token by token: each literal as a placeholder of its kind, each line
// where a token starts on a new one. The bytes go straight into the key, which is kept longer
// than what is written so far by at least the most one token writes; `Finish` cuts it to that.
class ShapeWriter {
public:
    ShapeWriter(std::string& key, std::size_t textSize) : key_(key) {
        key_.clear();
        Reserve(2 * textSize);  // names and operators of one byte and their marks
    }
    // Writes the token; gives a literal's mark (LiteralMark), 0 for any other token.
    char Add(const TokenView& t);
    void Finish() { key_.resize(static_cast<std::size_t>(out_ - key_.data())); }

private:
    // The most a token writes besides its text: a mark, '[' or a pattern's length and ':',
    // the line it starts on.
    static constexpr std::size_t MaxMarks = 48;

    void Reserve(std::size_t textBytes) {
        const std::size_t written = out_ ? static_cast<std::size_t>(out_ - key_.data()) : 0;
        key_.resize(std::max(written + textBytes + MaxMarks, 2 * key_.size()));
        out_ = key_.data() + written;
        end_ = key_.data() + key_.size();
    }
    void Put(char c) { *out_++ = c; }
    void Put(char c, char d) {
        out_[0] = c;
        out_[1] = d;
        out_ += 2;
    }
    // Most texts are short: copied by words that overlap rather than by a call.
    void Put(std::string_view text) {
        const char* from = text.data();
        const std::size_t size = text.size();
        if (size > 16) {
            std::memcpy(out_, from, size);
        } else if (size >= 8) {
            std::memcpy(out_, from, 8);
            std::memcpy(out_ + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(out_, from, 4);
            std::memcpy(out_ + size - 4, from + size - 4, 4);
        } else if (size > 0) {
            out_[0] = from[0];
            out_[size / 2] = from[size / 2];
            out_[size - 1] = from[size - 1];
        }
        out_ += size;
    }
    void PutNumber(std::size_t value) { out_ = std::to_chars(out_, end_, value).ptr; }

    std::string& key_;
    char* out_ = nullptr;
    char* end_ = nullptr;
    int line_ = 1;
    bool afterLike_ = false;  // the token before was LIKE or ESCAPE
};

// Integers that do not fit an int are numeric literals: a kind of their own. Their digits,
// like a decimal's, make their numeric type; a plan made for one type is made anew for another
// (the statement runner checks the types).
bool FitsInt(std::string_view digits) {
    if (digits.size() < 10) return true;
    std::size_t nz = digits.find_first_not_of('0');
    if (nz == std::string_view::npos) return true;
    digits.remove_prefix(nz);
    return digits.size() < 10 || (digits.size() == 10 && digits <= "2147483647");
}

char ShapeWriter::Add(const TokenView& t) {
    if (static_cast<std::size_t>(end_ - out_) < t.text.size() + MaxMarks) Reserve(t.text.size());
    const bool afterLike = afterLike_;
    afterLike_ = t.word == Word::Like || t.word == Word::Escape;
    const char mark = LiteralMark(t.kind, t.text, afterLike);
    switch (mark) {
        case 0:  // a name ('[' before a quoted one), variable or operator
            Put('\x02');
            if (t.quoted) Put('[');
            Put(t.text);
            break;
        case 'L':
            // A LIKE pattern and its escape keep their text: the translation reads the
            // pattern's literal prefix as an index range.
            Put('\x01', 'L');
            PutNumber(t.text.size());
            Put(':');
            Put(t.text);
            break;
        case '\x1D':  // a decimal: one byte of its own, no other token's mark
            Put(mark);
            break;
        default:
            Put('\x01', mark);
            break;
    }
    if (t.line != line_) {
        line_ = t.line;
        Put('\x03');
        PutNumber(static_cast<std::size_t>(t.line));
    }
    return mark;
}

// Reads a batch's shape and hands each literal's token and mark to `literal`.
template <typename Literal>
void ReadShapeWith(std::string_view s, bool quotedIdentifier, BatchShape& shape,
                   Literal&& literal) {
    shape.literals.clear();
    ShapeWriter writer(shape.key, s.size());
    Scan(s, quotedIdentifier, shape.buffer, [&](const TokenView& t) {
        if (const char mark = writer.Add(t)) {
            shape.literals.push_back({t.kind, t.text});
            literal(t, mark);
        }
    });
    writer.Finish();
}

// The scanned token kept, a literal given the next of the batch's parameter slots.
void Append(std::vector<Token>& tokens, const TokenView& v, int& slot) {
    Token& t = tokens.emplace_back();
    t.kind = v.kind;
    t.text = v.text;
    t.line = v.line;
    t.offset = v.offset;
    t.length = v.length;
    t.quoted = v.quoted;
    if (IsLiteral(v.kind)) t.slot = slot++;
}

}  // namespace

std::vector<Token> Tokenize(std::string_view s, bool quotedIdentifier) {
    std::vector<Token> tokens;
    tokens.reserve(s.size() / 4 + 4);
    int slot = 0;
    std::string buffer;
    Scan(s, quotedIdentifier, buffer, [&](const TokenView& v) {
        Append(tokens, v, slot);
    });
    return tokens;
}

void TokenizeInRuns(std::string_view s, bool quotedIdentifier, std::size_t run,
                    const std::function<std::size_t(const std::vector<Token>&, bool last)>& take) {
    std::vector<Token> tokens;
    tokens.reserve(run + 1);
    int slot = 0;
    std::string buffer;
    Scan(s, quotedIdentifier, buffer, [&](const TokenView& v) {
        Append(tokens, v, slot);
        if (v.kind == TokenKind::End) {
            take(tokens, true);
            return;
        }
        if (tokens.size() < run) return;
        // The run ends as the batch would, just after its last token.
        Token& end = tokens.emplace_back();
        end.line = v.line;
        end.offset = v.offset + v.length;
        const std::size_t taken = take(tokens, false);
        tokens.pop_back();
        if (taken == 0) run *= 2;
        tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(taken));
    });
}

void ReadShape(std::string_view s, bool quotedIdentifier, BatchShape& shape) {
    ReadShapeWith(s, quotedIdentifier, shape, [](const TokenView&, char) {});
}

void ReadShape(std::string_view s, bool quotedIdentifier, BatchShape& shape,
               std::vector<LiteralSpan>& spans) {
    spans.clear();
    ReadShapeWith(s, quotedIdentifier, shape, [&](const TokenView& t, char mark) {
        spans.push_back({t.offset, t.length, mark});
    });
}

char LiteralMark(TokenKind kind, std::string_view text, bool afterLike) {
    switch (kind) {
        case TokenKind::String:
            return afterLike ? 'L' : 'S';
        case TokenKind::Integer:
            return FitsInt(text) ? 'I' : 'N';
        case TokenKind::Decimal:
            return '\x1D';
        case TokenKind::Float:
            return 'F';
        case TokenKind::Hex:
            return 'H';
        case TokenKind::Money:
            return 'M';
        default:
            return 0;
    }
}

bool IsValidText(std::string_view s) {
    std::size_t bad = 0;
    return ValidText(s, bad);
}

TokenKind ReadLiteralAt(std::string_view s, std::size_t& i, int& line, std::string& buffer,
                        std::string_view& text) {
    const auto at = [&](std::size_t k) { return k < s.size() ? s[k] : '\0'; };
    const unsigned char c = static_cast<unsigned char>(at(i));
    const char next = at(i + 1);
    switch (kClasses.kind[c]) {
        case CharKind::LetterN:
            if (next != '\'') return TokenKind::End;
            i += 2;
            text = ReadQuoted(s, i, '\'', line, line, buffer);
            return TokenKind::String;
        case CharKind::Quote:
        case CharKind::DoubleQuote:
            ++i;
            text = ReadQuoted(s, i, static_cast<char>(c), line, line, buffer);
            return TokenKind::String;
        case CharKind::Zero:
            if (next == 'x' || next == 'X') {
                text = ReadHex(s, i);
                return TokenKind::Hex;
            }
            return ReadNumberText(s, i, false, text);
        case CharKind::Digit:
            return ReadNumberText(s, i, false, text);
        case CharKind::Dot:
            return IsDigit(next) ? ReadNumberText(s, i, false, text) : TokenKind::End;
        case CharKind::Dollar:
            return IsDigit(next) || next == '.' ? ReadNumberText(s, i, true, text) : TokenKind::End;
        default:
            return TokenKind::End;
    }
}

}  // namespace sqlserver
