// What the help says of the drives: where the letters come from, and which DOS emulator
// configurations are read for them on this host.
#pragma once

#include <string>

namespace platform::program {

// The Drives section of a program's help, as a description's lines
// (platform/program/help_text.h): what an @drives line stands for.
std::string DrivesHelp();

}  // namespace platform::program
