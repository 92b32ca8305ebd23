#pragma once

#include <string>

namespace common {

// What the about boxes show of the program and the machine.

// The total physical memory "#,### KB"; empty when the system does not tell it.
std::string PhysicalMemoryText();
// The date of the program file's last change, as the short date format writes it; empty when
// the file cannot be read.
std::string ProgramFileDate();

}  // namespace common
