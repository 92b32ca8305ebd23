#pragma once

#include <string>
#include <string_view>

// The comparison rules of the server's texts: case-insensitive, trailing blanks ignored, and
// ordered by the case-folded GBK bytes (which puts the common Chinese characters in pinyin
// order).
namespace sqlserver {

int CompareText(std::string_view a, std::string_view b);

// The text's sort key under this collation: bytes whose plain order (bytes, then length) is
// CompareText's order, equal exactly where CompareText finds the texts equal. Trailing blanks
// are left off, an ASCII key is its one byte, a GBK key its two bytes (the first from 0x81
// on), any other key 0xFF and three bytes. A text of ASCII without lower-case letters is its
// own key: the result is then a part of `text`, else it is held in `buffer`.
std::string_view SortKey(std::string_view text, std::string& buffer);

// Whether the text stands in this collation's order, and is equal only to itself but for
// trailing blanks, among other such texts as their bytes stand: ASCII from the blank up without
// lower-case letters (its own sort key, with no byte below the blanks that may pad it).
bool ComparesAsBytes(std::string_view text);

// LIKE with %, _, [abc], [a-z], [^a] and an optional escape character (-1: none). The value's
// trailing blanks are ignored; the pattern's count.
bool LikeMatch(std::string_view value, std::string_view pattern, int escape = -1);

// The range of texts, under this collation, that every value matching the pattern lies in:
// from <= value < to. False when the pattern starts with no literal text (or with one whose
// last character has nothing above it), and every value may match.
// `exact`, where given, tells whether every value in the range matches too (a prefix of ASCII
// with no blank at its end, then % only), so that the range is the whole test.
bool LikeRange(std::string_view pattern, int escape, std::string& from, std::string& to,
               bool* exact = nullptr);

// The text in the collation's folded form, for hashing texts that compare equal alike.
std::string_view TrimTrailingBlanks(std::string_view s);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_COLLATION
#error "collation/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
