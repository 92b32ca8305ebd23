#pragma once

// The text a PDF reader copies out of a file the printer wrote.

#include <string>

namespace vcl {

// The CJK faces draw a radical of the radical blocks (U+2E80 to U+2FDF) and the ideograph it
// stands for with one glyph, and Qt's writer maps each glyph back to the lowest code point that
// has it: 门 would be copied as ⻔ and 片 as ⽚. Maps such glyphs back to the ideograph in each
// of the file's glyph-to-text maps; the maps stand in the clear and keep their length, so the
// file is patched in place. Returns how many entries were changed; a file that cannot be read
// or written is left as it is.
int RestoreCopiedIdeographs(const std::string& pdfFileName);

// The ideograph a radical's glyph stands for in the suite's CJK faces, or 0 when the code point
// is no radical or shares its glyph with none.
char32_t IdeographOfRadical(char32_t radical);

}  // namespace vcl
