/*
 * Holds the page settings as one raw buffer: loading copies it, setters patch fixed offsets and
 * saving writes it whole.
 */
#include "common/print/records/printsettingsrecord.h"

namespace common {

// The setters reach up to byte 97, so a smaller size would make them throw.
TPrintSettingsRecord::TPrintSettingsRecord(std::size_t size) : bytes_(size, 0) {
    SetPaperCode(9);
}

std::optional<TPrintSettingsRecord> TPrintSettingsRecord::FromBytes(const Bytes& bytes) {
    // Longer input is accepted and cut to 304 bytes.
    if (bytes.size() < PrinterRecordSize) return std::nullopt;
    TPrintSettingsRecord record;
    record.bytes_.assign(bytes.begin(), bytes.begin() + PrinterRecordSize);
    return record;
}

std::optional<TPrintSettingsRecord> TPrintSettingsRecord::ReadFile(const std::string& fileName) {
    return FromBytes(ReadFileBytes(fileName));
}

bool TPrintSettingsRecord::WriteFile(const std::string& fileName) const {
    return WriteFileBytes(fileName, bytes_);
}

void TPrintSettingsRecord::SetMargins(double left, double right, double top, double bottom) {
    // Each real fills 10 bytes of its 16-byte step, so bytes 10 to 15 stay untouched.
    WriteExtended(bytes_, 0, left);
    WriteExtended(bytes_, 16, right);
    WriteExtended(bytes_, 32, top);
    WriteExtended(bytes_, 48, bottom);
}

// Leaves the paper code alone; custom paper also needs SetPaperCode(0).
void TPrintSettingsRecord::SetPaperSize(double width, double length) {
    WriteExtended(bytes_, 72, width);
    WriteExtended(bytes_, 88, length);
}

}  // namespace common
