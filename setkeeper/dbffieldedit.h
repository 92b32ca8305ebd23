#pragma once

#include <cstddef>
#include <string>

namespace setkeeper {

// Changes one field of one record of a dBASE/FoxPro table in place, as the table browser edits
// it: C (cut to its width, padded with blanks), N and F (a number with the field's decimals,
// right-aligned), D ("yyyymmdd" or "yyyy-mm-dd") and L (T, Y, F, N). A blank text leaves the
// field blank. Memo and FoxPro's binary fields are not edited. EDbfError (the file, the field
// and why) when the field cannot take the text; the file is then unchanged.
void WriteDbfField(const std::string& path, std::size_t record, int field, const std::string& text);

}  // namespace setkeeper
