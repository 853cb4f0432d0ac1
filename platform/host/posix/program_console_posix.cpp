// The program's console on POSIX hosts: a program always has the streams its parent gave
// it, so there is nothing to connect, and a terminal stays when its program ends.
#include "platform/host/program_console.h"

namespace platform::host {

void UseParentConsoleForMissingStreams() {}

bool StandardErrorIsLost() {
  return false;
}

void ShowWhereStandardErrorIsLost(const std::string&, const std::string&) {}

void WaitForKeyWhereConsoleClosesWithProgram() {}

}  // namespace platform::host
