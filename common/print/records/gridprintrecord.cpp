/*
 * Fills the inherited buffer with a grid record from bytes or a file, and updates its word offsets
 * as a pair.
 */
#include "common/print/records/gridprintrecord.h"

namespace common {

std::optional<TGridPrintRecord> TGridPrintRecord::FromBytes(const Bytes& bytes) {
    if (bytes.size() < RecordSize) return std::nullopt;
    TGridPrintRecord record;
    // Bytes beyond RecordSize are dropped, so saving writes exactly 400.
    record.bytes_.assign(bytes.begin(), bytes.begin() + RecordSize);
    return record;
}

std::optional<TGridPrintRecord> TGridPrintRecord::ReadFile(const std::string& fileName) {
    return FromBytes(ReadFileBytes(fileName));
}

void TGridPrintRecord::SetWordOffsets(int x, int y) {
    WriteInt32(bytes_, 100, x);
    WriteInt32(bytes_, 104, y);
}

}  // namespace common
