// The windowed program's standard streams on POSIX hosts: a program always has the
// streams its parent gave it, so there is nothing to connect.
#include "platform/host/program_console.h"

namespace platform::host {

void UseParentConsoleForMissingStreams() {}

bool StandardErrorIsLost() {
  return false;
}

void ShowWhereStandardErrorIsLost(const std::string&, const std::string&) {}

}  // namespace platform::host
