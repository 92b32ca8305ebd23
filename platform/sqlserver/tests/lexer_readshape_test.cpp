// ReadShape reads a batch's shape (the plan cache's key) and its literals in one pass over the
// text. It must give exactly what reading the batch's tokens gives: the key written token by
// token from Tokenize's tokens, the literals in the order of their slots, and the same error
// for a malformed text. ShapeReader, reading a text from the last one's shape where only
// literals differ, must give exactly what ReadShape gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/lexer/shapereader.h"

namespace sqlserver {
namespace {

namespace fs = std::filesystem;

// Gives a literal's kind one letter, so that two readings with the same text but another kind of
// literal differ. The '?' is for a token that is no literal.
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

// Number, line and message in one string, so one comparison covers the three. It begins with
// "error ", which no list of literals does, as those begin with a letter and a colon; the random
// tests count malformed texts by that start.
std::string ErrorText(const SqlException& e) {
    return "error " + std::to_string(e.Number()) + ", line " + std::to_string(e.Line()) + ": " +
           e.Text();
}

// What a text reads as: its key and its literals ("S:text|I:12"), or its error.
struct Reading {
    // Stays empty when the text is malformed; the error then stands in literals.
    std::string key;
    std::string literals;

    bool operator==(const Reading&) const = default;
};

// GoogleTest finds this by overload and prints a Reading with it when a comparison fails. Bytes
// below 0x20 are written as their number, so the mark before a name shows as <2>, while the bytes
// of Chinese characters pass unchanged.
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

// The caller passes the shape, so one object serves many reads and leftovers of an earlier text
// would show. Key and literals are copied out, because the literals are views into the text and
// the shape's buffer.
Reading ByReadShape(std::string_view text, bool quotedIdentifier, BatchShape& shape) {
    Reading r;
    try {
        ReadShape(text, quotedIdentifier, shape);
    } catch (const SqlException& e) {
        // What the shape holds after an error is not looked at; with the key left empty, the
        // comparison rests on the message.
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
    // With the leading zeros gone, ten-digit numbers compare as strings in the order of their
    // values, so no conversion that could overflow is needed: 2147483647 fits, 2147483648 does
    // not, and 00000000002147483648 is judged by its last ten digits.
    return digits.size() < 10 || (digits.size() == 10 && digits <= "2147483647");
}

// A quoted word is a name: after [like] the text 'a' is an ordinary literal and its value stays
// out of the key.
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
    // Lines count from 1, so tokens on the first line get no line mark. The slot is the number the
    // next literal must carry.
    int line = 1, slot = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        // Looks at the token directly before. A text there goes into the key with its value, while
        // a number after LIKE keeps its usual mark.
        const bool afterLike = k > 0 && IsLikeOrEscape(tokens[k - 1]);
        if (IsLiteral(t.kind)) {
            // Slots run 0, 1, 2 in the order of the text whatever the kind, so a slot is also the
            // literal's index in the list.
            EXPECT_EQ(t.slot, slot++) << t.text;
            AddLiteral(r.literals, t.kind, t.text);
        }
        switch (t.kind) {
            case TokenKind::String:
                // The length in front tells where the pattern ends, whatever bytes it holds: 'b%'
                // after LIKE is written as L2:b% behind the \x01. Two patterns thus give two keys,
                // where two ordinary texts share one.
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
                // Written as two string pieces because F is a hex digit: in one piece the escape
                // would be the single byte 0x1F.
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
                // The text goes in as written, without folding case, so SELECT and select give
                // different keys. The token that closes the batch has an empty text and adds a
                // lone \x02.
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

// The key is not spelled out in a case; it is compared with the one built from the tokens. The
// literals are, so that a mistake common to both ways of reading still shows.
struct ShapeCase {
    const char* what;
    std::string text;
    bool quotedIdentifier;
    std::string literals;  // or the error
};

// 128 characters is the longest name accepted; the cases add one more to get error 103.
const std::string kLongName(128, 'x');
// The same count in characters of three UTF-8 bytes, 384 bytes together, which shows that the
// limit is on characters and not on bytes.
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
        // The one shape is filled again for each case, after errors too, so nothing a failed read
        // left behind may reach the next reading.
        Reading fast = ByReadShape(c.text, c.quotedIdentifier, shape);
        EXPECT_EQ(fast.literals, c.literals);
        // Compares the key as well, which the check above leaves out.
        EXPECT_EQ(fast, ByTokens(c.text, c.quotedIdentifier));
    }
}

// Fixes the bytes of the key itself. The tests that compare two readers with each other would miss
// a change made alike in both.
TEST(ReadShape, WritesTheKey) {
    struct Key {
        std::string text, key;
    };
    // Each key ends with the \x02 of the closing token, which has no text; in the last one the
    // mark of its line follows. The strings are split before characters such as F, a and 3, which
    // would otherwise be taken into the hex escape.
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
    // A line of two bytes, 1 and its line end, becomes up to seven in the key: two for the
    // literal's mark, one for \x03 and four for a line number such as 2500. Room for twice the
    // text's length is therefore not enough.
    for (int k = 0; k < 3000; ++k) text += k % 10 ? "1\n" : "a like ''\n";
    BatchShape shape;
    Reading fast = ByReadShape(text, false, shape);
    EXPECT_GT(fast.key.size(), 2 * text.size());
    EXPECT_EQ(fast, ByTokens(text, false));
}

// The conformance cases' files, one after the other.
std::string ConformanceTexts() {
    // Files with another extension are passed over. The callers check that enough text came
    // together before they cut from it.
    std::string corpus;
    for (const auto& entry :
         fs::directory_iterator(fs::path(TAVO_TESTS_DIR) / "conformance"))
        if (entry.path().extension() == ".sqltest") {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            corpus += text.str();
        }
    return corpus;
}

// Texts cut from the conformance cases and spliced, with marks that start or end literals,
// names and comments dropped in: ReadShape and the tokens must agree on every one, malformed
// or not.
TEST(ReadShape, AgreesWithTheTokensOnSplicedTexts) {
    const std::string corpus = ConformanceTexts();
    // Guards the draws as well: below(corpus.size()) takes a remainder by the size, which must not
    // be zero.
    ASSERT_GT(corpus.size(), 10000u);
    // These change how the bytes around them are read: a quote or comment mark swallows what
    // follows, LIKE puts a text's value into the key. By themselves \xe5, the first byte of a
    // longer character, and \xff, which UTF-8 does not use, break the encoding. The NUL is built
    // with a count, since a string made from a plain literal would end before it.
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
    // Gives a number from 0 to n - 1, so n must not be zero.
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    BatchShape shape;
    constexpr int Texts = 10000;
    int malformed = 0;
    for (int k = 0; k < Texts; ++k) {
        std::string text;
        // One to three cuts of up to 299 bytes. They fall on bytes, not on characters, so a cut
        // can split a Chinese character and make the text malformed.
        for (std::size_t pieces = 1 + below(3); pieces > 0; --pieces)
            text += corpus.substr(below(corpus.size()), below(300));
        // Half of the texts get one to four marks. The + 1 allows the end of the text as a place
        // and keeps the divisor above zero when the text is empty.
        if (below(2))
            for (std::size_t m = 1 + below(4); m > 0; --m)
                text.insert(below(text.size() + 1), marks[below(std::size(marks))]);
        // Both settings are tried, because a double quote opens a name under one and a text under
        // the other.
        for (bool quotedIdentifier : {false, true}) {
            Reading fast = ByReadShape(text, quotedIdentifier, shape);
            Reading slow = ByTokens(text, quotedIdentifier);
            ASSERT_EQ(fast, slow) << "quoted identifiers " << quotedIdentifier << ", text:\n"
                                  << text;
            // Adds 1 for a reading that begins with "error ". Both settings count, so the total is
            // out of 20000 readings.
            malformed += fast.literals.rfind("error ", 0) == 0;
        }
    }
    // Both kinds of text were met.
    EXPECT_GT(malformed, Texts / 5);
    // Together with the check above, more than 2000 and fewer than 18000 readings must be
    // malformed; beyond these bounds one of the two kinds would hardly be tested.
    EXPECT_LT(malformed, 2 * Texts - Texts / 5);
}

// ---- ShapeReader ----

Reading ByShapeReader(ShapeReader& reader, std::string_view text, bool quotedIdentifier,
                      BatchShape& shape) {
    // Works as ByReadShape does, but the reader carries the last text's shape from call to call,
    // so the order of the calls decides from what it can read.
    Reading r;
    try {
        reader.Read(text, quotedIdentifier, shape);
    } catch (const SqlException& e) {
        r.literals = ErrorText(e);
        return r;
    }
    r.key = shape.key;
    for (const LiteralText& l : shape.literals) AddLiteral(r.literals, l.kind, l.text);
    return r;
}

struct PairCase {
    const char* what;
    // One reader reads both, last and then next.
    std::string last, next;
    bool likeLast;  // the next is read from the last one's shape
    // The setting for last; the one below is for next. A change between the two rules out the last
    // shape, even where the text is the same.
    bool quotedIdentifier = false;
    bool nextQuotedIdentifier = false;
};

const PairCase kPairs[] = {
    {"a card's insert, every literal another",
     "insert into load0 values ('010100000001', 'D001', 1003.17, 2)",
     "insert into load0 values ('010100000002', 'D0', 17.5, 123456)", true},
    {"an integer grows beyond an int", "select 12", "select 2147483648", false},
    {"an integer beyond an int with leading zeros", "select 2147483648",
     "select 0000000002147483647", false},
    {"integers beyond an int of other digits", "select 2147483648", "select 99999999999", true},
    {"an integer becomes a decimal", "select 12", "select 12.5", false},
    {"a decimal becomes a float", "select 12.5", "select 1e5", false},
    {"a float becomes a text", "select 1e5", "select 'x'", false},
    {"a digit for another", "select 9, 1", "select 0, 05", true},
    {"an integer becomes binary", "select 5", "select 0x5", false},
    {"a literal becomes a name", "select 1", "select x", false},
    {"decimals of other lengths", "select 1.5, .5, 5.", "select 1234.56789, .25, 77.", true},
    {"floats", "select 1e5, 1.5E-3, 2e+1", "select 7e12, 2.25E-30, 3e+0", true},
    {"two decimals side by side", "select 1.2.3", "select 4.5.6", true},
    {"a longer first of two decimals side by side", "select 1.2.3", "select 12.3", false},
    {"a name after a number", "select $1e5, 1e, 1e+, 0x1Fg, 1and",
     "select $25e5, 2e, 3e+, 0xABg, 22and", true},
    {"a number that swallows the name after it", "select 1e+", "select 2e+5", false},
    {"a number after a name's point", "select a.5", "select a.75", true},
    {"a name swallows a text's N", "select x'a'", "select xN'a'", false},
    {"a text gets an N", "select 'a'", "select N'a'", false},
    {"doubled quotes", "select 'it''s', 2", "select 'a''''b', '''', 3", false},
    {"doubled quotes, the same literals", "select 'it''s', 2", "select '''''', 3", true},
    {"a line end more in a text", "select 'ab', 3", "select 'a\nb', 3", false},
    {"texts of as many lines", "select 'a\nb'\nselect 1", "select 'c\r\nd'\nselect 22", true},
    {"texts beyond ASCII", "select N'名字', 1", "select N'值''s', 22", true},
    {"binary", "select 0x1F, 0x", "select 0XABCDEF, 0x12", true},
    {"money", "select $3, $12.50, -$2", "select $.5, $100, -$0.01", true},
    {"a LIKE pattern changes", "select 1 where code like '0101%'",
     "select 1 where code like '0102%'", false},
    {"a LIKE pattern stays", "select 1 where code like '0101%' and x = 1",
     "select 1 where code like '0101%' and x = 2", true},
    {"an escape changes", "select 1 where a like 'a!%' escape '!'",
     "select 1 where a like 'a!%' escape '#'", false},
    {"a number after LIKE", "select 1 where a like 1", "select 1 where a like 22", true},
    {"double quotes as texts", "select \"a\", 'b'", "select \"c\"\"\", 'd'", true},
    {"double quotes as names", "select \"a\", 'b'", "select \"a\", 'd'", true, true, true},
    {"quoted identifiers turned on", "select \"a\"", "select \"a\"", false, false, true},
    {"quoted identifiers turned off", "select \"a\", 'b'", "select \"a\", 'c'", false, true, false},
    {"quoted identifiers set in the batch", "set quoted_identifier on select \"a\", 'x'",
     "set quoted_identifier on select \"a\", 'yy'", true},
    {"a comment holding a quote", "select 1 -- it's\nselect 'x' /* ' */",
     "select 22 -- it's\nselect 'y' /* ' */", true},
    {"a comment changes", "/* 'a' */ select 1", "/* 'b' */ select 1", false},
    {"an unclosed text", "select 'abc', 1", "select 'abc, 1", false},
    {"an unclosed last text", "select 1, 'a'", "select 1, 'a", false},
    {"an unclosed text of another line", "select 1, 'a'", "select 1, 'a\n", false},
    {"a text that is no UTF-8", "select 'a'", "select '\xff'", false},
    {"a NUL in a text", "select 'a'", std::string("select '\0'", 10), false},
    {"a text after an error", "select 'abc", "select 'abc'", false},
    {"a name differs", "select 1 from t", "select 1 from u", false},
    {"the last text's start", "select 1, 2", "select 1,", false},
    {"the last text's start, cut in a literal", "select 'abc'", "select 'ab", false},
    {"the last text and more", "select 1", "select 1, 2", false},
    {"a literal longer at the end", "select 1", "select 1x", false},
    {"no literals, the same text", "select @@rowcount", "select @@rowcount", true},
    {"no literals, another text", "select @@rowcount", "select @@error", false},
    {"an empty text", "", "", true},
};

TEST(ShapeReader, GivesWhatReadShapeGivesForEachPair) {
    // One reader goes through the whole table, so the first text of a pair meets what the pair
    // before it left, errors included.
    ShapeReader reader;
    BatchShape shape, expected;
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ByShapeReader(reader, c.last, c.quotedIdentifier, shape),
                  ByReadShape(c.last, c.quotedIdentifier, expected));
        EXPECT_EQ(ByShapeReader(reader, c.next, c.nextQuotedIdentifier, shape),
                  ByReadShape(c.next, c.nextQuotedIdentifier, expected));
        // Tells of the latest read, hence asked after next. The comparisons above would pass for a
        // reader that read each text in full; this check would not.
        EXPECT_EQ(reader.ReadLikeLast(), c.likeLast);
    }
}

// The literals' views are into the text read and into the shape's buffer, as ReadShape's.
TEST(ShapeReader, LiteralsViewTheTextRead) {
    ShapeReader reader;
    BatchShape shape;
    // The string next has to outlive the checks, since a literal can be a view into it.
    const std::string last = "select 'a''b', 1", next = "select 'c''d', 2";
    // The first read provides the shape; the second takes it over and replaces the literals.
    reader.Read(last, false, shape);
    reader.Read(next, false, shape);
    ASSERT_TRUE(reader.ReadLikeLast());
    ASSERT_EQ(shape.literals.size(), 2u);
    // The doubled quote stands for one, so this value is nowhere in next as it is and has to come
    // from the shape's buffer.
    EXPECT_EQ(shape.literals[0].text, "c'd");
    // The 2 is at offset 15 of next, and the view must point there, not at a copy or into the
    // earlier text.
    EXPECT_EQ(shape.literals[1].text.data(), next.data() + 15);
}

// A random literal of the kind `kind` tells (0 an integer, 1 a decimal, 2 a float, 3 binary, 4
// money, any other a text), now and then malformed.
std::string RandomLiteral(std::mt19937& random, std::size_t kind) {
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // Gives up to `most` digits and possibly none, which is how numbers with a part missing come
    // about.
    auto digits = [&](std::size_t most) {
        std::string d;
        for (std::size_t k = below(most + 1); k > 0; --k) d += static_cast<char>('0' + below(10));
        return d;
    };
    switch (kind) {
        case 0:
            // The closing 1 keeps the number from being empty; with up to 13 digits it can go
            // beyond an int.
            return digits(12) + "1";
        case 1:
            // Both sides may be empty, which leaves a lone point.
            return digits(6) + "." + digits(6);
        case 2:
            // The exponent may have no digits. A text such as 1e is then read as the integer 1 and
            // a name.
            return digits(3) + "1" + (below(2) ? "." + digits(3) : "") + (below(2) ? "e" : "E") +
                   (below(3) == 0 ? "-"
                    : below(2)    ? "+"
                                  : "") +
                   digits(3);
        case 3:
            // The string has 23 characters and ends in g, which is no hex digit, so a piece that
            // reaches it gives a number with a name right behind it.
            return (below(2) ? "0x" : "0X") +
                   std::string("0123456789abcdefABCDEFg").substr(below(23), below(6));
        case 4:
            return "$" + digits(4) + (below(2) ? "." + digits(3) : "1");
        default: {
            // Where quoted identifiers are on, the double quote makes a name of the replacement.
            // The N goes before a single quote alone.
            const char quote = below(4) == 0 ? '"' : '\'';
            std::string text = below(4) == 0 && quote == '\'' ? "N'" : std::string(1, quote);
            const std::string pieces[] = {"a",    "0",  " ",  "%",  "\n",   "名",  "''",
                                          "\"\"", "--", "/*", "e5", "\r\n", "\xff"};
            for (std::size_t k = below(6); k > 0; --k) {
                std::string piece = pieces[below(std::size(pieces))];
                // Line ends and bytes that are no UTF-8 seldom.
                if ((piece == "\xff" || piece.back() == '\n') && below(8)) continue;
                text += piece;
            }
            if (below(16)) text += quote;  // unclosed now and then
            return text;
        }
    }
}

// RandomLiteral's number of a literal's kind.
std::size_t KindNumber(TokenKind kind) {
    // The order must be that of the cases in RandomLiteral. A kind that is not listed, as String,
    // gives 5, which RandomLiteral takes as a text.
    const TokenKind kinds[] = {TokenKind::Integer, TokenKind::Decimal, TokenKind::Float,
                               TokenKind::Hex, TokenKind::Money};
    return static_cast<std::size_t>(std::find(std::begin(kinds), std::end(kinds), kind) -
                                    std::begin(kinds));
}

// Pairs of texts cut from the conformance cases, the second the first with literals of random
// kinds and values in place of some of its own, and now and then a byte changed elsewhere: the
// reader must give ReadShape's key, literals and errors for both, and read many a second text
// from the first one's shape.
TEST(ShapeReader, AgreesWithReadShapeOnTextsWithOtherLiterals) {
    const std::string corpus = ConformanceTexts();
    ASSERT_GT(corpus.size(), 10000u);
    std::mt19937 random(2525);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    ShapeReader reader;
    BatchShape shape, expected;
    constexpr int Pairs = 20000;
    int likeLast = 0, errors = 0;
    for (int k = 0; k < Pairs; ++k) {
        const bool quotedIdentifier = below(4) == 0;
        // From a line's start, mostly, and at most a few lines.
        std::size_t from = below(corpus.size());
        // Where no line end follows, find gives npos and the + 1 wraps to 0, the start of the
        // corpus.
        if (below(4)) from = corpus.find('\n', from) + 1;
        const std::string last = corpus.substr(std::min(from, corpus.size()), below(400));
        std::vector<Token> tokens;
        try {
            // A malformed text leaves the tokens empty, so next begins as a plain copy and the
            // pair tests a read after an error.
            tokens = Tokenize(last, quotedIdentifier);
        } catch (const SqlException&) {
        }
        std::string next = last;
        // Goes from the last literal to the first, because the offsets are those of the original
        // text: a replacement of another length moves just what lies behind it, which is already
        // done. Two literals in three are replaced, seven in eight of these by one of the same
        // kind, so that the last shape can often still serve.
        for (auto t = tokens.rbegin(); t != tokens.rend(); ++t)
            if (IsLiteral(t->kind) && below(3))
                next.replace(t->offset, t->length,
                             RandomLiteral(random, below(8) ? KindNumber(t->kind) : below(8)));
        // In one pair of eight a byte is replaced by one of seven, among them a quote, a line end
        // and a minus. It can hit a name, a literal or the middle of a character.
        if (below(8) == 0 && !next.empty()) next[below(next.size())] = "x1' \n.-"[below(7)];
        // This read has to come before that of next, as it leaves the shape from which next may be
        // read.
        ASSERT_EQ(ByShapeReader(reader, last, quotedIdentifier, shape),
                  ByReadShape(last, quotedIdentifier, expected))
            << last;
        Reading fast = ByShapeReader(reader, next, quotedIdentifier, shape);
        ASSERT_EQ(fast, ByReadShape(next, quotedIdentifier, expected))
            << "quoted identifiers " << quotedIdentifier << ", last text:\n"
            << last << "\nnext:\n"
            << next;
        // Asked before the following round reads again and replaces the answer.
        likeLast += reader.ReadLikeLast();
        errors += fast.literals.rfind("error ", 0) == 0;
    }
    // Both ways of reading were taken, and malformed texts met.
    EXPECT_GT(likeLast, Pairs / 10);
    // With the check above, more than 2000 and fewer than 18000 of the 20000 second texts must be
    // read from the last shape.
    EXPECT_LT(likeLast, Pairs - Pairs / 10);
    // More than 400 of the second texts must be malformed.
    EXPECT_GT(errors, Pairs / 50);
}

}  // namespace
}  // namespace sqlserver
