#pragma once

#include <string>

namespace setkeeper {

// The table browser opens a FoxPro table as a plain dBASE III one: a file whose version byte
// is not 3 or whose table flags are set gets version 3, update date 12-25 and no flags or
// language driver while it is open, and its own bytes back when the browser closes.
struct DbfHeaderPatch {
    bool changed = false;
    unsigned char saved[5] = {};  // bytes 0, 2, 3, 28 and 29 as they were
};

// Reads the header and changes it when it needs to; EInOutError when the file cannot be read
// or written.
DbfHeaderPatch PatchDbfHeader(const std::string& file);
// Puts the saved bytes back (nothing when the header was not changed).
void RestoreDbfHeader(const std::string& file, const DbfHeaderPatch& patch);

}  // namespace setkeeper
