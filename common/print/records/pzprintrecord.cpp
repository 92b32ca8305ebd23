/*
 * Turns the 336 settings bytes into named fields and back. FromBytes keeps a copy of the raw bytes
 * and decodes each field from it at a fixed offset; ToBytes lays the fields over that copy, so the
 * bytes between them survive. The two offset lists must change together.
 */
#include "common/print/records/pzprintrecord.h"

namespace common {

std::optional<TPZPrintRecord> TPZPrintRecord::FromBytes(const Bytes& bytes) {
    if (bytes.size() < Size) return std::nullopt;
    TPZPrintRecord r;
    r.Kept.assign(bytes.begin(), bytes.begin() + Size);
    r.Page = ReadSprintPage(r.Kept);
    r.WordOffsetX = ReadDouble(r.Kept, 96);
    r.WordOffsetY = ReadDouble(r.Kept, 104);
    r.Option = r.Kept[112];
    // A short text takes 41 bytes, its length and up to 40 more, so the next one starts at 113 +
    // 41 = 154.
    r.UserMarkDesc = ReadShortString(r.Kept, 113, kSprintShortText);
    r.UserMarkPic = ReadShortString(r.Kept, 154, kSprintShortText);
    r.DJOffSet = ReadDouble(r.Kept, 200);
    r.GridLineHeight = ReadDouble(r.Kept, 208);
    r.PrintRowCount = ReadInt32(r.Kept, 216);
    r.GridTitleColor = ReadInt32(r.Kept, 220);
    r.GridLineColor = ReadInt32(r.Kept, 224);
    r.FontSize = ReadDouble(r.Kept, 232);
    r.Flag = ReadSprintFlag(r.Kept, 248);
    r.Text = ReadShortString(r.Kept, 289, kSprintShortText);
    return r;
}

Bytes TPZPrintRecord::ToBytes() const {
    Bytes b = Kept;
    // Kept is a public member, so its length is restored before the unchecked write at 112.
    b.resize(Size);
    WriteSprintPage(b, Page);
    WriteDouble(b, 96, WordOffsetX);
    WriteDouble(b, 104, WordOffsetY);
    b[112] = Option;
    WriteShortString(b, 113, kSprintShortText, UserMarkDesc);
    WriteShortString(b, 154, kSprintShortText, UserMarkPic);
    WriteDouble(b, 200, DJOffSet);
    WriteDouble(b, 208, GridLineHeight);
    WriteInt32(b, 216, PrintRowCount);
    WriteInt32(b, 220, GridTitleColor);
    WriteInt32(b, 224, GridLineColor);
    WriteDouble(b, 232, FontSize);
    WriteSprintFlag(b, 248, Flag);
    WriteShortString(b, 289, kSprintShortText, Text);
    return b;
}

}  // namespace common
