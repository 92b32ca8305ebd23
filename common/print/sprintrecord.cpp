/*
 * Reads and writes the settings records of two print components, a smaller one with whole-number
 * offsets and a larger one with fractional offsets and grid settings. Both work alike: FromBytes
 * copies the raw bytes into Kept and decodes the fields from there, and ToBytes starts from Kept
 * and overwrites just the named fields. Each offset therefore appears twice, once per direction,
 * and the two must agree.
 */
#include "common/print/sprintrecord.h"

namespace common {

namespace {

// With its length byte such a text fills 41 bytes, which gives the spacing of the neighbours: 102
// to 143, 113 to 154.
constexpr std::size_t kShortText = 40;

// Anything but a single capital Y is read as off, and WriteFlag then turns it into N.
bool ReadFlag(const Bytes& bytes, std::size_t offset) {
    return ReadShortString(bytes, offset, 1) == "Y";
}

void WriteFlag(Bytes& bytes, std::size_t offset, bool on) {
    WriteShortString(bytes, offset, 1, on ? "Y" : "N");
}

}  // namespace

std::optional<TSPrintRecord> TSPrintRecord::FromBytes(const Bytes& bytes) {
    if (bytes.size() < Size) return std::nullopt;
    TSPrintRecord r;
    // Bytes beyond Size are dropped, so ToBytes returns one record even when the input was longer.
    r.Kept.assign(bytes.begin(), bytes.begin() + Size);
    r.Page = ReadSprintPage(r.Kept);
    r.WordOffsetX = ReadInt32(r.Kept, 92);
    r.WordOffsetY = ReadInt32(r.Kept, 96);
    r.Option = static_cast<std::uint16_t>(ReadInt16(r.Kept, 100));
    r.UserMarkDesc = ReadShortString(r.Kept, 102, kShortText);
    r.UserMarkPic = ReadShortString(r.Kept, 143, kShortText);
    r.FontSize = ReadInt32(r.Kept, 184);
    r.Flag = ReadFlag(r.Kept, 226);
    r.Text = ReadShortString(r.Kept, 267, kShortText);
    return r;
}

Bytes TSPrintRecord::ToBytes() const {
    Bytes b = Kept;
    // Guards the writes below against a Kept that a caller has shortened; added bytes are zero.
    b.resize(Size);
    WriteSprintPage(b, Page);
    WriteInt32(b, 92, WordOffsetX);
    WriteInt32(b, 96, WordOffsetY);
    WriteInt16(b, 100, static_cast<std::int16_t>(Option));
    WriteShortString(b, 102, kShortText, UserMarkDesc);
    WriteShortString(b, 143, kShortText, UserMarkPic);
    WriteInt32(b, 184, FontSize);
    WriteFlag(b, 226, Flag);
    WriteShortString(b, 267, kShortText, Text);
    return b;
}

std::optional<TPZPrintRecord> TPZPrintRecord::FromBytes(const Bytes& bytes) {
    if (bytes.size() < Size) return std::nullopt;
    TPZPrintRecord r;
    r.Kept.assign(bytes.begin(), bytes.begin() + Size);
    r.Page = ReadSprintPage(r.Kept);
    r.WordOffsetX = ReadDouble(r.Kept, 96);
    r.WordOffsetY = ReadDouble(r.Kept, 104);
    // One byte here, where the other record gives its Option two.
    r.Option = r.Kept[112];
    r.UserMarkDesc = ReadShortString(r.Kept, 113, kShortText);
    r.UserMarkPic = ReadShortString(r.Kept, 154, kShortText);
    r.DJOffSet = ReadDouble(r.Kept, 200);
    r.GridLineHeight = ReadDouble(r.Kept, 208);
    r.PrintRowCount = ReadInt32(r.Kept, 216);
    r.GridTitleColor = ReadInt32(r.Kept, 220);
    r.GridLineColor = ReadInt32(r.Kept, 224);
    r.FontSize = ReadDouble(r.Kept, 232);
    r.Flag = ReadFlag(r.Kept, 248);
    r.Text = ReadShortString(r.Kept, 289, kShortText);
    return r;
}

Bytes TPZPrintRecord::ToBytes() const {
    Bytes b = Kept;
    b.resize(Size);
    WriteSprintPage(b, Page);
    // These doubles start at 96, behind the page part, while the other record already uses 92.
    WriteDouble(b, 96, WordOffsetX);
    WriteDouble(b, 104, WordOffsetY);
    b[112] = Option;
    WriteShortString(b, 113, kShortText, UserMarkDesc);
    WriteShortString(b, 154, kShortText, UserMarkPic);
    WriteDouble(b, 200, DJOffSet);
    WriteDouble(b, 208, GridLineHeight);
    WriteInt32(b, 216, PrintRowCount);
    WriteInt32(b, 220, GridTitleColor);
    WriteInt32(b, 224, GridLineColor);
    WriteDouble(b, 232, FontSize);
    WriteFlag(b, 248, Flag);
    WriteShortString(b, 289, kShortText, Text);
    return b;
}

}  // namespace common
