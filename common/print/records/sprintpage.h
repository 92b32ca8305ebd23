#pragma once

// The page set-up of the list and voucher print components: paper, orientation, margins,
// and the sheet's width and length, all in the component's units; and the part of their
// settings records that holds it (the first 96 bytes, the same in both records).

#include "common/print/records/binaryrecord.h"
#include "platform/vcl/printer.h"

namespace common {

enum TQRUnit { MM, Inches, Pixels, Characters, Native };

// Paper sizes by their ordinal in the records: 0 the printer's default ... 27 custom.
inline constexpr int qrpDefault = 0;
inline constexpr int qrpA4 = 9;
inline constexpr int qrpCustom = 27;

struct TSPrintPage {
    double LeftMargin = 10;
    double RightMargin = 10;
    double TopMargin = 10;
    double BottomMargin = 10;
    double Width = 210;
    double Length = 297;
    int PaperSize = qrpA4;
    vcl::TPrinterOrientation Orientation = vcl::poPortrait;
};

// Millimetres of a length in the units (a character counts a tenth of an inch, a native
// unit a tenth of a millimetre, a pixel one of 96 per inch).
double UnitsToMm(double value, TQRUnit units);
// Screen pixels (96 per inch) of a length in the units.
double UnitsToPixels(double value, TQRUnit units);

// The page part of a settings record. Reading turns the printer's default paper into custom
// paper of the stored width and length, as the printers of the system's print service take it.
TSPrintPage ReadSprintPage(const Bytes& record);
void WriteSprintPage(Bytes& record, const TSPrintPage& page);

// The records' short texts hold up to 40 bytes; their flag is a text of one character,
// "Y" or "N".
inline constexpr std::size_t kSprintShortText = 40;
bool ReadSprintFlag(const Bytes& record, std::size_t offset);
void WriteSprintFlag(Bytes& record, std::size_t offset, bool on);

}  // namespace common
