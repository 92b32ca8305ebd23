/*
 * Swaps five header bytes of a table for plain ones and later puts them back. The DbfHeaderPatch
 * returned by PatchDbfHeader is the only record of the old bytes, so the caller must keep it for
 * RestoreDbfHeader.
 */
#include "setkeeper/dbfheaderpatch.h"

#include <fstream>

#include "platform/base/exceptions.h"

namespace setkeeper {

namespace {

// Parallel to Plain and to `saved`: index i means the same header byte in all three.
constexpr int Offsets[5] = {0, 2, 3, 28, 29};
constexpr unsigned char Plain[5] = {3, 12, 25, 0, 0};

void WriteBytes(const std::string& file, const unsigned char (&bytes)[5]) {
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    for (int i = 0; i < 5; ++i) {
        io.seekp(Offsets[i]);
        io.put(static_cast<char>(bytes[i]));
    }
    if (!io) throw base::EInOutError("Cannot write file \"" + file + "\"");
}

}  // namespace

DbfHeaderPatch PatchDbfHeader(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[32] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in) throw base::EInOutError("Cannot read file \"" + file + "\"");
    in.close();
    DbfHeaderPatch patch;
    // Byte 29 alone does not cause a change.
    if (header[0] == 3 && header[28] == 0) return patch;
    for (int i = 0; i < 5; ++i) patch.saved[i] = header[Offsets[i]];
    WriteBytes(file, Plain);
    patch.changed = true;
    return patch;
}

void RestoreDbfHeader(const std::string& file, const DbfHeaderPatch& patch) {
    if (patch.changed) WriteBytes(file, patch.saved);
}

}  // namespace setkeeper
