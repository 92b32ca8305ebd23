#pragma once

// The grid print engine's settings record (400 bytes): the page part of a page printer's
// record, then the engine's offsets, options, mark, body font size, grid position, header
// and row settings and the chosen print scheme.

#include <optional>
#include <string>
#include <vector>

#include "common/print/records/printsettingsrecord.h"

namespace common {

class TGridPrintRecord : public TPrintSettingsRecord {
public:
    static constexpr std::size_t RecordSize = 400;

    TGridPrintRecord() : TPrintSettingsRecord(RecordSize) {}

    // nullopt when the bytes are fewer than a record.
    static std::optional<TGridPrintRecord> FromBytes(const Bytes& bytes);
    static std::optional<TGridPrintRecord> ReadFile(const std::string& fileName);

    int WordOffsetX() const { return ReadInt32(bytes_, 100); }
    int WordOffsetY() const { return ReadInt32(bytes_, 104); }
    void SetWordOffsets(int x, int y);
    // The option set as a word, bit n for member n.
    unsigned Options() const { return static_cast<unsigned>(ReadInt16(bytes_, 108)) & 0xffff; }
    void SetOptions(unsigned options) {
        WriteInt16(bytes_, 108, static_cast<std::int16_t>(options));
    }
    std::string UserMarkDesc() const { return ReadShortString(bytes_, 110, 40); }
    void SetUserMarkDesc(const std::string& text) { WriteShortString(bytes_, 110, 40, text); }
    std::string UserMarkPic() const { return ReadShortString(bytes_, 151, 40); }
    void SetUserMarkPic(const std::string& text) { WriteShortString(bytes_, 151, 40, text); }
    int FontSize() const { return ReadInt32(bytes_, 192); }
    void SetFontSize(int points) { WriteInt32(bytes_, 192, points); }
    // "left;top" of the grid in tenths of a millimetre.
    std::string GridPosition() const { return ReadShortString(bytes_, 234, 40); }
    void SetGridPosition(const std::string& text) { WriteShortString(bytes_, 234, 40, text); }
    // "first header;second header;row spacing;rows per page", -1 for automatic.
    std::string HeaderAndRows() const { return ReadShortString(bytes_, 275, 40); }
    void SetHeaderAndRows(const std::string& text) { WriteShortString(bytes_, 275, 40, text); }
    std::string SchemeName() const { return ReadShortString(bytes_, 316, 40); }
    void SetSchemeName(const std::string& text) { WriteShortString(bytes_, 316, 40, text); }
};

}  // namespace common
