// The kernel's own copy between two open files on Linux: the bytes go from the page cache
// to the page cache (or are shared where the file system can), never through the program.
#include <unistd.h>

#include "platform/host/posix/beyond_posix.h"

namespace platform::host::beyond_posix {

ssize_t CopyFileRange(int from, int to, size_t count) {
  return copy_file_range(from, nullptr, to, nullptr, count, 0);
}

}  // namespace platform::host::beyond_posix
