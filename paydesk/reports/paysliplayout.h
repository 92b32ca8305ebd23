#pragma once

#include <array>
#include <string>

// The layout of the pay slips, kept as one fixed record of 2888 bytes in GZTConfig.Tavo: the
// strip style (a band of caption and value cells per employee) or the label style (a sealed
// inner part and an outer part with title and icon). Lengths are millimetres.
namespace paydesk::reports {

inline constexpr std::size_t PaySlipLayoutSize = 2888;
inline constexpr const char* PaySlipLayoutFile = "GZTConfig.Tavo";

struct TPaySlipLayout {
    int Style = 0;              // 0 strip style, 1 label style
    bool AutoWrap = false;      // strip: a cell that no longer fits starts a new row
    bool PrintBorder = false;   // strip: frame lines around the cells
    bool PrintCutLine = false;  // strip: a cut line between slips
    int ItemFontSize = 0;       // strip: captions and values
    double LabelWidth = 0;      // label: width of a label
    double LabelHeight = 0;     // label: from one label's top to the next
    double OuterItemsTop = 0;   // label: from the label's top to the outer items
    std::string Title;          // label: at most 80 bytes
    std::string IconFile;       // label: bitmap left of the title, at most 80 bytes
    int SealedFontSize = 0;     // label: every text but the title
    double SealedHeight = 0;    // label: the sealed part's frame
    double SealedLeft = 0;      // label: left page margin
    double SealedTop = 0;       // label: from the label's top to the sealed part
    bool SealedOuterFrame = false;
    bool SealedInnerFrame = false;
    double SlipSpacing = 0;      // strip: gap between slips
    char PageByDepartment = 0;   // 'Y': a page per department
    char ColumnWidthMode = 0;    // 'Y': as wide as caption or value; 'N': at least the item's length
    std::array<std::string, 40> SealedItems;  // label: captions in the sealed part, 40 bytes each
    std::array<std::string, 20> OuterItems;   // label: captions outside, 40 bytes each

    friend bool operator==(const TPaySlipLayout&, const TPaySlipLayout&) = default;
};

// The record's bytes: texts in GBK cut to their widths, every gap and reserved byte zero.
std::string EncodePaySlipLayout(const TPaySlipLayout& layout);

// The layout of a record; false with the reason when the bytes are no record the setup writes
// (wrong size, a style, flag, font size, length, mark or text length out of its range).
bool DecodePaySlipLayout(const std::string& bytes, TPaySlipLayout& layout, std::string& reason);

// The layout file of an account set: `printFolder` + the set's sub folder (none when empty) +
// GZTConfig.Tavo; missing folders are created.
std::string PaySlipLayoutFileName(const std::string& printFolder, const std::string& subFolder);

// What printing starts from before a file is read: strip style, wrapping and borders, no cut
// line, font size 8.
void ApplyPaySlipDefaults(TPaySlipLayout& layout);

// Reads the file over `layout` after the print defaults. True when there is no file or it was
// read; false with the message for the operator when the file is damaged, and `layout` then
// keeps the defaults.
bool LoadPaySlipLayout(const std::string& fileName, TPaySlipLayout& layout, std::string& message);

// Writes the record; empty when it was written whole, else the message for the operator.
std::string SavePaySlipLayout(const std::string& fileName, const TPaySlipLayout& layout);

}  // namespace paydesk::reports
