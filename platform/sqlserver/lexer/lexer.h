#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sqlserver {

enum class TokenKind {
    Identifier,      // a name, a keyword, #temp, [bracketed]
    Variable,        // @name
    GlobalVariable,  // @@name
    String,          // 'text' (and "text" while QUOTED_IDENTIFIER is off)
    Integer,
    Decimal,   // 12.50
    Float,     // 1.5e3
    Hex,       // 0x1F
    Money,     // $12.50
    Operator,  // + - * / % = <> != < > <= >= !< !> & | ^ ~ ( ) , . ; :
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // identifiers without brackets, strings without quotes, operators
    int line = 1;
    std::size_t offset = 0;  // byte offset in the batch text
    std::size_t length = 0;  // byte length in the batch text
    bool quoted = false;     // a [bracketed] or "quoted" identifier: never a keyword
    int slot = -1;           // literals: their place in the batch's list of literal values
};

bool IsLiteral(TokenKind kind);

// Names and keywords compare without regard to the case of their letters.
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string Lower(std::string_view s);

// Splits a batch into tokens. Comments go; an unterminated string or comment raises the
// SQL Server syntax error, as do bytes that are no valid text.
std::vector<Token> Tokenize(std::string_view text, bool quotedIdentifier);

// Splits a batch into tokens as Tokenize does, handing them on in runs of about `run` tokens,
// for a batch too long to hold as tokens whole. `take` is given the tokens not taken yet, an
// End token last (the batch's own only when `last`), and answers how many it took from the
// front; the others begin the next run, which is made longer when it took none. Lines,
// offsets and literal slots are the whole batch's.
void TokenizeInRuns(std::string_view text, bool quotedIdentifier, std::size_t run,
                    const std::function<std::size_t(const std::vector<Token>&, bool last)>& take);

// A literal as the shape of its batch lists it: its text a view into the batch's text, or into
// the shape's buffer where the literal's quotes were doubled.
struct LiteralText {
    TokenKind kind = TokenKind::End;
    std::string_view text;  // strings without quotes, numbers without '$' or "0x"
};

// The batch's shape: its tokens with every literal replaced by a placeholder of its kind, so
// that texts differing only in their literals share one key; and the literals by slot.
struct BatchShape {
    std::string key;
    std::vector<LiteralText> literals;
    std::string buffer;  // the texts whose doubled quotes stand for one
};

// Reads a batch's shape in one pass over its text, making no token: what finding a batch run
// before needs. It raises the errors Tokenize raises; `shape`'s views last while `text` does.
void ReadShape(std::string_view text, bool quotedIdentifier, BatchShape& shape);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_LEXER
#error "lexer/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
