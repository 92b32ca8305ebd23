#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/reservedwords.h"

// The cursor the grammars of this stage read a batch's tokens with.
namespace sqlserver {

// Looks at the tokens ahead, takes the words, operators and names a grammar expects, and
// fails with the server's syntax error (156 near a keyword, 170 near anything else) at the
// token it stands on, or at the last one when it stands at the end.
class TokenCursor {
public:
    // How a text literal is shown in "Incorrect syntax near '...'": `Written` shows an N'...'
    // or "..." literal as the batch writes it and a plain '...' one by its value; `Value`
    // shows every literal by its value.
    enum class LiteralNear { Written, Value };

    TokenCursor(std::string_view text, const std::vector<Token>& tokens, std::size_t pos,
                LiteralNear near)
        : text_(text), toks_(tokens), pos_(pos), near_(near) {}

    std::size_t Position() const { return pos_; }

    const Token& Cur() const { return toks_[pos_]; }
    // The token k ahead; the end token past the end.
    const Token& Peek(std::size_t k = 1) const {
        return toks_[std::min(pos_ + k, toks_.size() - 1)];
    }
    bool AtEnd() const { return Cur().kind == TokenKind::End; }

    bool IsOp(const char* op) const { return IsOpAt(0, op); }
    bool IsOpAt(std::size_t k, const char* op) const {
        const Token& t = Peek(k);
        return t.kind == TokenKind::Operator && t.text == op;
    }
    // A word is an unquoted identifier, compared without regard to case.
    bool IsWord(const char* word) const { return IsWordAt(0, word); }
    bool IsWordAt(std::size_t k, const char* word) const {
        const Token& t = Peek(k);
        return t.kind == TokenKind::Identifier && !t.quoted && EqualsNoCase(t.text, word);
    }
    // A name is a quoted identifier or an unquoted one that is no reserved word.
    static bool IsName(const Token& t) {
        return t.kind == TokenKind::Identifier && (t.quoted || !IsReservedWord(t.text));
    }

    bool AcceptOp(const char* op) {
        if (!IsOp(op)) return false;
        ++pos_;
        return true;
    }
    bool AcceptWord(const char* word) {
        if (!IsWord(word)) return false;
        ++pos_;
        return true;
    }
    void ExpectOp(const char* op) {
        if (!AcceptOp(op)) Fail();
    }
    void ExpectWord(const char* word) {
        if (!AcceptWord(word)) Fail();
    }
    std::string ExpectName() {
        if (!IsName(Cur())) Fail();
        return toks_[pos_++].text;
    }
    // Any identifier, a reserved word too.
    std::string ExpectWordAny() {
        if (Cur().kind != TokenKind::Identifier) Fail();
        return toks_[pos_++].text;
    }

    [[noreturn]] void Fail() const;

protected:
    std::string_view text_;
    const std::vector<Token>& toks_;
    std::size_t pos_;

private:
    LiteralNear near_;
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_PARSER
#error "parser/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
