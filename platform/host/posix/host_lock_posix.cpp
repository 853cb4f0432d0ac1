// The host's lock on a POSIX host: flock(2) on the lock file's open description, which the
// kernel drops when the descriptor is closed, also when the process is killed.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/host/host_lock.h"
#include "platform/host/posix/beyond_posix.h"

namespace platform::host {

Error TryLock(const std::string& path, Lock& lock) {
  // O_NONBLOCK: a FIFO at the lock's name is refused below, never waited on.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  // The lock never writes its file: a read-only lock file locks as well as a writable one.
  if (fd < 0 && errno == EACCES)
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR:
      case ENAMETOOLONG:
        return Error::PathNotFound;
      case EMFILE:
      case ENFILE:
        return Error::TooManyOpen;
      case ENOSPC:
      case EDQUOT:
        return Error::DiskFull;
      default:
        return Error::Denied;  // no access, a read-only disk, a link standing there
    }
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Error::Denied;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Error::Locked : Error::Other;
  }
  lock.id = fd;
  return Error::None;
}

void Unlock(Lock& lock) {
  if (lock.id < 0) return;
  ::close(static_cast<int>(lock.id));  // the lock ends with the descriptor
  lock.id = -1;
}

void Nap(unsigned milliseconds) {
  struct timespec wait {};
  wait.tv_sec = milliseconds / 1000;
  wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

std::optional<Version> VersionOf(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;
  Version version;
  version.identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  version.size_bytes = info.st_size < 0 ? 0 : static_cast<uint64_t>(info.st_size);
  version.modified_ns = beyond_posix::ModifiedNanoseconds(info);
  return version;
}

}  // namespace platform::host
