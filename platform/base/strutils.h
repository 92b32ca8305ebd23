#pragma once

#include <string>
#include <string_view>

// The class library's text routines over the suite's UTF-8 texts. Case folding touches the
// ASCII letters only: in UTF-8 every byte of a multi-byte character is above 0x7F, so no
// Chinese character is ever changed, whatever bytes its GBK code has.
namespace base {

// Without the blanks and control characters (every character up to ' ') at both ends. The
// result is a view into `text`.
std::string_view Trim(std::string_view text);
// The same as a string of its own.
std::string Trimmed(std::string_view text);
// Zeroes a text's bytes where they stand (the compiler keeps the writes), those behind its end
// up to its capacity too, so that the text is then as many zero bytes: a password received
// leaves no copy in the buffer that held it.
void WipeText(std::string& text);
// Without the blanks and tabs at both ends; other control characters stay. The result is a
// view into `text`.
std::string_view TrimBlanks(std::string_view text);

// Whether two texts are equal with ASCII letters compared without regard to case.
bool SameText(std::string_view a, std::string_view b);
// Whether `text` begins with `subText`, ASCII letters compared without regard to case.
bool StartsText(std::string_view subText, std::string_view text);

// The text with its ASCII letters in upper case, in lower case.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// -1, 0 or 1 as `a` sorts before, with or after `b` in the suite's code page: ASCII by its
// bytes, Chinese by its GBK codes, characters that GBK lacks after those it has and among
// themselves by code point. AnsiCompareText ignores the case of ASCII letters.
int AnsiCompareStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);

// A text as a quoted literal of SQL and of the data sets' filters: in single quotes, each
// quote inside doubled.
std::string QuotedStr(std::string_view text);
// "[name]" with every "]" doubled: a database, object or login name in a T-SQL statement.
std::string QuotedName(std::string_view name);
// A text for HTML or XML: "&", "<", ">", '"' and "'" as their entities.
std::string HtmlEscaped(std::string_view text);

}  // namespace base
