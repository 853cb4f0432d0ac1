// DOS file handles over host files: opening, byte runs, text lines, time stamps, and
// the name operations delete and rename.
//
// Sections: handles - opening and closing - byte runs - text lines - date and time -
// names - Try.
//
// A file without any write permission bit stands for a DOS read-only file: opening it
// for writing, emptying it or deleting it fails with 5, as DOS refuses it, also where
// the host (running as root) would allow it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/dos_state.h"
#include "platform/stop.h"

namespace platform::dos {

namespace detail {

void CloseAll(State& state) {
  // What a program leaves unclosed loses the text lines still held, as under DOS.
  for (std::unique_ptr<OpenFile>& file : state.files) {
    if (file) ::close(file->fd);
  }
  state.files.clear();
}

void WriteHeldText(OpenFile& file, const Where& where) {
  std::string& block = file.held_text;
  size_t done = 0;
  while (done < block.size()) {
    ssize_t put = ::write(file.fd, block.data() + done, block.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      const uint16_t number = put < 0 ? DosError(errno, Op::Write) : 101;
      block.clear();  // the buffer is emptied whether or not its write succeeds
      NoteCall(Op::Write, file.name);  // the block's write failed, whatever call sent it
      RunError(number, where);
    }
    done += static_cast<size_t>(put);
  }
  block.clear();  // keeps its room for the next block
}

}  // namespace detail

using namespace detail;

namespace {

constexpr size_t kTextBufferBytes = 64 * 1024;
// Text lines written are gathered into blocks of whole lines of up to this size, as a
// DOS text file's buffer gathers them.
constexpr size_t kTextBlockBytes = 64 * 1024;
constexpr char kCtrlZ = 0x1A;
constexpr size_t kLineCapacity = 255;

bool ReadOnly(const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

OpenFile& Handle(File file, const Where& where) {
  State& state = S();
  int index = file.handle - kFirstHandle;
  if (index < 0 || index >= static_cast<int>(state.files.size()) || !state.files[index]) {
    RunError(103, where);
  }
  return *state.files[index];
}

File Adopt(int fd, Access access, const std::string& name) {
  State& state = S();
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  file->access = access;
  file->name = ExpandPath(name);
  // DOS hands out the lowest free handle.
  size_t index = 0;
  while (index < state.files.size() && state.files[index]) ++index;
  if (index == state.files.size()) state.files.emplace_back();
  state.files[index] = std::move(file);
  return File{static_cast<int>(index) + kFirstHandle};
}

// Gives back what the text buffer read ahead, so that the host position is the
// program's position again.
void Unbuffer(OpenFile& file, const Where& where) {
  size_t ahead = file.buffer_len - file.buffer_pos;
  file.buffer_pos = file.buffer_len = 0;
  if (ahead != 0 && lseek(file.fd, -static_cast<off_t>(ahead), SEEK_CUR) < 0) {
    RunError(DosError(errno, Op::Seek), where);
  }
}

// Refills the text buffer when it is used up; false at the end of the file.
bool Fill(OpenFile& file, const Where& where) {
  if (file.buffer_pos < file.buffer_len) return true;
  if (file.buffer.empty()) file.buffer.resize(kTextBufferBytes);
  file.buffer_pos = file.buffer_len = 0;
  while (true) {
    ssize_t got = ::read(file.fd, file.buffer.data(), file.buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RunError(DosError(errno, Op::Read), where);
    file.buffer_len = static_cast<size_t>(got);
    return got > 0;
  }
}

void NeedRead(const OpenFile& file, const Where& where) {
  if (file.access == Access::Write) RunError(5, where);
}

void NeedWrite(const OpenFile& file, const Where& where) {
  if (file.access == Access::Read) RunError(5, where);
}

void WriteAll(OpenFile& file, const char* bytes, size_t count, const Where& where) {
  while (count > 0) {
    ssize_t put = ::write(file.fd, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) RunError(DosError(errno, Op::Write), where);
    if (put == 0) RunError(101, where);
    bytes += put;
    count -= static_cast<size_t>(put);
  }
}

// The open file of a handle, or nullptr when the handle is not open.
OpenFile* Find(File file) {
  State& state = S();
  const int index = file.handle - kFirstHandle;
  if (index < 0 || index >= static_cast<int>(state.files.size())) return nullptr;
  return state.files[index].get();
}

// Every operation on a handle but a text line written first writes the lines still held,
// so that it finds the file as unbuffered writes would have left it (a fault injected
// into it, too). A handle that is not open is left to the operation's own check.
void WriteHeldLines(File file, const Where& where) {
  if (OpenFile* open_file = Find(file)) WriteHeldText(*open_file, where);
}

int Flags(Access access) {
  switch (access) {
    case Access::Read:
      return O_RDONLY;
    case Access::Write:
      return O_WRONLY;
    default:
      return O_RDWR;
  }
}

// Opens an existing regular file; counts as one `open`.
File OpenExisting(const std::string& name, Access access, int host_flags, const Where& where) {
  NoteCall(Op::Open, name);
  Resolved resolved = Resolve(name);
  if (resolved.error != 0) RunError(resolved.error, where);
  if (!resolved.exists) RunError(2, where);
  CountCall(Op::Open, where);
  if (!S_ISREG(resolved.info.st_mode)) RunError(5, where);
  if (access != Access::Read && ReadOnly(resolved.info)) RunError(5, where);
  int fd = ::open(resolved.host.c_str(), host_flags | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) RunError(DosError(errno, Op::Open), where);
  return Adopt(fd, access, name);
}

struct timespec StampTime(uint32_t packed) {
  struct tm local {};
  uint16_t date = static_cast<uint16_t>(packed >> 16);
  uint16_t time = static_cast<uint16_t>(packed & 0xFFFF);
  local.tm_year = 80 + (date >> 9);
  local.tm_mon = ((date >> 5) & 0x0F) - 1;
  local.tm_mday = date & 0x1F;
  local.tm_hour = time >> 11;
  local.tm_min = (time >> 5) & 0x3F;
  local.tm_sec = (time & 0x1F) * 2;
  local.tm_isdst = -1;
  struct timespec result {};
  result.tv_sec = mktime(&local);
  return result;
}

std::string ParentOf(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : host_path.substr(0, slash);
}

// Puts the directory holding `host_path` on the disk. A host that cannot sync a directory
// (some network and FUSE file systems refuse it) leaves it to its own cache: the rename
// has happened either way.
void SyncDirectoryOf(const std::string& host_path) {
  const int fd = ::open(ParentOf(host_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool ApplyStamp(const OpenFile& file) {
  struct timespec times[2] = {StampTime(*file.stamp), StampTime(*file.stamp)};
  return futimens(file.fd, times) == 0;
}

}  // namespace

// --- Opening and closing ---

File Open(const std::string& name, Access access, const Where& where) {
  return OpenExisting(name, access, Flags(access), where);
}

File Create(const std::string& name, const Where& where) {
  NoteCall(Op::Create, name);
  CountCall(Op::Create, where);
  Resolved resolved = Resolve(name);
  if (resolved.error != 0) RunError(resolved.error, where);
  if (resolved.unnamed) RunError(5, where);  // DOS never makes a file CON or A*B
  int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW;
  if (resolved.exists) {
    if (!S_ISREG(resolved.info.st_mode) || ReadOnly(resolved.info)) RunError(5, where);
    flags |= O_TRUNC;
  } else {
    flags |= O_CREAT | O_EXCL;
  }
  int fd = ::open(resolved.host.c_str(), flags, 0666);
  if (fd < 0) RunError(DosError(errno, Op::Create), where);
  return Adopt(fd, Access::ReadWrite, name);
}

File Append(const std::string& name, const Where& where) {
  // Opened for reading too, to look for the end mark below.
  File result = OpenExisting(name, Access::Write, O_RDWR, where);
  OpenFile& file = Handle(result, where);
  // A text file may end in a Ctrl-Z mark; the new lines go over it, or no reader would
  // ever see them. DOS looks for it in the file's last 128 bytes.
  off_t size = lseek(file.fd, 0, SEEK_END);
  if (size < 0) RunError(DosError(errno, Op::Seek), where);
  off_t from = std::max<off_t>(0, size - 128);
  char tail[128];
  ssize_t got = pread(file.fd, tail, static_cast<size_t>(size - from), from);
  if (got > 0) {
    const char* mark = std::find(tail, tail + got, kCtrlZ);
    if (mark != tail + got) {
      off_t cut = from + (mark - tail);
      if (ftruncate(file.fd, cut) != 0) RunError(DosError(errno, Op::Write), where);
      if (lseek(file.fd, cut, SEEK_SET) < 0) RunError(DosError(errno, Op::Seek), where);
    }
  }
  return result;
}

void Close(File& file, const Where& where) {
  // DOS writes a text file's buffer before it closes the handle. A failing write of it
  // still closes the handle: the run-time error is the write's.
  if (OpenFile* held = Find(file)) {
    try {
      WriteHeldText(*held, where);
    } catch (const Stop&) {
      ::close(held->fd);
      S().files[file.handle - kFirstHandle].reset();
      file.handle = -1;
      throw;
    }
  }
  NoteCall(Op::Close, file);
  CountCall(Op::Close, where);
  OpenFile& open_file = Handle(file, where);
  NoteCall(Op::Close, open_file.name);  // the handle is gone when a failure is reported
  // DOS writes the time stamp when it closes the file, so a time given before the last
  // write still stands afterwards.
  if (open_file.stamp) ApplyStamp(open_file);
  int result = ::close(open_file.fd);
  int error = errno;
  S().files[file.handle - kFirstHandle].reset();
  file.handle = -1;
  if (result != 0) RunError(DosError(error, Op::Close), where);
}

// --- Byte runs ---

void Seek(File file, uint32_t position, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Seek, file);
  CountCall(Op::Seek, where);
  OpenFile& open_file = Handle(file, where);
  // A position inside the text read ahead is found there, without reading it again:
  // paging back through a list stays within what was read for the page before.
  if (open_file.buffer_len != 0) {
    const off_t end = lseek(open_file.fd, 0, SEEK_CUR);
    const off_t start = end - static_cast<off_t>(open_file.buffer_len);
    if (end >= 0 && static_cast<off_t>(position) >= start && static_cast<off_t>(position) <= end) {
      open_file.buffer_pos = static_cast<size_t>(static_cast<off_t>(position) - start);
      return;
    }
  }
  open_file.buffer_pos = open_file.buffer_len = 0;
  if (lseek(open_file.fd, static_cast<off_t>(position), SEEK_SET) < 0) {
    RunError(DosError(errno, Op::Seek), where);
  }
}

size_t Read(File file, void* buffer, size_t count, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Read, file);
  CountCall(Op::Read, where);
  OpenFile& open_file = Handle(file, where);
  NeedRead(open_file, where);
  Unbuffer(open_file, where);
  char* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    ssize_t got = ::read(open_file.fd, bytes + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RunError(DosError(errno, Op::Read), where);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

void Write(File file, const void* buffer, size_t count, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Write, file);
  CountCall(Op::Write, where);
  OpenFile& open_file = Handle(file, where);
  NeedWrite(open_file, where);
  Unbuffer(open_file, where);
  WriteAll(open_file, static_cast<const char*>(buffer), count, where);
}

uint32_t FileSize(File file, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Read, file);
  OpenFile& open_file = Handle(file, where);
  struct stat info {};
  if (fstat(open_file.fd, &info) != 0) RunError(DosError(errno, Op::Read), where);
  return static_cast<uint32_t>(std::min<off_t>(info.st_size, UINT32_MAX));
}

uint32_t FilePos(File file, const Where& where) {
  WriteHeldLines(file, where);
  OpenFile& open_file = Handle(file, where);
  const off_t host = lseek(open_file.fd, 0, SEEK_CUR);
  if (host < 0) RunError(DosError(errno, Op::Seek), where);
  // The text read ahead is not yet the program's.
  return static_cast<uint32_t>(host -
                               static_cast<off_t>(open_file.buffer_len - open_file.buffer_pos));
}

// --- Text lines ---

std::string ReadLine(File file, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Read, file);
  CountCall(Op::Read, where);
  OpenFile& open_file = Handle(file, where);
  NeedRead(open_file, where);
  std::string line;
  while (Fill(open_file, where)) {
    char* start = open_file.buffer.data() + open_file.buffer_pos;
    char* end = open_file.buffer.data() + open_file.buffer_len;
    char* stop = start;
    while (stop != end && *stop != '\r' && *stop != '\n' && *stop != kCtrlZ) ++stop;
    size_t room = kLineCapacity - std::min(kLineCapacity, line.size());
    line.append(start, std::min(static_cast<size_t>(stop - start), room));
    open_file.buffer_pos += static_cast<size_t>(stop - start);
    if (stop == end) continue;
    if (*stop == kCtrlZ) break;  // the end of the text; it stays for the next reads
    ++open_file.buffer_pos;
    if (*stop == '\r' && Fill(open_file, where) && open_file.buffer[open_file.buffer_pos] == '\n') {
      ++open_file.buffer_pos;
    }
    break;
  }
  return line;
}

bool EndOfFile(File file, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Read, file);
  OpenFile& open_file = Handle(file, where);
  NeedRead(open_file, where);
  if (!Fill(open_file, where)) return true;
  return open_file.buffer[open_file.buffer_pos] == kCtrlZ;
}

// A line is held with the lines before it and written with them as one block when the
// next would overflow the block, or before any other operation on the handle. A fault
// injected into a line's call stands for a failing write of its block: the lines held
// with it are not written either. Blocks hold whole lines, so a file cut short by a
// failing block ends at the end of a line.
void WriteLine(File file, const std::string& text, const Where& where) {
  NoteCall(Op::Write, file);
  OpenFile* held = Find(file);
  try {
    CountCall(Op::Write, where);
  } catch (const Stop&) {
    if (held) held->held_text.clear();
    throw;
  }
  OpenFile& open_file = Handle(file, where);
  NeedWrite(open_file, where);
  Unbuffer(open_file, where);
  std::string& block = open_file.held_text;
  if (block.size() + text.size() + 2 > kTextBlockBytes) WriteHeldText(open_file, where);
  if (block.capacity() < kTextBlockBytes) block.reserve(kTextBlockBytes);
  block += text;
  block += "\r\n";
  if (block.size() >= kTextBlockBytes) WriteHeldText(open_file, where);
}

// The file's content goes to the disk now, not when the host gets round to it (DOS commit
// file): a rename that follows can then never leave an empty or partial file under the
// new name after a power loss.
void Commit(File file, const Where& where) {
  NoteCall(Op::Commit, file);
  CountCall(Op::Commit, where);
  OpenFile& open_file = Handle(file, where);
  NeedWrite(open_file, where);
  // The text lines still held go to the host first; fsync then takes everything from
  // the host's cache to the disk.
  WriteHeldText(open_file, where);
  while (::fsync(open_file.fd) != 0) {
    if (errno == EINTR) continue;
    // A host file that cannot be synced (a pipe, some special file systems) has nothing
    // on a disk to commit.
    if (errno == EINVAL || errno == EROFS) return;
    RunError(DosError(errno, Op::Commit), where);
  }
}

// --- Date and time ---

uint32_t PackTime(int64_t host_seconds) {
  time_t seconds = static_cast<time_t>(host_seconds);
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return (1u << 5 | 1u) << 16;
  int year = local.tm_year + 1900;
  // DOS counts years from 1980 in seven bits; a time outside that range is held at
  // the nearest end.
  if (year < 1980) return (1u << 5 | 1u) << 16;
  if (year > 2107) return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
  uint32_t date =
      static_cast<uint32_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  uint32_t time = static_cast<uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return date << 16 | time;
}

int64_t UnpackTime(uint32_t packed) {
  return StampTime(packed).tv_sec;
}

uint32_t GetFileTime(File file, const Where& where) {
  NoteCall(Op::Read, file);
  OpenFile& open_file = Handle(file, where);
  if (open_file.stamp) return *open_file.stamp;
  struct stat info {};
  if (fstat(open_file.fd, &info) != 0) RunError(DosError(errno, Op::Read), where);
  return PackTime(info.st_mtime);
}

void SetFileTime(File file, uint32_t packed, const Where& where) {
  NoteCall(Op::Setftime, file);
  CountCall(Op::Setftime, where);
  OpenFile& open_file = Handle(file, where);
  open_file.stamp = packed;
  if (!ApplyStamp(open_file)) {
    int error = errno;
    open_file.stamp.reset();
    RunError(DosError(error, Op::Setftime), where);
  }
}

// --- Names ---

void Delete(const std::string& name, const Where& where) {
  NoteCall(Op::Delete, name);
  CountCall(Op::Delete, where);
  Resolved resolved = Resolve(name);
  if (resolved.error != 0) RunError(resolved.error, where);
  if (!resolved.exists) RunError(2, where);
  if (!S_ISREG(resolved.info.st_mode) || ReadOnly(resolved.info)) RunError(5, where);
  if (unlink(resolved.host.c_str()) != 0) RunError(DosError(errno, Op::Delete), where);
}

void Rename(const std::string& from, const std::string& to, const Where& where) {
  // A refused rename is about its target, a missing source about the source.
  NoteCall(Op::Rename, to);
  CountCall(Op::Rename, where);
  Resolved source = Resolve(from);
  if (source.error != 0 || !source.exists) {
    NoteCall(Op::Rename, from);
    RunError(source.error != 0 ? source.error : 2, where);
  }
  Resolved target = Resolve(to);
  if (target.error != 0) RunError(target.error, where);
  if (target.unnamed) RunError(5, where);
  // Replacing a file stands for deleting it first, which DOS refuses for a read-only one.
  if (target.exists && (!S_ISREG(target.info.st_mode) || ReadOnly(target.info))) {
    RunError(5, where);
  }
  // rename(2) replaces the target in one step: there is no moment without a file of
  // that name, whatever fails.
  if (::rename(source.host.c_str(), target.host.c_str()) != 0) {
    RunError(DosError(errno, Op::Rename), where);
  }
  // DOS writes a directory entry through to the disk at once; the host keeps the rename in
  // its cache until the directory itself is synced, and a power loss before that could
  // bring back the old name.
  SyncDirectoryOf(target.host);
  if (ParentOf(source.host) != ParentOf(target.host)) SyncDirectoryOf(source.host);
}

// --- Try ---

int Try(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Stop& stop) {
    return stop.error_number;
  }
  return 0;
}

}  // namespace platform::dos
