#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts live in memory as UTF-8; the suite's files and its fixed widths are GBK. These helpers
// convert at the file boundary and count, cut and pad UTF-8 texts in GBK bytes, the way the
// design counts them: an ASCII character is one byte, every other character two. No helper
// ever splits a double-byte character: a cut that would leaves the whole character out.
namespace base {

// True when no byte of the text is above 0x7F: such a text is the same in UTF-8 and in GBK.
bool IsAscii(std::string_view text);

// UTF-8 to GBK and back. A text that does not convert (a character GBK does not have, bytes
// that are not valid in the source encoding) raises EConvertError; nothing is dropped silently.
std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

// The number of GBK bytes of a UTF-8 text.
std::size_t GbkLength(std::string_view utf8);

// The first `bytes` GBK bytes, the last `bytes` GBK bytes.
std::string GbkLeft(std::string_view utf8, std::size_t bytes);
std::string GbkRight(std::string_view utf8, std::size_t bytes);

// `count` GBK bytes from the 1-based byte position `start`, as the class library's Copy on a
// GBK string. Characters that lie partly outside the range are left out.
std::string GbkCopy(std::string_view utf8, std::size_t start, std::size_t count);

// Cut to at most `width` GBK bytes.
std::string GbkCut(std::string_view utf8, std::size_t width);

// Exactly `width` GBK bytes: cut when longer, blanks added on the right when shorter (also
// where a cut fell back by a byte).
std::string GbkPad(std::string_view utf8, std::size_t width);

// The byte length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead);

}  // namespace base
