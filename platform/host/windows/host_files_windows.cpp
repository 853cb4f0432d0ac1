// Host files and directories on Windows: handles from CreateFileW, wide names, the file
// attributes and GetLastError.
//
// Files are opened with every share mode (read, write, delete), so that a file can be
// renamed over or removed while another handle has it open, as on POSIX hosts; the atomic
// replace is MoveFileExW with MOVEFILE_REPLACE_EXISTING. A reparse point (a symbolic link
// or a junction) is the host's link: never followed when a file is opened.
#include <windows.h>

#include "platform/host/host_files.h"
#include "platform/host/host_paths.h"
#include "platform/host/windows/wide_text_windows.h"

namespace platform::host {

namespace {

// 100-nanosecond steps between 1601-01-01 (FILETIME) and 1970-01-01.
constexpr int64_t kEpochDifference = 116444736000000000LL;
constexpr int64_t kStepsPerSecond = 10000000LL;

Error ErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return Error::NotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_CANT_RESOLVE_FILENAME:
      return Error::PathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return Error::TooManyOpen;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY:
      return Error::Denied;
    case ERROR_NOT_SAME_DEVICE:
      return Error::NotSameDevice;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return Error::DiskFull;
    case ERROR_INVALID_HANDLE:
      return Error::BadHandle;
    default:
      return Error::Other;
  }
}

// The error of the call that just failed.
Error Failed() {
  return ErrorOf(GetLastError());
}

HANDLE Handle(File file) {
  return reinterpret_cast<HANDLE>(file.id);
}

int64_t SecondsOf(const FILETIME& time) {
  ULARGE_INTEGER steps;
  steps.LowPart = time.dwLowDateTime;
  steps.HighPart = time.dwHighDateTime;
  const int64_t since_1970 = static_cast<int64_t>(steps.QuadPart) - kEpochDifference;
  // Rounded down, also before 1970.
  return since_1970 >= 0 ? since_1970 / kStepsPerSecond
                         : -((-since_1970 + kStepsPerSecond - 1) / kStepsPerSecond);
}

FILETIME FileTimeOf(int64_t seconds) {
  ULARGE_INTEGER steps;
  steps.QuadPart = static_cast<ULONGLONG>(seconds * kStepsPerSecond + kEpochDifference);
  FILETIME time;
  time.dwLowDateTime = steps.LowPart;
  time.dwHighDateTime = steps.HighPart;
  return time;
}

Entry EntryOf(DWORD attributes, DWORD size_high, DWORD size_low, const FILETIME& written) {
  Entry entry;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    entry.kind = Kind::Link;
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    entry.kind = Kind::Directory;
  } else if (attributes & FILE_ATTRIBUTE_DEVICE) {
    entry.kind = Kind::Device;
  } else {
    entry.kind = Kind::File;
  }
  entry.read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  entry.size_bytes = (static_cast<uint64_t>(size_high) << 32) | size_low;
  entry.modified_s = SecondsOf(written);
  return entry;
}

Entry EntryOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return EntryOf(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow,
                 info.ftLastWriteTime);
}

// The facts of what a link leads to, through a handle opened on its target.
std::optional<Entry> TargetStatus(const std::wstring& path) {
  const HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known) return std::nullopt;
  info.dwFileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT);
  return EntryOf(info);
}

bool MovePosition(HANDLE handle, int64_t offset, DWORD method, int64_t* position) {
  LARGE_INTEGER distance, result;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(handle, distance, &result, method)) return false;
  if (position != nullptr) *position = result.QuadPart;
  return true;
}

}  // namespace

std::optional<Entry> Status(const std::string& path, Links links) {
  const std::wstring wide = Wide(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && links == Links::Follow) {
    return TargetStatus(wide);
  }
  return EntryOf(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow,
                 data.ftLastWriteTime);
}

bool ListDirectory(const std::string& path, const std::function<void(std::string_view)>& visit) {
  std::wstring pattern = Wide(path);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const HANDLE listing = FindFirstFileW(pattern.c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) {
    // An empty drive root lists nothing at all, and is still a directory.
    return GetLastError() == ERROR_FILE_NOT_FOUND;
  }
  do {
    visit(Narrow(found.cFileName));
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
  return true;
}

std::optional<Identity> IdentityOf(const std::string& path) {
  // Through a handle on what the path names (a directory too); links are followed.
  const HANDLE handle = CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return Identity{info.dwVolumeSerialNumber,
                  (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<int64_t> FreeSpace(const std::string& path) {
  std::wstring directory = Wide(path);
  if (!directory.empty() && directory.back() != L'\\') directory += L'\\';
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(directory.c_str(), &available, nullptr, nullptr)) return std::nullopt;
  if (available.QuadPart > static_cast<ULONGLONG>(INT64_MAX)) return INT64_MAX;
  return static_cast<int64_t>(available.QuadPart);
}

Error RemoveFile(const std::string& path) {
  return DeleteFileW(Wide(path).c_str()) ? Error::None : Failed();
}

Error Rename(const std::string& from, const std::string& to) {
  // The target is replaced in one step: there is no moment without a file of that name.
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? Error::None
             : Failed();
}

Error MakeDirectory(const std::string& path) {
  return CreateDirectoryW(Wide(path).c_str(), nullptr) ? Error::None : Failed();
}

void SyncDirectory(const std::string&) {
  // NTFS journals its directory changes itself; MOVEFILE_WRITE_THROUGH has put the
  // rename on the disk already.
}

Error Open(const std::string& path, Access access, Opening opening, File& file) {
  DWORD rights = 0;
  switch (access) {
    case Access::Read:
      rights = GENERIC_READ;
      break;
    case Access::Write:
      rights = GENERIC_WRITE;
      break;
    case Access::ReadWrite:
      rights = GENERIC_READ | GENERIC_WRITE;
      break;
  }
  const DWORD disposition = opening == Opening::Existing   ? OPEN_EXISTING
                            : opening == Opening::Truncate ? TRUNCATE_EXISTING
                                                           : CREATE_NEW;
  const std::wstring wide = Wide(path);
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  // The right to set the file's time comes with every opening where it is granted (a
  // read-only file still grants it).
  HANDLE handle =
      CreateFileW(wide.c_str(), rights | FILE_WRITE_ATTRIBUTES, share, nullptr, disposition,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    handle = CreateFileW(wide.c_str(), rights, share, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) return Failed();
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    CloseHandle(handle);
    // A link is not followed (as O_NOFOLLOW refuses it); a directory is no file.
    return (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? Error::PathNotFound
                                                                  : Error::Denied;
  }
  // A pipe, a console or another device is no file: nothing is read from it or written to it.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return Error::Denied;
  }
  file.id = reinterpret_cast<std::intptr_t>(handle);
  return Error::None;
}

bool CopyInKernel(File, File, uint64_t, uint64_t& copied, Error& error) {
  // No copy between two open handles: the caller copies through its buffer.
  copied = 0;
  error = Error::None;
  return false;
}

bool OpenFilesBlockReplacing() {
  // A rename over a file that is open is refused (sharing violation).
  return true;
}

Error Close(File file) {
  return CloseHandle(Handle(file)) ? Error::None : Failed();
}

Error Read(File file, void* bytes, size_t count, size_t& got) {
  DWORD read = 0;
  const DWORD asked = count > MAXDWORD ? MAXDWORD : static_cast<DWORD>(count);
  if (!ReadFile(Handle(file), bytes, asked, &read, nullptr)) {
    if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF) {
      got = 0;
      return Error::None;
    }
    return Failed();
  }
  got = read;
  return Error::None;
}

Error ReadAt(File file, void* bytes, size_t count, int64_t offset, size_t& got) {
  // A read at an offset moves a synchronous handle's position: it is put back.
  const HANDLE handle = Handle(file);
  int64_t position = 0;
  if (!MovePosition(handle, 0, FILE_CURRENT, &position)) return Failed();
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xffffffffu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD read = 0;
  const DWORD asked = count > MAXDWORD ? MAXDWORD : static_cast<DWORD>(count);
  const bool done = ReadFile(handle, bytes, asked, &read, &at);
  const DWORD error = GetLastError();
  MovePosition(handle, position, FILE_BEGIN, nullptr);
  if (!done && error != ERROR_HANDLE_EOF) return ErrorOf(error);
  got = done ? read : 0;
  return Error::None;
}

Error WriteAll(File file, const void* bytes, size_t count) {
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    const DWORD asked = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
    DWORD put = 0;
    if (!WriteFile(Handle(file), next, asked, &put, nullptr)) return Failed();
    if (put == 0) return Error::Other;
    next += put;
    count -= put;
  }
  return Error::None;
}

Error Seek(File file, int64_t offset, From from, int64_t& position) {
  const DWORD method = from == From::Start     ? FILE_BEGIN
                       : from == From::Current ? FILE_CURRENT
                                               : FILE_END;
  return MovePosition(Handle(file), offset, method, &position) ? Error::None : Failed();
}

Error SetSize(File file, int64_t size_bytes) {
  // SetEndOfFile cuts at the position: the position is put back afterwards, as
  // ftruncate leaves it.
  const HANDLE handle = Handle(file);
  int64_t position = 0;
  if (!MovePosition(handle, 0, FILE_CURRENT, &position)) return Failed();
  if (!MovePosition(handle, size_bytes, FILE_BEGIN, nullptr)) return Failed();
  const bool done = SetEndOfFile(handle);
  const DWORD error = GetLastError();
  MovePosition(handle, position, FILE_BEGIN, nullptr);
  return done ? Error::None : ErrorOf(error);
}

Error Facts(File file, Entry& entry) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(Handle(file), &info)) return Failed();
  entry = EntryOf(info);
  return Error::None;
}

Error SetModified(File file, int64_t modified_s) {
  const FILETIME time = FileTimeOf(modified_s);
  return SetFileTime(Handle(file), nullptr, &time, &time) ? Error::None : Failed();
}

Error Sync(File file) {
  if (FlushFileBuffers(Handle(file))) return Error::None;
  // A console or a pipe has no disk to go to.
  const DWORD error = GetLastError();
  if (error == ERROR_INVALID_FUNCTION) return Error::None;
  return ErrorOf(error);
}

}  // namespace platform::host
