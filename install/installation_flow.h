// The installation run: start-up reads, the welcome page, the target directory, the copy,
// the slots, the defaults dialogue and the start hint, in this order.
#pragma once

#include <string>

namespace install {

// The whole run of the installer in the current directory (the distribution). Ends by
// returning (exit code 0), by a platform::Halt (exit code 0 after the two refusals: free
// space, directory; 1 when a copy or a slot write failed or VIQ.PRG is damaged), or by
// the run-time error platform::Stop where a file operation that is not ignored failed.
void Main();

// The bare path of State.TargetDir, for changing into and creating the directory: without
// the final '\', except for a root directory, which keeps it (C:\), so that changing into
// it makes the root the current directory.
std::string BarePath();

}  // namespace install
