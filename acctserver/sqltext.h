#pragma once

#include <string>
#include <string_view>

namespace acctserver {

// A name as a T-SQL identifier: in brackets, each closing bracket doubled; "a.b" is quoted part
// by part.
std::string QuotedName(std::string_view name);
std::string Trim(std::string_view text);
std::string TrimRight(std::string_view text);
// Whether two names are equal without regard to ASCII letter case.
bool SameText(std::string_view a, std::string_view b);

// The table of a select: the first name after the FROM of the outermost query (strings,
// comments and parenthesised subqueries skipped), as written; "" when there is none.
std::string TableOfSelect(std::string_view sql);

}  // namespace acctserver
