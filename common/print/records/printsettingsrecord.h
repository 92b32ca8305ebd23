#pragma once

// The fixed binary settings record of a page printer (304 bytes) and the page part that the
// grid print engine's record (400 bytes) shares with it: margins, paper and orientation.
// Little-endian, no header; the bytes the record does not name are kept as they were read.

#include <cstddef>
#include <optional>
#include <string>

#include "common/print/records/binaryrecord.h"

namespace common {

class TPrintSettingsRecord {
public:
    static constexpr std::size_t PrinterRecordSize = 304;

    // A new record: every byte zero but the paper code, A4.
    explicit TPrintSettingsRecord(std::size_t size = PrinterRecordSize);
    virtual ~TPrintSettingsRecord() = default;

    // The record at the start of a file's bytes; nullopt when the bytes are fewer than a
    // record (a truncated file is not applied at all).
    static std::optional<TPrintSettingsRecord> FromBytes(const Bytes& bytes);
    // The file's record, or nullopt when it is missing or short.
    static std::optional<TPrintSettingsRecord> ReadFile(const std::string& fileName);
    bool WriteFile(const std::string& fileName) const;

    const Bytes& GetBytes() const { return bytes_; }

    // Margins in tenths of a millimetre.
    double LeftMargin() const { return ReadExtended(bytes_, 0); }
    double RightMargin() const { return ReadExtended(bytes_, 16); }
    double TopMargin() const { return ReadExtended(bytes_, 32); }
    double BottomMargin() const { return ReadExtended(bytes_, 48); }
    void SetMargins(double left, double right, double top, double bottom);
    // A paper code of the printers' settings; 0 is custom paper of PaperWidth × PaperLength.
    int PaperCode() const { return ReadInt32(bytes_, 60); }
    void SetPaperCode(int code) { WriteInt32(bytes_, 60, code); }
    // 0 portrait, 1 landscape.
    bool Landscape() const { return bytes_[64] == 1; }
    void SetLandscape(bool on) { bytes_[64] = on ? 1 : 0; }
    // Custom paper in tenths of a millimetre.
    double PaperWidth() const { return ReadExtended(bytes_, 72); }
    double PaperLength() const { return ReadExtended(bytes_, 88); }
    void SetPaperSize(double width, double length);

protected:
    Bytes bytes_;
};

}  // namespace common
