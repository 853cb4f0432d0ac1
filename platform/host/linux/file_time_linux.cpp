// File times on Linux: struct stat's st_mtim, a timespec.
#include "platform/host/posix/beyond_posix.h"

namespace platform::host::beyond_posix {

int64_t ModifiedNanoseconds(const struct stat& info) {
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000LL +
         static_cast<int64_t>(info.st_mtim.tv_nsec);
}

}  // namespace platform::host::beyond_posix
