/*
 * Builds the syntax error for the token a grammar stopped at and raises it.
 */
#include "platform/sqlserver/parser/tokencursor.h"

#include "platform/sqlserver/errors.h"

namespace sqlserver {

void TokenCursor::Fail() const {
    // The end token has no text to show, so the error steps back to the last real token; an empty
    // batch has none and shows ''.
    const Token& t = AtEnd() && pos_ > 0 ? toks_[pos_ - 1] : Cur();
    if (t.kind == TokenKind::Identifier && !t.quoted && IsReservedWord(t.text))
        throw SqlException(156, 15, "Incorrect syntax near the keyword '" + t.text + "'.",
                           ErrorScope::Batch, t.line);
    std::string near =
        t.kind == TokenKind::End
            ? ""
            : std::string(text_.substr(t.offset, std::min<std::size_t>(t.length, 128)));
    // N'abc' starts with N, so it stays as written unless near_ is Value.
    if (t.kind == TokenKind::String &&
        (near_ == LiteralNear::Value || (!near.empty() && near.front() == '\'')))
        near = t.text;
    ThrowSyntaxNear(near, t.line);
}

}  // namespace sqlserver
