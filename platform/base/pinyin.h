#pragma once

#include <string>

namespace base {

// The upper-case initials of a name by the pinyin order of GB2312: ASCII letters and digits
// stay (upper-cased), other ASCII characters drop out; a double-byte character gives the
// initial of the block of the first-level characters it falls in (no I, U or V), so a
// polyphonic character always takes the initial of its place in that order, characters from
// 匝 on (the second level and GBK's additions after it) give "Z", and symbols, full-width
// forms and GBK's additions before 啊 give nothing. A character GBK lacks gives nothing.
std::string PinyinInitials(const std::string& text);

}  // namespace base
