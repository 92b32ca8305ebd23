#pragma once

// The lexer's own pieces that ShapeReader reads a batch with: the shape read with where its
// literals stand, and a literal read where one starts, by the routines ReadShape reads it with.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlserver/lexer/lexer.h"

namespace sqlserver {

// Where a literal of a batch's text stands and the mark it wrote into the shape's key.
struct LiteralSpan {
    std::size_t offset = 0;  // of its first byte ('N', the quote, '$', "0x", a digit or point)
    std::size_t length = 0;
    char mark = 0;  // LiteralMark
};

// ReadShape, and where each of the literals stands, by slot.
void ReadShape(std::string_view text, bool quotedIdentifier, BatchShape& shape,
               std::vector<LiteralSpan>& spans);

// The mark a literal writes into the key: 'S' a text, 'L' a text after LIKE or ESCAPE (the key
// holds its text too), 'I' an integer, 'N' one too long for an int, '\x1D' a decimal, 'F',
// 'H', 'M' a float, binary or money; 0 for a token that is no literal.
char LiteralMark(TokenKind kind, std::string_view text, bool afterLike);

// True when the text is valid UTF-8 without NUL bytes, as the lexer asks of every batch.
bool IsValidText(std::string_view text);

// Reads the literal whose first byte is at `i`, where the text before makes a token start
// there, as the lexer reads it (a double quote opening a text: the caller knows that
// QUOTED_IDENTIFIER is off there); moves `i` past it and adds the line ends it holds to
// `line`. `text` is a view into `s`, or into `buffer` where quotes were doubled (`buffer`
// reserved for the size of `s`). End when no literal starts at `i`; an unclosed text raises
// the lexer's error.
TokenKind ReadLiteralAt(std::string_view s, std::size_t& i, int& line, std::string& buffer,
                        std::string_view& text);

}  // namespace sqlserver
