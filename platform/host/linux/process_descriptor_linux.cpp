// A process descriptor on Linux: pidfd_open (Linux 5.3 on), called through syscall as
// older C libraries have no wrapper for it.
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/host/posix/beyond_posix.h"

namespace platform::host::beyond_posix {

int OpenProcessDescriptor(pid_t pid) {
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

}  // namespace platform::host::beyond_posix
