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

// Copies up to `count` bytes from the descriptor `from`'s position to `to`'s inside the
// kernel, both positions moved on: the bytes copied, 0 at the end of `from`, or -1 with
// errno set (EXDEV, EINVAL, ENOSYS, EOPNOTSUPP where the kernel has no copy between the two).
ssize_t CopyFileRange(int from, int to, size_t count);

}  // namespace platform::host::beyond_posix
