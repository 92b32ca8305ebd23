/*
 * Decodes the 392 settings bytes into named fields and lays them back over the kept copy, so bytes
 * without a field pass through unchanged. The page part goes through the shared page functions,
 * the rest by offsets that must match in both methods.
 */
#include "common/print/records/sprintrecord.h"

namespace common {

std::optional<TSPrintRecord> TSPrintRecord::FromBytes(const Bytes& bytes) {
    if (bytes.size() < Size) return std::nullopt;
    TSPrintRecord r;
    r.Kept.assign(bytes.begin(), bytes.begin() + Size);
    r.Page = ReadSprintPage(r.Kept);
    // The page's last number starts at 80 and takes 10 bytes, which leaves 92 free for this field.
    r.WordOffsetX = ReadInt32(r.Kept, 92);
    r.WordOffsetY = ReadInt32(r.Kept, 96);
    // The cast keeps the top bit as a value: bytes FF FF give 65535, not -1.
    r.Option = static_cast<std::uint16_t>(ReadInt16(r.Kept, 100));
    r.UserMarkDesc = ReadShortString(r.Kept, 102, kSprintShortText);
    r.UserMarkPic = ReadShortString(r.Kept, 143, kSprintShortText);
    r.FontSize = ReadInt32(r.Kept, 184);
    r.Flag = ReadSprintFlag(r.Kept, 226);
    r.Text = ReadShortString(r.Kept, 267, kSprintShortText);
    return r;
}

Bytes TSPrintRecord::ToBytes() const {
    Bytes b = Kept;
    b.resize(Size);
    WriteSprintPage(b, Page);
    WriteInt32(b, 92, WordOffsetX);
    WriteInt32(b, 96, WordOffsetY);
    WriteInt16(b, 100, static_cast<std::int16_t>(Option));
    WriteShortString(b, 102, kSprintShortText, UserMarkDesc);
    WriteShortString(b, 143, kSprintShortText, UserMarkPic);
    WriteInt32(b, 184, FontSize);
    WriteSprintFlag(b, 226, Flag);
    WriteShortString(b, 267, kSprintShortText, Text);
    return b;
}

}  // namespace common
