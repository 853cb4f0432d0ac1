// The host's lock on Windows: LockFileEx on the lock file's handle, which the system gives
// up when the handle is closed, also when the process is ended.
#include <windows.h>

#include "platform/host/host_lock.h"
#include "platform/host/windows/wide_text_windows.h"

namespace platform::host {

// Opens or creates the file at a path and holds an exclusive lock on it through the open handle,
// which TryLock stores in the caller's Lock and Unlock later closes. A failed TryLock closes any
// handle it opened and leaves the Lock untouched. VersionOf works apart from the lock, reading a
// path's identity, size and write time through a short-lived handle of its own.
Error TryLock(const std::string& path, Lock& lock) {
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle =
      CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  // The lock never writes its file: a read-only lock file locks as well as a writable one.
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    // If the file is missing and may not be created, this open fails with ERROR_FILE_NOT_FOUND,
    // which the switch below turns into Denied.
    handle = CreateFileW(Wide(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    switch (GetLastError()) {
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:
        return Error::PathNotFound;
      case ERROR_TOO_MANY_OPEN_FILES:
        return Error::TooManyOpen;
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return Error::DiskFull;
      default:
        return Error::Denied;
    }
  }
  // The open does not follow a link, so a link shows its own reparse attribute here and is
  // refused, as are directories and devices.
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
      GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return Error::Denied;
  }
  // Zeroed, it puts the lock at offset 0. Contenders must lock this same byte; it may lie past the
  // end, so an empty file works.
  OVERLAPPED whole{};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
    // Read before CloseHandle, which may change the last error.
    const DWORD error = GetLastError();
    CloseHandle(handle);
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Error::Locked
                                                                      : Error::Other;
  }
  lock.id = reinterpret_cast<std::intptr_t>(handle);
  return Error::None;
}

void Unlock(Lock& lock) {
  // An id of -1 means nothing is held, so a second Unlock does nothing.
  if (lock.id == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(lock.id));  // the lock ends with the handle
  lock.id = -1;
}

void Nap(unsigned milliseconds) {
  Sleep(milliseconds);
}

std::optional<Version> VersionOf(const std::string& path) {
  // FILE_FLAG_BACKUP_SEMANTICS lets directories open too; a link is described itself, not its
  // target.
  HANDLE handle =
      CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  Version version;
  // The file index is unique only within its volume, hence the serial number beside it. High 1 and
  // low 5 give 4294967301.
  version.identity = {info.dwVolumeSerialNumber,
                      (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  version.size_bytes = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  version.modified_ns =
      static_cast<int64_t>((static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                           info.ftLastWriteTime.dwLowDateTime) *
      100;
  return version;
}

}  // namespace platform::host
