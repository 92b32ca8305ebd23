/*
 * Converts lengths from the component's units to millimetres and pixels, and moves the page set-up
 * between its struct and the front of a settings record. The reader and the writer use the same
 * offsets and must change together.
 */
#include "common/print/records/sprintpage.h"

namespace common {

double UnitsToMm(double value, TQRUnit units) {
    switch (units) {
        case Inches:
            return value * 25.4;
        case Pixels:
            return value * 25.4 / 96;
        case Characters:
            return value * 2.54;
        case Native:
            return value / 10;
        // MM lands here, as does a number outside the enum; both come back unchanged.
        default:
            return value;
    }
}

double UnitsToPixels(double value, TQRUnit units) {
    // Goes through millimetres: 254 native units are 25.4 mm, which is 96 pixels.
    return UnitsToMm(value, units) * 96 / 25.4;
}

TSPrintPage ReadSprintPage(const Bytes& record) {
    TSPrintPage page;
    page.LeftMargin = ReadExtended(record, 0);
    page.RightMargin = ReadExtended(record, 16);
    page.TopMargin = ReadExtended(record, 32);
    page.BottomMargin = ReadExtended(record, 48);
    // A stored 0 becomes 27, and WriteSprintPage then stores 27.
    page.PaperSize = record.at(58) == qrpDefault ? qrpCustom : record.at(58);
    // A byte other than 1 reads as portrait and is written back as 0.
    page.Orientation = record.at(59) == 1 ? vcl::poLandscape : vcl::poPortrait;
    page.Width = ReadExtended(record, 64);
    page.Length = ReadExtended(record, 80);
    return page;
}

void WriteSprintPage(Bytes& record, const TSPrintPage& page) {
    WriteExtended(record, 0, page.LeftMargin);
    WriteExtended(record, 16, page.RightMargin);
    WriteExtended(record, 32, page.TopMargin);
    WriteExtended(record, 48, page.BottomMargin);
    record.at(58) = static_cast<std::uint8_t>(page.PaperSize);
    record.at(59) = page.Orientation == vcl::poLandscape ? 1 : 0;
    WriteExtended(record, 64, page.Width);
    WriteExtended(record, 80, page.Length);
}

bool ReadSprintFlag(const Bytes& record, std::size_t offset) {
    // An empty text or a lower-case y counts as off.
    return ReadShortString(record, offset, 1) == "Y";
}

void WriteSprintFlag(Bytes& record, std::size_t offset, bool on) {
    WriteShortString(record, offset, 1, on ? "Y" : "N");
}

}  // namespace common
