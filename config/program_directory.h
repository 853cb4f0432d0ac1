// The directory VIQCFG works on (`ProgramDir`) and how it is said to the user: taken from
// the argument as typed (a DOS name or a host folder), or, with none, the installation
// found on the DOS drives (config/installation_search.h); named in the window's title
// and, when it was searched for, on standard error with the reason.
#pragma once

#include <string>

#include "platform/core/stop.h"

namespace config {

// Sets program.ProgramDir (and what the words need: the argument as typed, the drives
// searched). With no argument: the first installation found, said on standard error with
// why it was chosen and the others found; none, but the current directory holds a
// distribution: a Halt with exit code 2 saying so.
void ChooseProgramDir();

// The window's title: "VIQCFG - " and the program's directory as people know it.
std::string WindowTitle();

// The whole explanation of a failure that comes from an argument naming no directory at
// all (the program's file names would run into it, "C:\NONEVIQ.COM"): the argument as
// typed, and what to do; "" for every other failure (platform::SetExplainer).
std::string ExplainDirectoryArgument(const platform::Stop& stop);

}  // namespace config
