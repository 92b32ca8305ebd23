#pragma once

// Field names of the exported FoxPro tables, made from column captions: a Chinese caption
// becomes the capital initials of its characters' readings, and every name fits the table's
// 10 bytes.

#include <string>
#include <string_view>
#include <vector>

namespace common {

// A text that begins with an ASCII character is kept; otherwise every ASCII character is kept
// and every Chinese character becomes the initial of its reading (a double-byte symbol below
// the first reading has none and is left out). A result longer than 10 characters becomes its
// first 8 and its last 2.
std::string DbfFieldNameFromCaption(std::string_view caption);

// The names made unique without regard to letter case, in order: the first of a name keeps
// it, each later one is cut so that a number (1, 2, ...) still fits the 10 bytes after it.
std::vector<std::string> UniqueDbfFieldNames(const std::vector<std::string>& names);

}  // namespace common
