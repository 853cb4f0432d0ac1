// The kernel's own copy between two open files on Linux (copy_file_range): the bytes go
// from the page cache to the page cache, or are shared where the file system can.
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/host/host_files.h"

namespace platform::host {

namespace {

Error CopyError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Error::DiskFull;
    case EBADF:
      return Error::BadHandle;
    default:
      return Error::Other;
  }
}

// The kernel cannot copy between these two files (another file system, an older kernel,
// a file system without it): the caller's own copy does the same.
bool NoKernelCopy(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == ENOTSUP;
}

}  // namespace

bool CopyInKernel(File from, File to, uint64_t most, uint64_t& copied, Error& error) {
  copied = 0;
  error = Error::None;
  const int source = static_cast<int>(from.id);
  const int target = static_cast<int>(to.id);
  while (copied < most) {
    const uint64_t left = most - copied;
    const size_t step = left > (uint64_t(1) << 30) ? size_t(1) << 30 : static_cast<size_t>(left);
    const ssize_t done = copy_file_range(source, nullptr, target, nullptr, step, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      if (copied == 0 && NoKernelCopy(errno)) return false;
      error = CopyError(errno);
      return true;
    }
    if (done == 0) break;  // the end of `from`
    copied += static_cast<uint64_t>(done);
  }
  return true;
}

}  // namespace platform::host
