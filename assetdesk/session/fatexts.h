#pragma once

#include <string>

namespace assetdesk {

// The upper-case initials of a name by the pinyin order of GB2312: ASCII letters and digits
// stay (upper-cased), other ASCII characters drop out; a double-byte character gives the
// initial of the block of the first-level characters it falls in (no I, U or V), so a
// polyphonic character always takes the initial of its place in that order, characters from
// 匝 on (the second level and GBK's additions after it) give "Z", and symbols, full-width
// forms and GBK's additions before 啊 give nothing. A character GBK lacks gives nothing.
std::string PinyinInitials(const std::string& text);

// The name of a one-character change type ("资产增加" for "1"); empty for any other text.
std::string ChangeTypeName(const std::string& type);

// "H" when the character occurs in the text, else "N".
std::string CharFlag(const std::string& text, char c);

}  // namespace assetdesk
