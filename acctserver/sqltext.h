#pragma once

#include <string>
#include <string_view>

namespace acctserver {

// A name as a T-SQL identifier: in brackets, each closing bracket doubled; "a.b" is quoted part
// by part.
std::string QuotedName(std::string_view name);
// Without the blanks at the end, the padding of a char column; other characters stay.
std::string TrimTrailingSpaces(std::string_view text);

// The table of a select: the first name after the FROM of the outermost query (strings,
// comments and parenthesised subqueries skipped), as written; "" when there is none.
std::string TableOfSelect(std::string_view sql);

}  // namespace acctserver
