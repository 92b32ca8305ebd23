/*
 * Turns pay slip settings into a fixed binary record and back, and keeps that record in a file.
 * Fields sit at fixed byte offsets, so encoding and decoding must use the same offset and width
 * for a field. Encoding writes what it is given, while decoding checks the ranges and hands over a
 * layout only when the whole record passes. Loading sets the print defaults first and then decodes
 * the file over them; saving encodes the layout and rewrites the file whole.
 */
#include "paydesk/reports/paysliplayout.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/base/gbk.h"

namespace paydesk::reports {

namespace {

// The offsets of the record's fields.
enum : std::size_t {
    oStyle = 0,
    oAutoWrap = 4,
    oPrintBorder = 5,
    oPrintCutLine = 6,
    oItemFontSize = 8,
    oLabelWidth = 16,
    oLabelHeight = 24,
    oOuterItemsTop = 40,
    oTitle = 48,
    oIconFile = 129,
    oSealedFontSize = 212,
    oSealedHeight = 216,
    oSealedLeft = 224,
    oSealedTop = 232,
    oSealedOuterFrame = 240,
    oSealedInnerFrame = 241,
    oSlipSpacing = 248,
    oPageByDepartment = 345,
    oColumnWidthMode = 346,
    // 40 captions of 41 bytes (a length byte and 40 of text) fill 426 to 2065, so oOuterItems
    // follows at 426 + 40 * 41 = 2066. Its 20 captions end at 2885, and two zero bytes complete
    // the 2888.
    oSealedItems = 426,
    oOuterItems = 2066,
    // The step from one item caption to the next, not an offset.
    NameSize = 41,
};

// Writes the low byte first by shifting, so the record does not depend on the machine's byte
// order: 8 becomes 08 00 00 00.
void PutInt(std::string& b, std::size_t at, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t GetInt(const std::string& b, std::size_t at) {
    std::uint32_t u = 0;
    // A plain char may be signed; the cast keeps a byte of 0x80 or above from turning negative.
    for (int i = 0; i < 4; ++i) u |= std::uint32_t{static_cast<unsigned char>(b[at + i])} << (8 * i);
    return static_cast<std::int32_t>(u);
}

// Takes the double's bits over with memcpy and stores them low byte first, as PutInt does.
void PutDouble(std::string& b, std::size_t at, double v) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) b[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

double GetDouble(const std::string& b, std::size_t at) {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= std::uint64_t{static_cast<unsigned char>(b[at + i])} << (8 * i);
    double v = 0;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// A short string: its length byte and up to `width` bytes of GBK text.
void PutText(std::string& b, std::size_t at, const std::string& text, std::size_t width) {
    // The length byte counts GBK bytes, not UTF-8 ones: a title of two Chinese characters has
    // length 4.
    std::string gbk = base::Utf8ToGbk(base::GbkCut(text, width));
    b[at] = static_cast<char>(gbk.size());
    // Replaces as many bytes as it inserts, so the record keeps its size and the later offsets
    // stay right.
    b.replace(at + 1, gbk.size(), gbk);
}

bool GetText(const std::string& b, std::size_t at, std::size_t width, std::string& text) {
    std::size_t length = static_cast<unsigned char>(b[at]);
    // A longer length would read into the next field, so it is refused and `text` stays as it was.
    if (length > width) return false;
    text = base::GbkToUtf8(std::string_view(b).substr(at + 1, length));
    return true;
}

}  // namespace

// No value is checked here: a font size or mark that DecodePaySlipLayout refuses is still written,
// so the caller must bring values within its ranges.
std::string EncodePaySlipLayout(const TPaySlipLayout& l) {
    std::string b(PaySlipLayoutSize, '\0');
    PutInt(b, oStyle, l.Style);
    b[oAutoWrap] = l.AutoWrap;
    b[oPrintBorder] = l.PrintBorder;
    b[oPrintCutLine] = l.PrintCutLine;
    PutInt(b, oItemFontSize, l.ItemFontSize);
    PutDouble(b, oLabelWidth, l.LabelWidth);
    PutDouble(b, oLabelHeight, l.LabelHeight);
    PutDouble(b, oOuterItemsTop, l.OuterItemsTop);
    PutText(b, oTitle, l.Title, 80);
    PutText(b, oIconFile, l.IconFile, 80);
    PutInt(b, oSealedFontSize, l.SealedFontSize);
    PutDouble(b, oSealedHeight, l.SealedHeight);
    PutDouble(b, oSealedLeft, l.SealedLeft);
    PutDouble(b, oSealedTop, l.SealedTop);
    b[oSealedOuterFrame] = l.SealedOuterFrame;
    b[oSealedInnerFrame] = l.SealedInnerFrame;
    PutDouble(b, oSlipSpacing, l.SlipSpacing);
    b[oPageByDepartment] = l.PageByDepartment;
    b[oColumnWidthMode] = l.ColumnWidthMode;
    for (std::size_t i = 0; i < l.SealedItems.size(); ++i)
        PutText(b, oSealedItems + i * NameSize, l.SealedItems[i], 40);
    for (std::size_t i = 0; i < l.OuterItems.size(); ++i)
        PutText(b, oOuterItems + i * NameSize, l.OuterItems[i], 40);
    return b;
}

bool DecodePaySlipLayout(const std::string& b, TPaySlipLayout& out, std::string& reason) {
    if (b.size() != PaySlipLayoutSize) {
        reason = "长度为 " + std::to_string(b.size()) + " 字节，应为 2888 字节";
        return false;
    }
    // Filled apart from `out`, which is assigned only after the last check, so a refused record
    // leaves the caller's layout untouched.
    TPaySlipLayout l;
    // Only the bytes 0 and 1 count as a flag; a 2 refuses the record.
    auto flag = [&](std::size_t at, bool& value) {
        unsigned char c = static_cast<unsigned char>(b[at]);
        value = c == 1;
        return c <= 1;
    };
    // Eight arbitrary bytes can form a NaN, an infinity or a huge number, hence the finite test
    // and the range from 0 to just below 10000.
    auto length = [&](std::size_t at, double& value) {
        value = GetDouble(b, at);
        return std::isfinite(value) && value >= 0 && value < 10000;
    };
    // Either letter case passes and is kept as read, so users of the mark must expect both.
    auto mark = [&](std::size_t at, char& value) {
        value = b[at];
        return value == 'Y' || value == 'N' || value == 'y' || value == 'n';
    };
    l.Style = GetInt(b, oStyle);
    l.ItemFontSize = GetInt(b, oItemFontSize);
    l.SealedFontSize = GetInt(b, oSealedFontSize);
    bool ok = (l.Style == 0 || l.Style == 1) && flag(oAutoWrap, l.AutoWrap) &&
              flag(oPrintBorder, l.PrintBorder) && flag(oPrintCutLine, l.PrintCutLine) &&
              flag(oSealedOuterFrame, l.SealedOuterFrame) &&
              flag(oSealedInnerFrame, l.SealedInnerFrame);
    if (!ok) {
        reason = "格式或选项的值不正确";
        return false;
    }
    if (l.ItemFontSize < 4 || l.ItemFontSize > 24 || l.SealedFontSize < 4 || l.SealedFontSize > 24) {
        reason = "字号不在 4 到 24 之间";
        return false;
    }
    if (!length(oLabelWidth, l.LabelWidth) || !length(oLabelHeight, l.LabelHeight) ||
        !length(oOuterItemsTop, l.OuterItemsTop) || !length(oSealedHeight, l.SealedHeight) ||
        !length(oSealedLeft, l.SealedLeft) || !length(oSealedTop, l.SealedTop) ||
        !length(oSlipSpacing, l.SlipSpacing)) {
        reason = "长度的值不正确";
        return false;
    }
    if (!mark(oPageByDepartment, l.PageByDepartment) || !mark(oColumnWidthMode, l.ColumnWidthMode)) {
        reason = "分页或列宽的选择不正确";
        return false;
    }
    ok = GetText(b, oTitle, 80, l.Title) && GetText(b, oIconFile, 80, l.IconFile);
    for (std::size_t i = 0; ok && i < l.SealedItems.size(); ++i)
        ok = GetText(b, oSealedItems + i * NameSize, 40, l.SealedItems[i]);
    for (std::size_t i = 0; ok && i < l.OuterItems.size(); ++i)
        ok = GetText(b, oOuterItems + i * NameSize, 40, l.OuterItems[i]);
    if (!ok) {
        reason = "文字的长度不正确";
        return false;
    }
    out = l;
    return true;
}

std::string PaySlipLayoutFileName(const std::string& printFolder, const std::string& subFolder) {
    std::filesystem::path folder(printFolder);
    if (!subFolder.empty()) folder /= subFolder;
    // A folder that cannot be created is not reported here; the path is returned anyway, and
    // SavePaySlipLayout then fails to open the file.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / PaySlipLayoutFile).string();
}

// Sets these five fields only; the others keep what the caller's layout holds.
void ApplyPaySlipDefaults(TPaySlipLayout& l) {
    l.Style = 0;
    l.AutoWrap = true;
    l.PrintBorder = true;
    l.PrintCutLine = false;
    l.ItemFontSize = 8;
}

bool LoadPaySlipLayout(const std::string& fileName, TPaySlipLayout& layout, std::string& message) {
    ApplyPaySlipDefaults(layout);
    std::error_code error;
    // A check that itself fails also yields false, and so counts as no file.
    if (!std::filesystem::exists(fileName, error)) return true;
    std::ifstream in(fileName, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    if (!in.bad() && DecodePaySlipLayout(bytes, layout, reason)) return true;
    // Still empty only when the stream went bad and decoding was skipped.
    if (reason.empty()) reason = "文件不能读取";
    message = "工资条打印格式文件 " + fileName + " 已损坏（" + reason +
              "），不能使用，请重新设定打印格式。";
    return false;
}

std::string SavePaySlipLayout(const std::string& fileName, const TPaySlipLayout& layout) {
    std::string bytes = EncodePaySlipLayout(layout);
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a full disk may show only here; the stream is
    // therefore tested once more afterwards.
    if (out) out.close();
    if (!out) return "工资条打印格式文件 " + fileName + " 不能写入，打印格式没有保存。";
    return {};
}

}  // namespace paydesk::reports
