// ReadShape reads a batch's shape (the plan cache's key) and its literals in one pass over the
// text. It must give exactly what reading the batch's tokens gives: the key written token by
// token from Tokenize's tokens, the literals in the order of their slots, and the same error
// for a malformed text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/lexer/lexer.h"

namespace sqlserver {
namespace {

namespace fs = std::filesystem;

char KindLetter(TokenKind kind) {
    switch (kind) {
        case TokenKind::String:
            return 'S';
        case TokenKind::Integer:
            return 'I';
        case TokenKind::Decimal:
            return 'D';
        case TokenKind::Float:
            return 'F';
        case TokenKind::Hex:
            return 'H';
        case TokenKind::Money:
            return 'M';
        default:
            return '?';
    }
}

std::string ErrorText(const SqlException& e) {
    return "error " + std::to_string(e.Number()) + ", line " + std::to_string(e.Line()) + ": " +
           e.Text();
}

// What a text reads as: its key and its literals ("S:text|I:12"), or its error.
struct Reading {
    std::string key;
    std::string literals;

    bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& r, std::ostream* os) {
    std::string key;
    for (char c : r.key)
        key += static_cast<unsigned char>(c) < 0x20
                   ? "<" + std::to_string(static_cast<int>(c)) + ">"
                   : std::string(1, c);
    *os << "key \"" << key << "\" literals \"" << r.literals << "\"";
}

void AddLiteral(std::string& literals, TokenKind kind, std::string_view text) {
    if (!literals.empty()) literals += '|';
    literals += KindLetter(kind);
    literals += ':';
    literals += text;
}

Reading ByReadShape(std::string_view text, bool quotedIdentifier, BatchShape& shape) {
    Reading r;
    try {
        ReadShape(text, quotedIdentifier, shape);
    } catch (const SqlException& e) {
        r.literals = ErrorText(e);
        return r;
    }
    r.key = shape.key;
    for (const LiteralText& l : shape.literals) AddLiteral(r.literals, l.kind, l.text);
    return r;
}

// Integers beyond an int are numeric literals, a mark of their own.
bool FitsInt(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits.size() < 10 || (digits.size() == 10 && digits <= "2147483647");
}

bool IsLikeOrEscape(const Token& t) {
    return t.kind == TokenKind::Identifier && !t.quoted &&
           (EqualsNoCase(t.text, "like") || EqualsNoCase(t.text, "escape"));
}

// The key written from the tokens: a literal as the mark of its kind (a LIKE pattern or its
// escape with its text), a name, variable or operator as '\x02' and its text ('[' before a
// quoted name), '\x03' and the line where a token starts on another line than the one before.
Reading ByTokens(std::string_view text, bool quotedIdentifier) {
    Reading r;
    std::vector<Token> tokens;
    try {
        tokens = Tokenize(text, quotedIdentifier);
    } catch (const SqlException& e) {
        r.literals = ErrorText(e);
        return r;
    }
    int line = 1, slot = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        const bool afterLike = k > 0 && IsLikeOrEscape(tokens[k - 1]);
        if (IsLiteral(t.kind)) {
            EXPECT_EQ(t.slot, slot++) << t.text;
            AddLiteral(r.literals, t.kind, t.text);
        }
        switch (t.kind) {
            case TokenKind::String:
                r.key += afterLike ? "\x01L" + std::to_string(t.text.size()) + ":" + t.text
                                   : std::string("\x01S");
                break;
            case TokenKind::Integer:
                r.key += FitsInt(t.text) ? "\x01I" : "\x01N";
                break;
            case TokenKind::Decimal:
                r.key += '\x1D';
                break;
            case TokenKind::Float:
                r.key +=
                    "\x01"
                    "F";
                break;
            case TokenKind::Hex:
                r.key += "\x01H";
                break;
            case TokenKind::Money:
                r.key += "\x01M";
                break;
            default:
                r.key += '\x02';
                if (t.quoted) r.key += '[';
                r.key += t.text;
                break;
        }
        if (t.line != line) {
            line = t.line;
            r.key += '\x03' + std::to_string(line);
        }
    }
    return r;
}

struct ShapeCase {
    const char* what;
    std::string text;
    bool quotedIdentifier;
    std::string literals;  // or the error
};

const std::string kLongName(128, 'x');
const std::string kLongChinese = [] {
    std::string s;
    for (int k = 0; k < 128; ++k) s += "名";
    return s;
}();

const ShapeCase kCases[] = {
    {"a card's insert", "insert into load0 values ('010100000001', 'D001  ', 1003.17, 2)", false,
     "S:010100000001|S:D001  |D:1003.17|I:2"},
    {"a point select", "select code, dept, value from cards where code = '0101000001'", false,
     "S:0101000001"},
    {"a formula update", "update pay set f3 = base * 0.04 + f2 * 0.5 + 3.125", false,
     "D:0.04|D:0.5|D:3.125"},
    {"N'..', doubled quotes, empty", "select N'名字', n'x', 'it''s', '''', ''", false,
     "S:名字|S:x|S:it's|S:'|S:"},
    {"hex, float, decimal, money", "select 0x1F, 0X, 0xg, 1e5, 1.5E-3, 2e+1, 1e, .5, 1., 1.2.3",
     false, "H:1F|H:|H:|F:1e5|F:1.5E-3|F:2e+1|I:1|D:.5|D:1.|D:1.2|D:.3"},
    {"money", "select $3, $12.50, $.5, $1e5, -$2", false, "M:3|M:12.50|M:.5|M:1|M:2"},
    {"signs and integers beyond an int",
     "select -2, - 2, +2147483647, 2147483648, 0000000002147483647, 00000000002147483648, "
     "99999999999, 0000000000",
     false,
     "I:2|I:2|I:2147483647|I:2147483648|I:0000000002147483647|I:00000000002147483648|"
     "I:99999999999|I:0000000000"},
    {"bracketed names", "select [a b], [x]]y], [] from [t]", false, ""},
    {"double quotes as names", "select \"a\"\"b\", \"\" from \"t\"", true, ""},
    {"double quotes as texts", "select \"a\"\"b\", \"\" from t", false, "S:a\"b|S:"},
    {"SET QUOTED_IDENTIFIER ON in the batch", "select \"a\" set quoted_identifier on select \"b\"",
     false, "S:a"},
    {"SET QUOTED_IDENTIFIER OFF in the batch",
     "select \"a\" SET Quoted_Identifier OFF select \"b\"", true, "S:b"},
    {"SET with a list of options", "set nocount on, quoted_identifier on select \"a\"", false, ""},
    {"SET ANSI_DEFAULTS", "set ansi_defaults on select \"a\"", false, ""},
    {"the words quoted or inside a text do not count",
     "set [quoted_identifier] on select 'set quoted_identifier on', \"a\"", false,
     "S:set quoted_identifier on|S:a"},
    {"a name between SET and ON ends nothing", "set quoted_identifier, x on select \"a\"", false,
     ""},
    {"a literal after SET ends it", "set quoted_identifier 1 on select \"a\"", false, "I:1|S:a"},
    {"comments", "select 1 -- 'no literal' /*\n, 2 /* 3 /* 4 */ 5 */ , 6--", false, "I:1|I:2|I:6"},
    {"a comment mark inside a text", "select '/* -- */', 1/2, 3-4", false,
     "S:/* -- */|I:1|I:2|I:3|I:4"},
    {"LIKE patterns keep their text",
     "select * from t where a like 'ab%' escape '!' and b LIKE N'x''y' and c not like ''", false,
     "S:ab%|S:!|S:x'y|S:"},
    {"a quoted LIKE is a name", "select [like] 'a', \"escape\" 'b'", true, "S:a|S:b"},
    {"variables", "declare @x int select @x = @@rowcount, @a$b#, @", false, ""},
    {"operators", "select 1<>2,1!=2,1!<2,1!>2,1<=2,1>=2,~1&2|3^4%5*6/7,t.a;a:b", false,
     "I:1|I:2|I:1|I:2|I:1|I:2|I:1|I:2|I:1|I:2|I:1|I:2|I:1|I:2|I:3|I:4|I:5|I:6|I:7"},
    {"lines", "select 1\r\nselect 'a\nb'\n\n\tselect\v2\f\n", false, "I:1|S:a\nb|I:2"},
    {"names beyond ASCII", "select 名字 from 表 where 列 = N'值' and _a#1 = #t.x", false, "S:值"},
    {"128 characters", "select " + kLongName + ", [" + kLongChinese + "], @" + kLongName.substr(1),
     false, ""},
    {"unterminated text", "select 1\nselect 'abc", false,
     "error 105, line 2: Unclosed quotation mark before the character string 'abc'."},
    {"unterminated text with a doubled quote", "select 'a''b\nc", false,
     "error 105, line 1: Unclosed quotation mark before the character string 'a'b\nc'."},
    {"unterminated N'..'", "select N'", false,
     "error 105, line 1: Unclosed quotation mark before the character string ''."},
    {"unterminated bracketed name", "select [abc]]", false,
     "error 105, line 1: Unclosed quotation mark before the character string 'abc]'."},
    {"unterminated quoted name", "select \"abc", true,
     "error 105, line 1: Unclosed quotation mark before the character string 'abc'."},
    {"unterminated comment", "select 1\n/* a /* b */ c", false,
     "error 113, line 2: Missing end comment mark '*/'."},
    {"a stray byte", "select 1 ? 2", false,
     "error 170, line 1: Line 1: Incorrect syntax near '?'."},
    {"a stray byte on line 3", "select 1\n\nselect `", false,
     "error 170, line 3: Line 3: Incorrect syntax near '`'."},
    {"a stray ]", "select a]", false, "error 170, line 1: Line 1: Incorrect syntax near ']'."},
    {"a lone $", "select $a", false, "error 170, line 1: Line 1: Incorrect syntax near '$'."},
    {"a stray control byte", "select \x01", false,
     "error 170, line 1: Line 1: Incorrect syntax near '\x01'."},
    {"bytes that are no UTF-8", "select 1\nselect '\xff'", false,
     "error 170, line 2: Line 2: Incorrect syntax near '?'."},
    {"a NUL", std::string("select 'a\0b'", 12), false,
     "error 170, line 1: Line 1: Incorrect syntax near '?'."},
    {"an overlong form", "select 1\n\n\xc0\x80", false,
     "error 170, line 3: Line 3: Incorrect syntax near '?'."},
    {"a cut character before an unterminated text", "select 'abc\n\xe5\x90", false,
     "error 170, line 2: Line 2: Incorrect syntax near '?'."},
    {"a name of 129 characters", "select " + kLongName + "y", false,
     "error 103, line 1: The identifier that starts with '" + kLongName +
         "' is too long. Maximum length is 128."},
    {"a bracketed name of 129 characters", "select 1\n[" + kLongChinese + "y]", false,
     "error 103, line 2: The identifier that starts with '" + kLongChinese +
         "' is too long. Maximum length is 128."},
    {"a variable of 129 characters", "select @" + kLongName, false,
     "error 103, line 1: The identifier that starts with '@" + kLongName.substr(1) +
         "' is too long. Maximum length is 128."},
};

TEST(ReadShape, GivesTheKeyLiteralsAndErrorsOfTheTokens) {
    BatchShape shape;  // one for all, as a session keeps one
    for (const ShapeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Reading fast = ByReadShape(c.text, c.quotedIdentifier, shape);
        EXPECT_EQ(fast.literals, c.literals);
        EXPECT_EQ(fast, ByTokens(c.text, c.quotedIdentifier));
    }
}

TEST(ReadShape, WritesTheKey) {
    struct Key {
        std::string text, key;
    };
    const Key keys[] = {
        {"select 2147483647, 2147483648", "\x02select\x01I\x02,\x01N\x02"},
        {"SELECT [a], x.y FROM t",
         "\x02SELECT\x02[a\x02,\x02x\x02.\x02y\x02"
         "FROM\x02t\x02"},
        {"select 1.5, 1e5, 0x1, $1, N'a'",
         "\x02select\x1D\x02,\x01"
         "F\x02,\x01H\x02,\x01M\x02,\x01S\x02"},
        {"a like 'b%' escape '\\'",
         "\x02"
         "a\x02like\x01L2:b%\x02"
         "escape\x01L1:\\\x02"},
        {"select 1\n\n  select 2\n",
         "\x02select\x01I\x02select\x03"
         "3\x01I\x02\x03"
         "4"},
    };
    BatchShape shape;
    for (const Key& k : keys) {
        ReadShape(k.text, false, shape);
        EXPECT_EQ(shape.key, k.key) << k.text;
    }
}

TEST(ReadShape, KeysLongerThanTheirText) {
    // Each line a literal and the mark of its line: the key outgrows twice the text.
    std::string text;
    for (int k = 0; k < 3000; ++k) text += k % 10 ? "1\n" : "a like ''\n";
    BatchShape shape;
    Reading fast = ByReadShape(text, false, shape);
    EXPECT_GT(fast.key.size(), 2 * text.size());
    EXPECT_EQ(fast, ByTokens(text, false));
}

// Texts cut from the conformance cases and spliced, with marks that start or end literals,
// names and comments dropped in: ReadShape and the tokens must agree on every one, malformed
// or not.
TEST(ReadShape, AgreesWithTheTokensOnSplicedTexts) {
    std::string corpus;
    for (const auto& entry :
         fs::directory_iterator(fs::path(__FILE__).parent_path() / "conformance"))
        if (entry.path().extension() == ".sqltest") {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            corpus += text.str();
        }
    ASSERT_GT(corpus.size(), 10000u);
    const std::string marks[] = {"'",
                                 "''",
                                 "\"",
                                 "[",
                                 "]",
                                 "N'",
                                 "0x",
                                 "1e5",
                                 "1.5",
                                 "$",
                                 "-",
                                 "--",
                                 "/*",
                                 "*/",
                                 "\n",
                                 " ",
                                 "@@",
                                 "名",
                                 "\xe5",
                                 "\xff",
                                 "like ",
                                 "escape ",
                                 "set quoted_identifier on ",
                                 " off ",
                                 std::string(1, '\0'),
                                 "?"};
    std::mt19937 random(25);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    BatchShape shape;
    constexpr int Texts = 10000;
    int malformed = 0;
    for (int k = 0; k < Texts; ++k) {
        std::string text;
        for (std::size_t pieces = 1 + below(3); pieces > 0; --pieces)
            text += corpus.substr(below(corpus.size()), below(300));
        if (below(2))
            for (std::size_t m = 1 + below(4); m > 0; --m)
                text.insert(below(text.size() + 1), marks[below(std::size(marks))]);
        for (bool quotedIdentifier : {false, true}) {
            Reading fast = ByReadShape(text, quotedIdentifier, shape);
            Reading slow = ByTokens(text, quotedIdentifier);
            ASSERT_EQ(fast, slow) << "quoted identifiers " << quotedIdentifier << ", text:\n"
                                  << text;
            malformed += fast.literals.rfind("error ", 0) == 0;
        }
    }
    // Both kinds of text were met.
    EXPECT_GT(malformed, Texts / 5);
    EXPECT_LT(malformed, 2 * Texts - Texts / 5);
}

}  // namespace
}  // namespace sqlserver
