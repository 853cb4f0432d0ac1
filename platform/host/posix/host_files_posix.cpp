// Host files and directories on a POSIX host: descriptors, stat, errno.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/host/host_files.h"
#include "platform/host/host_paths.h"
#include "platform/host/posix/beyond_posix.h"

namespace platform::host {

namespace {

// Carries out file and directory operations through POSIX calls and turns errno into the
// host-neutral Error, many causes falling into one value: an existing target, a full directory and
// a missing permission are all Denied. Path functions work on names, while the File functions work
// on the descriptor that Open stored in File::id, until Close. Out parameters such as `got` and
// `position` are set only on success, except in CopyInKernel, which resets its own first. Calls
// that a signal can interrupt midway, such as reads, writes and syncs, are repeated.
Error ErrorOf(int error) {
  switch (error) {
    case ENOENT:
      return Error::NotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return Error::PathNotFound;
    case EMFILE:
    case ENFILE:
      return Error::TooManyOpen;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case ETXTBSY:
    case EBUSY:
      return Error::Denied;
    case EXDEV:
      return Error::NotSameDevice;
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

// The error of the call that just failed.
Error Failed() {
  return ErrorOf(errno);
}

int Fd(File file) {
  return static_cast<int>(file.id);
}

// Shared by Status and Facts, so a path and an open file are described alike. A socket matches no
// branch and keeps Entry's initial kind.
Entry EntryOf(const struct stat& info) {
  Entry entry;
  if (S_ISREG(info.st_mode)) {
    entry.kind = host::Kind::File;
  } else if (S_ISDIR(info.st_mode)) {
    entry.kind = host::Kind::Directory;
  } else if (S_ISLNK(info.st_mode)) {
    entry.kind = host::Kind::Link;
  } else if (S_ISFIFO(info.st_mode)) {
    entry.kind = host::Kind::Fifo;
  } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    entry.kind = host::Kind::Device;
  }
  // No write permission bit stands for DOS's read-only attribute, also for root, whom
  // the host would let write.
  entry.read_only = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  entry.size_bytes = info.st_size < 0 ? 0 : static_cast<uint64_t>(info.st_size);
  entry.modified_s = static_cast<int64_t>(info.st_mtime);
  return entry;
}

}  // namespace

// Every failure gives nothing, not just a missing file. Without Follow, a link is described
// itself, and a dangling one still has a status.
std::optional<Entry> Status(const std::string& path, Links links) {
  struct stat info {};
  const int result =
      links == Links::Follow ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
  if (result != 0) return std::nullopt;
  return EntryOf(info);
}

// The names come in the file system's order, unsorted, with "." and ".." among them. Each view
// points into readdir's buffer, so `visit` must copy a name it wants to keep.
bool ListDirectory(const std::string& path, const std::function<void(std::string_view)>& visit) {
  DIR* listing = opendir(path.c_str());
  if (listing == nullptr) return false;
  while (const dirent* entry = readdir(listing)) visit(entry->d_name);
  closedir(listing);
  return true;
}

// Device and inode together, since inode numbers repeat between file systems. Links are followed,
// so a link and its target have the same identity.
std::optional<Identity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return Identity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

std::optional<int64_t> FreeSpace(const std::string& path) {
  struct statvfs info {};
  if (statvfs(path.c_str(), &info) != 0) return std::nullopt;
  unsigned long long block = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  // The blocks open to ordinary users, without those reserved for root.
  unsigned long long blocks = info.f_bavail;
  // Dividing first keeps the product from overflowing: with 4096-byte blocks, more than
  // 2251799813685247 of them are reported as INT64_MAX.
  if (block != 0 && blocks > static_cast<unsigned long long>(INT64_MAX) / block) return INT64_MAX;
  return static_cast<int64_t>(blocks * block);
}

// Removes a link itself, never its target.
Error RemoveFile(const std::string& path) {
  return unlink(path.c_str()) == 0 ? Error::None : Failed();
}

Error Rename(const std::string& from, const std::string& to) {
  // rename(2) replaces the target in one step: there is no moment without a file of that
  // name, whatever fails.
  return ::rename(from.c_str(), to.c_str()) == 0 ? Error::None : Failed();
}

// The process's umask narrows the mode. A directory that already exists gives Denied, and missing
// parents are not made.
Error MakeDirectory(const std::string& path) {
  return mkdir(path.c_str(), 0777) == 0 ? Error::None : Failed();
}

void SyncDirectory(const std::string& path) {
  // Some network and FUSE file systems refuse to sync a directory.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing is a best effort: the function returns nothing, so callers cannot learn that it
  // failed.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Error Open(const std::string& path, Access access, Opening opening, File& file) {
  // O_NONBLOCK: opening a FIFO for reading would wait for a writer, for ever.
  int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  switch (access) {
    case Access::Read:
      flags |= O_RDONLY;
      break;
    case Access::Write:
      flags |= O_WRONLY;
      break;
    case Access::ReadWrite:
      flags |= O_RDWR;
      break;
  }
  if (opening == Opening::Truncate) flags |= O_TRUNC;
  // O_EXCL makes the check and the creation one step, and an existing name gives Denied. The other
  // openings have no O_CREAT, so a missing file gives NotFound.
  if (opening == Opening::CreateNew) flags |= O_CREAT | O_EXCL;
  const int fd = ::open(path.c_str(), flags, 0666);
  // O_NOFOLLOW makes a link as the last part of the path fail with ELOOP, reported as
  // PathNotFound; links in earlier parts are followed.
  if (fd < 0) return Failed();
  struct stat info {};
  // Checked on the descriptor rather than the path, so the file tested is the file opened, even if
  // the name changes hands meanwhile.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Error::Denied;
  }
  // A regular file never blocks; its descriptor goes on as an ordinary one.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.id = fd;
  return Error::None;
}

namespace {

// The kernel cannot copy between these two files (another file system, an older kernel,
// a file system without it): the caller's own copy does the same.
bool NoKernelCopy(int error) {
  // Compared one by one because EOPNOTSUPP and ENOTSUP are the same number on Linux, which a
  // switch would reject as duplicate cases.
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == ENOTSUP;
}

}  // namespace

// False means nothing was copied and the caller must copy by itself. True means the kernel did the
// work, and then `error` tells whether it succeeded and `copied` how far it came.
bool CopyInKernel(File from, File to, uint64_t most, uint64_t& copied, Error& error) {
  copied = 0;
  error = Error::None;
  const int source = static_cast<int>(from.id);
  const int target = static_cast<int>(to.id);
  while (copied < most) {
    const uint64_t left = most - copied;
    // At most 1 GiB per call, which also keeps the count within size_t: 2.5 GiB takes at least
    // three calls, for 1, 1 and 0.5 GiB.
    const size_t step = left > (uint64_t(1) << 30) ? size_t(1) << 30 : static_cast<size_t>(left);
    const ssize_t done = beyond_posix::CopyFileRange(source, target, step);
    if (done < 0) {
      if (errno == EINTR) continue;
      // Only before the first byte. Later both positions have moved on, and a caller starting its
      // own copy would not be at the beginning, so the failure is reported as an error instead.
      if (copied == 0 && NoKernelCopy(errno)) return false;
      error = ErrorOf(errno);
      return true;
    }
    if (done == 0) break;  // the end of `from`
    copied += static_cast<uint64_t>(done);
  }
  return true;
}

bool OpenFilesBlockReplacing() {
  // A rename replaces an open file: the reader keeps the old one.
  return false;
}

Error Close(File file) {
  // Not repeated on EINTR, unlike the reads: Linux has released the descriptor by then, and its
  // number may already belong to another file.
  return ::close(Fd(file)) == 0 ? Error::None : Failed();
}

// One read may give fewer bytes than asked for; a `got` of 0 for a nonzero `count` is the end of
// the file.
Error Read(File file, void* bytes, size_t count, size_t& got) {
  while (true) {
    const ssize_t result = ::read(Fd(file), bytes, count);
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return Failed();
    got = static_cast<size_t>(result);
    return Error::None;
  }
}

// Leaves the file's position alone, so it can be mixed with Read and WriteAll.
Error ReadAt(File file, void* bytes, size_t count, int64_t offset, size_t& got) {
  while (true) {
    const ssize_t result = ::pread(Fd(file), bytes, count, static_cast<off_t>(offset));
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return Failed();
    got = static_cast<size_t>(result);
    return Error::None;
  }
}

// Goes on after a short write: if 4 of 10 bytes are taken, the next write starts at byte 4 with 6
// left. On an error some bytes may already be in the file.
Error WriteAll(File file, const void* bytes, size_t count) {
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t put = ::write(Fd(file), next, count);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return Failed();
    // Without progress the loop would never end.
    if (put == 0) return Error::Other;
    next += put;
    count -= static_cast<size_t>(put);
  }
  return Error::None;
}

// A position past the end is allowed and does not change the size; one before the start fails.
Error Seek(File file, int64_t offset, From from, int64_t& position) {
  const int whence = from == From::Start ? SEEK_SET : from == From::Current ? SEEK_CUR : SEEK_END;
  const off_t result = lseek(Fd(file), static_cast<off_t>(offset), whence);
  if (result < 0) return Failed();
  position = static_cast<int64_t>(result);
  return Error::None;
}

// Growing fills the new part with zeros, and the file's position stays where it was, even past a
// new end.
Error SetSize(File file, int64_t size_bytes) {
  return ftruncate(Fd(file), static_cast<off_t>(size_bytes)) == 0 ? Error::None : Failed();
}

Error Facts(File file, Entry& entry) {
  struct stat info {};
  if (fstat(Fd(file), &info) != 0) return Failed();
  entry = EntryOf(info);
  return Error::None;
}

Error SetModified(File file, int64_t modified_s) {
  struct timespec times[2] = {};
  // The access time is set to the same moment; the fractions of a second are zero.
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(modified_s);
  return futimens(Fd(file), times) == 0 ? Error::None : Failed();
}

Error Sync(File file) {
  while (::fsync(Fd(file)) != 0) {
    if (errno == EINTR) continue;
    // The file system cannot sync this kind of file or is read-only, which counts as success.
    if (errno == EINVAL || errno == EROFS) return Error::None;
    return Failed();
  }
  return Error::None;
}

}  // namespace platform::host
