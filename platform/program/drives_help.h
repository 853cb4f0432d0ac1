// What --help says of the drives: where the letters come from, and which DOS emulator
// configurations are read for them on this host.
#pragma once

#include <string>

namespace platform::program {

// The "Drives:" section of a program's --help, ending in a newline.
std::string DrivesHelp();

}  // namespace platform::program
