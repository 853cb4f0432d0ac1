// The host's files and directories, as the DOS file services need them: the one seam
// below platform/dos_*.cpp. Everything here speaks host paths and host-neutral results;
// the DOS rules above it (names, drives, handles, error numbers) live in the dos files.
//
// A host path is a byte string as the DOS side builds it (platform/host/host_paths.h). The
// POSIX host passes it to the system as it stands; a host with wide names converts it
// here, at the one place where it reaches the system.
//
// Every failing call gives an Error kind; platform/dos/dos_fault.cpp turns a kind into the
// DOS number for the operation that failed. Interrupted system calls are taken again
// here and never seen above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

// What went wrong, in words the DOS side can number.
enum class Error {
  None,
  NotFound,       // no such file
  PathNotFound,   // a directory on the way is missing or no directory; a name too long
  TooManyOpen,    // no handle left
  Denied,         // no access, read-only, a directory, exists already, in use
  NotSameDevice,  // a rename across file systems
  DiskFull,       // no room, quota, file too large
  BadHandle,      // the handle is not open
  Locked,         // another program holds the lock (platform/host/host_lock.h)
  Other,          // anything else: the operation's own number applies
};

// --- The facts of a name ---
// Fifo: a named pipe; Device: a character or block device (a terminal, /dev/zero, a
// console); Other: a socket or another special entry.
enum class Kind { File, Directory, Link, Fifo, Device, Other };

struct Entry {
  Kind kind = Kind::Other;
  bool read_only = false;  // no write permission at all (DOS's read-only attribute)
  uint64_t size_bytes = 0;
  int64_t modified_s = 0;  // seconds since 1970
};

enum class Links { Follow, Keep };

// The facts of `path`, or nothing when it does not exist or cannot be looked at. With
// Links::Keep a link is reported as a Link itself (its target is not looked at).
std::optional<Entry> Status(const std::string& path, Links links);

// Calls `visit` with the name of each entry of directory `path` ("." and ".." included
// where the host lists them); false when the directory cannot be listed.
bool ListDirectory(const std::string& path, const std::function<void(std::string_view)>& visit);

// What the host knows a file or directory by, whatever name reaches it: one file seen
// through a hard link, a bind mount or a second name has one identity (POSIX: the device
// and the inode; Windows: the volume's serial number and the file's index).
struct Identity {
  uint64_t volume = 0;
  uint64_t file = 0;
  bool operator==(const Identity&) const = default;
};
// The identity of what `path` names (links followed), or nothing when it cannot be
// looked at.
std::optional<Identity> IdentityOf(const std::string& path);

// Free bytes for an unprivileged user on the file system that holds `path`, or nothing.
std::optional<int64_t> FreeSpace(const std::string& path);

// --- Names ---
Error RemoveFile(const std::string& path);
// Renames `from` to `to`, replacing an existing file `to` in one atomic step.
Error Rename(const std::string& from, const std::string& to);
Error MakeDirectory(const std::string& path);
// Puts the directory `path` (its entries: names made, renamed, removed) on the disk.
// Best effort: a host that cannot sync a directory keeps it in its own cache.
void SyncDirectory(const std::string& path);

// --- Open files ---
// An open host file: an opaque number that the host side gives meaning to (a descriptor,
// a handle). Plain value; `id` -1 is no file.
struct File {
  std::intptr_t id = -1;
};

enum class Access { Read, Write, ReadWrite };
enum class Opening {
  Existing,  // the file must exist; its content stays
  Truncate,  // the file must exist; it is emptied
  CreateNew  // the file must not exist; it is made readable and writable, as far as the
             // host's defaults for new files allow
};

// Opens a regular file in binary mode, never following a link as the final component,
// and never handed on to a program this one starts. The opening never waits: a FIFO, a
// device or another entry that is no regular file is refused (Denied) before anything
// is read from it or written to it.
Error Open(const std::string& path, Access access, Opening opening, File& file);
Error Close(File file);

// One read of up to `count` bytes at the file's position; `got` 0 at the end.
Error Read(File file, void* bytes, size_t count, size_t& got);
// One read at `offset` that leaves the file's position alone.
Error ReadAt(File file, void* bytes, size_t count, int64_t offset, size_t& got);
// Writes all `count` bytes at the file's position (Other when the host takes none).
Error WriteAll(File file, const void* bytes, size_t count);

enum class From { Start, Current, End };
// Moves the file's position; `position` is the new one from the start.
Error Seek(File file, int64_t offset, From from, int64_t& position);
Error SetSize(File file, int64_t size_bytes);
Error Facts(File file, Entry& entry);
// Sets the file's modification (and access) time, seconds since 1970.
Error SetModified(File file, int64_t modified_s);
// Copies up to `most` bytes from `from`'s position to `to`'s position inside the host's
// kernel, both positions moved on past them, without passing them through this program:
// false when this host has no such copy for these two files (nothing copied; the caller
// copies through a buffer of its own). True when it copied: `copied` bytes, fewer than
// `most` only at the end of `from` or where `error` tells the failure.
bool CopyInKernel(File from, File to, uint64_t most, uint64_t& copied, Error& error);

// Whether an open file keeps other programs from replacing or removing it on this host
// (Windows refuses a rename over a file that is open): a reader that looks at a file again
// and again then lets it go in between.
bool OpenFilesBlockReplacing();

// Puts the file's content on the disk. A file that has no disk to go to (a pipe, a
// file system that cannot sync) has nothing to commit: None.
Error Sync(File file);

}  // namespace platform::host
