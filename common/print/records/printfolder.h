#pragma once

// The "Print" folder of the running program, where the print settings records and the print
// schemes lie.

#include <string>

namespace common {

// The folder with a trailing '/', created when missing; empty when it cannot be created.
std::string PrintFolder();
// The "Sprint" folder beside it, of the list and voucher print components' records.
std::string SprintFolder();

// Whether page printers read and write their settings records. On at start; a print scheme
// chosen in the set-up dialog turns it off while that dialog is open.
extern bool GblSavePrintSettings;

}  // namespace common
