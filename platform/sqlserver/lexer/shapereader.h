#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/lexer/shapeparts.h"

namespace sqlserver {

// Reads batches' shapes as ReadShape does, the same key, literals and errors, but reads a text
// that is the last one's but for its literals from the last one's shape: it compares the bytes
// between the literals with the last text's and reads only the literals. A session sends the
// same statement with other values again and again (a load of rows, one INSERT a batch).
class ShapeReader {
public:
    // ReadShape(text, quotedIdentifier, shape); `shape`'s views last while `text` does.
    void Read(std::string_view text, bool quotedIdentifier, BatchShape& shape);
    // True when the last Read read its text from the text before it.
    bool ReadLikeLast() const { return likeLast_; }

private:
    // A literal of the last text, and what of it the key depends on.
    struct Literal {
        std::size_t offset = 0;
        std::size_t length = 0;
        TokenKind kind = TokenKind::End;
        char mark = 0;  // LiteralMark
        int lines = 0;  // the line ends it holds
    };

    bool ReadFromLast(std::string_view text, BatchShape& shape) const;
    void ReadAnew(std::string_view text, bool quotedIdentifier, BatchShape& shape);

    bool known_ = false;  // a last text was read without error
    bool quotedIdentifier_ = false;
    bool likeLast_ = false;
    std::string text_;  // the last text
    std::string key_;   // its key
    std::vector<Literal> literals_;
    std::vector<LiteralSpan> spans_;  // room for the spans of a text read anew
};

}  // namespace sqlserver
