#pragma once

// The Qt side of the printer, for the print set-up dialog and the preview of this library.
// Public headers never include it.

#include <QPicture>
#include <QPrinter>

#include "platform/vcl/printer.h"

namespace vcl {

class PrinterAccess {
public:
    // The Qt printer set up with the printer's current choice and settings.
    static QPrinter& Device(TPrinter& printer);
    // The picture of a recorded page, in printer pixels from the printable area's corner.
    static const QPicture& PagePicture(const TPrinter& printer, int index);
};

}  // namespace vcl
