#include "platform/sqlserver/lexer/shapereader.h"

#include <algorithm>
#include <cstring>

#include "platform/sqlserver/errors.h"

namespace sqlserver {

// Why a text read like the last one has the last one's key: the lexer reads the bytes between
// two literals from the same state as in the last text (the same bytes before, literals of the
// same kinds and line ends, and a literal ends every SET list and LIKE the same), so it makes
// the same tokens of them, on the same lines. The token before a literal ends by the literal's
// first byte only (whether it may go on a name or a number, or close a quoted text or an
// operator), where any digit does what any other does; from there the lexer reads the literal
// by the routine ReadLiteralAt reads it with. Only its mark is in the key, and the key holds a
// literal's text only after LIKE or ESCAPE: that text must be the last one's.
bool ShapeReader::ReadFromLast(std::string_view s, BatchShape& shape) const {
    if (!IsValidText(s)) return false;
    shape.literals.clear();
    shape.buffer.clear();
    shape.buffer.reserve(s.size());
    std::size_t from = 0;  // in the last text, where the bytes after the last literal start
    std::size_t at = 0;    // the same place in this text
    auto sameBytes = [&](std::size_t length) {
        return s.size() - at >= length &&
               std::memcmp(s.data() + at, text_.data() + from, length) == 0;
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (const Literal& l : literals_) {
        if (!sameBytes(l.offset - from) || at + (l.offset - from) >= s.size()) return false;
        at += l.offset - from;
        const char first = s[at], lastFirst = text_[l.offset];
        if (first != lastFirst && !(digit(first) && digit(lastFirst))) return false;
        std::size_t end = at;
        int lines = 0;
        std::string_view value;
        try {
            if (ReadLiteralAt(s, end, lines, shape.buffer, value) != l.kind) return false;
        } catch (const SqlException&) {
            return false;  // an unclosed text: ReadShape raises its error
        }
        // Only an integer's mark and a text's after LIKE depend on their texts.
        if (lines != l.lines ||
            (l.kind == TokenKind::Integer && LiteralMark(l.kind, value, false) != l.mark) ||
            (l.mark == 'L' &&
             s.substr(at, end - at) != std::string_view(text_).substr(l.offset, l.length)))
            return false;
        shape.literals.push_back({l.kind, value});
        at = end;
        from = l.offset + l.length;
    }
    if (s.size() - at != text_.size() - from || !sameBytes(text_.size() - from)) return false;
    shape.key = key_;
    return true;
}

void ShapeReader::ReadAnew(std::string_view s, bool quotedIdentifier, BatchShape& shape) {
    known_ = false;
    ReadShape(s, quotedIdentifier, shape, spans_);
    text_.assign(s);
    key_ = shape.key;
    quotedIdentifier_ = quotedIdentifier;
    literals_.clear();
    for (std::size_t k = 0; k < spans_.size(); ++k) {
        const LiteralSpan& span = spans_[k];
        const std::string_view bytes = s.substr(span.offset, span.length);
        literals_.push_back({span.offset, span.length, shape.literals[k].kind, span.mark,
                             static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'))});
    }
    known_ = true;
}

void ShapeReader::Read(std::string_view text, bool quotedIdentifier, BatchShape& shape) {
    likeLast_ = known_ && quotedIdentifier == quotedIdentifier_ && ReadFromLast(text, shape);
    if (!likeLast_) ReadAnew(text, quotedIdentifier, shape);
}

}  // namespace sqlserver
