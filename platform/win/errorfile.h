#pragma once

#include <string_view>

namespace win {

// Appends one record to the error file (base::paths::ErrorFile(), the programs' C:\TavoErr.txt),
// a GBK text with CR LF line ends that is only ever appended to:
//   - the error text in lines: a line feed ends a line, a carriage return is dropped, and a
//     line that holds 255 bytes or more is ended before the next character, a double-byte
//     character never split; the last line is written even when empty;
//   - the remark, when it is not blank, cut to its first 256 bytes (never inside a
//     double-byte character);
//   - the date and time, "yyyy-mm-dd hh:nn:ss" (base::Now()).
// Characters GBK does not have are written as '?'. The file and its folder are created when
// missing; the file is the user's alone (mode 0600, never writable by group or others, never
// followed through a symbolic link) and one program appends at a time (an exclusive lock). Returns false, having written nothing, when the file cannot be opened.
bool AppendErrorFile(std::string_view text, std::string_view remark = {});

}  // namespace win
