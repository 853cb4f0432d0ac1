// What the POSIX host files need that POSIX itself does not give: each POSIX host defines
// these in its own folder (host/linux/ for Linux), and the POSIX files call them by these
// names alone.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

namespace platform::host::beyond_posix {

// A descriptor that becomes readable when the child `pid` ends, for waiting on it with a
// time limit; -1 with errno set where the host gives none.
int OpenProcessDescriptor(pid_t pid);

// The modification time of `info` in nanoseconds since the epoch.
int64_t ModifiedNanoseconds(const struct stat& info);

}  // namespace platform::host::beyond_posix
