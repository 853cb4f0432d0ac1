// DOS file handles over host files: opening, byte runs, text lines, time stamps, and
// the name operations delete and rename.
//
// Sections: handles - opening and closing - byte runs - text lines - date and time -
// names - Try.
//
// A read-only host file (host::Entry::read_only) stands for a DOS read-only file:
// opening it for writing, emptying it or deleting it fails with 5, as DOS refuses it,
// also where the host (running as root) would allow it.

#include <algorithm>
#include <utility>

#include "platform/core/line_breaks.h"
#include "platform/core/stop.h"
#include "platform/dos/private/dos_state.h"
#include "platform/host/host_paths.h"
#include "platform/host/host_time.h"

namespace platform::dos {

namespace detail {

void CloseAll(State& state) {
  // What a program leaves unclosed loses the text lines still held, as under DOS.
  for (std::unique_ptr<OpenFile>& file : state.files) {
    if (file && !file->resting) host::Close(file->host);
  }
  state.files.clear();
  for (host::Lock& lock : state.locks) host::Unlock(lock);
  state.locks.clear();
}

void WriteHeldText(OpenFile& file, const Where& where) {
  std::string& block = file.held_text;
  if (block.empty()) return;
  const host::Error error = host::WriteAll(file.host, block.data(), block.size());
  file.host_position.reset();
  block.clear();  // emptied whether or not its write succeeds; keeps its room
  if (error != host::Error::None) {
    NoteCall(Op::Write, file.name);  // the block's write failed, whatever call sent it
    RunError(DosError(error, Op::Write), where);
  }
}

}  // namespace detail

using namespace detail;

namespace {

constexpr size_t kTextBufferBytes = 64 * 1024;
// Text lines written are gathered into blocks of whole lines of up to this size, as a
// DOS text file's buffer gathers them.
constexpr size_t kTextBlockBytes = 64 * 1024;
using text::kCtrlZ;
constexpr size_t kLineCapacity = 255;

bool IsFile(const host::Entry& info) {
  return info.kind == host::Kind::File;
}

// Ends with the run-time error of a failed host call, numbered for `op`.
void Check(host::Error error, Op op, const Where& where) {
  if (error != host::Error::None) RunError(DosError(error, op), where);
}

OpenFile& Handle(File file, const Where& where) {
  State& state = S();
  int index = file.handle - kFirstHandle;
  if (index < 0 || index >= static_cast<int>(state.files.size()) || !state.files[index]) {
    RunError(103, where);
  }
  return *state.files[index];
}

File Adopt(host::File host_file, Access access, const std::string& name,
           const std::string& host_path) {
  State& state = S();
  auto file = std::make_unique<OpenFile>();
  file->host = host_file;
  file->access = access;
  file->name = ExpandPath(name);
  file->host_path = host_path;
  file->host_position = 0;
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
  if (ahead == 0) return;
  int64_t position = 0;
  file.host_position.reset();
  Check(host::Seek(file.host, -static_cast<int64_t>(ahead), host::From::Current, position),
        Op::Seek, where);
  file.host_position = position;
}

// Refills the text buffer when it is used up; false at the end of the file.
bool Fill(OpenFile& file, const Where& where) {
  if (file.buffer_pos < file.buffer_len) return true;
  if (file.buffer.empty()) file.buffer.resize(kTextBufferBytes);
  file.buffer_pos = file.buffer_len = 0;
  size_t got = 0;
  const host::Error error = host::Read(file.host, file.buffer.data(), file.buffer.size(), got);
  if (error != host::Error::None) file.host_position.reset();
  Check(error, Op::Read, where);
  file.buffer_len = got;
  if (file.host_position) *file.host_position += static_cast<int64_t>(got);
  return got > 0;
}

void NeedRead(const OpenFile& file, const Where& where) {
  if (file.access == Access::Write) RunError(5, where);
}

void NeedWrite(const OpenFile& file, const Where& where) {
  if (file.access == Access::Read) RunError(5, where);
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

// A change of the host entry `path` made (or failed): the kept listings follow it.
host::Error Changed(const std::string& path, bool exists, host::Error error) {
  if (error == host::Error::None) {
    NoteEntry(path, exists);
  } else {
    ForgetEntries(path);
  }
  return error;
}

host::Access HostAccess(Access access) {
  switch (access) {
    case Access::Read:
      return host::Access::Read;
    case Access::Write:
      return host::Access::Write;
    default:
      return host::Access::ReadWrite;
  }
}

// Opens an existing regular file; counts as one `open`.
File OpenExisting(const std::string& name, Access access, host::Access host_access,
                  const Where& where) {
  NoteCall(Op::Open, name);
  Resolved resolved = access == Access::Read ? Resolve(name) : ResolveForWriting(name, where);
  if (resolved.error != 0) RunError(resolved.error, where);
  if (!resolved.exists) RunError(2, where);
  CountCall(Op::Open, where);
  if (!IsFile(resolved.info)) RunError(5, where);
  if (access != Access::Read && resolved.info.read_only) RunError(5, where);
  host::File host_file;
  Check(host::Open(resolved.host, host_access, host::Opening::Existing, host_file), Op::Open,
        where);
  return Adopt(host_file, access, name, resolved.host);
}

host::Error ApplyStamp(const OpenFile& file) {
  return host::SetModified(file.host, UnpackTime(*file.stamp));
}

}  // namespace

// --- Opening and closing ---

File Open(const std::string& name, Access access, const Where& where) {
  return OpenExisting(name, access, HostAccess(access), where);
}

File Create(const std::string& name, const Where& where) {
  NoteCall(Op::Create, name);
  CountCall(Op::Create, where);
  Resolved resolved = ResolveForWriting(name, where);
  if (resolved.error != 0) RunError(resolved.error, where);
  if (resolved.unnamed) RunError(5, where);  // DOS never makes a file CON or A*B
  if (resolved.exists && (!IsFile(resolved.info) || resolved.info.read_only)) RunError(5, where);
  const host::Opening opening =
      resolved.exists ? host::Opening::Truncate : host::Opening::CreateNew;
  host::File host_file;
  Check(Changed(resolved.host, true,
                host::Open(resolved.host, host::Access::ReadWrite, opening, host_file)),
        Op::Create, where);
  return Adopt(host_file, Access::ReadWrite, name, resolved.host);
}

File CreateNew(const std::string& name, const Where& where) {
  NoteCall(Op::Create, name);
  CountCall(Op::Create, where);
  Resolved resolved = ResolveForWriting(name, where);
  // A link under the name goes, whatever it points to (inside the drive, outside it, or
  // nowhere): the new file takes its place and nothing is written through it. A name that
  // two host entries spell is refused as it stands, neither of them removed.
  if (resolved.own_link && resolved.refusal.empty()) {
    Check(Changed(resolved.own_host, false, host::RemoveFile(resolved.own_host)), Op::Create,
          where);
    resolved = Resolve(name);
  }
  if (resolved.error != 0) RunError(resolved.error, where);
  if (resolved.unnamed) RunError(5, where);
  if (resolved.exists) {
    if (!IsFile(resolved.info) || resolved.info.read_only) RunError(5, where);
    // Removed rather than emptied: a second name of the same file (a hard link) keeps
    // its content.
    Check(Changed(resolved.host, false, host::RemoveFile(resolved.host)), Op::Create, where);
    resolved = Resolve(name);
    if (resolved.error != 0) RunError(resolved.error, where);
  }
  host::File host_file;
  // Made only where no entry is: one that appeared meanwhile is refused, never opened.
  Check(Changed(resolved.host, true,
                host::Open(resolved.host, host::Access::ReadWrite, host::Opening::CreateNew,
                           host_file)),
        Op::Create, where);
  return Adopt(host_file, Access::ReadWrite, name, resolved.host);
}

File Append(const std::string& name, const Where& where) {
  // Opened for reading too, to look for the end mark below.
  File result = OpenExisting(name, Access::Write, host::Access::ReadWrite, where);
  OpenFile& file = Handle(result, where);
  file.host_position.reset();
  // A text file may end in a Ctrl-Z mark; the new lines go over it, or no reader would
  // ever see them. DOS looks for it in the file's last 128 bytes.
  int64_t size = 0;
  Check(host::Seek(file.host, 0, host::From::End, size), Op::Seek, where);
  const int64_t from = std::max<int64_t>(0, size - 128);
  char tail[128];
  size_t got = 0;
  const host::Error tail_error =
      host::ReadAt(file.host, tail, static_cast<size_t>(size - from), from, got);
  if (tail_error == host::Error::None && got > 0) {
    const char* mark = std::find(tail, tail + got, kCtrlZ);
    if (mark != tail + got) {
      const int64_t cut = from + (mark - tail);
      int64_t position = 0;
      Check(host::SetSize(file.host, cut), Op::Write, where);
      Check(host::Seek(file.host, cut, host::From::Start, position), Op::Seek, where);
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
      host::Close(held->host);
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
  if (open_file.stamp && !open_file.resting) ApplyStamp(open_file);
  const host::Error error = open_file.resting ? host::Error::None : host::Close(open_file.host);
  S().files[file.handle - kFirstHandle].reset();
  file.handle = -1;
  Check(error, Op::Close, where);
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
    int64_t end = open_file.host_position.value_or(0);
    const host::Error error = open_file.host_position
                                  ? host::Error::None
                                  : host::Seek(open_file.host, 0, host::From::Current, end);
    const int64_t start = end - static_cast<int64_t>(open_file.buffer_len);
    const int64_t wanted = position;
    if (error == host::Error::None && wanted >= start && wanted <= end) {
      open_file.buffer_pos = static_cast<size_t>(wanted - start);
      return;
    }
  }
  open_file.buffer_pos = open_file.buffer_len = 0;
  open_file.host_position.reset();
  int64_t now = 0;
  Check(host::Seek(open_file.host, position, host::From::Start, now), Op::Seek, where);
  open_file.host_position = now;
}

size_t Read(File file, void* buffer, size_t count, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Read, file);
  CountCall(Op::Read, where);
  OpenFile& open_file = Handle(file, where);
  NeedRead(open_file, where);
  Unbuffer(open_file, where);
  open_file.host_position.reset();
  char* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    size_t got = 0;
    Check(host::Read(open_file.host, bytes + done, count - done, got), Op::Read, where);
    if (got == 0) break;
    done += got;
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
  open_file.host_position.reset();
  Check(host::WriteAll(open_file.host, buffer, count), Op::Write, where);
}

void CopyRest(File source, File target, void* buffer, size_t block, const Where& where) {
  bool kernel = true;  // until the host says it cannot
  while (true) {
    // The blocks that can go at once: as many as no injected fault falls into.
    const size_t run = std::min(CallsBeforeFault(Op::Read), CallsBeforeFault(Op::Write));
    if (kernel && run > 0) {
      WriteHeldLines(source, where);
      WriteHeldLines(target, where);
      NoteCall(Op::Read, source);
      OpenFile& from = Handle(source, where);
      NeedRead(from, where);
      Unbuffer(from, where);
      NoteCall(Op::Write, target);
      OpenFile& to = Handle(target, where);
      NeedWrite(to, where);
      Unbuffer(to, where);
      const uint64_t blocks = std::min<uint64_t>(run, uint64_t(1) << 20);
      const uint64_t wanted = blocks * block;
      uint64_t copied = 0;
      host::Error error = host::Error::None;
      from.host_position.reset();
      to.host_position.reset();
      kernel = host::CopyInKernel(from.host, to.host, wanted, copied, error);
      if (kernel) {
        const size_t done = static_cast<size_t>((copied + block - 1) / block);
        CountCalls(Op::Read, done);
        CountCalls(Op::Write, done);
        Check(error, Op::Write, where);
        if (copied == wanted) continue;
        // The end of the source: the loop's last read, which gives nothing.
        Read(source, buffer, block, where);
        return;
      }
    }
    const size_t got = Read(source, buffer, block, where);
    if (got == 0) return;
    Write(target, buffer, got, where);
  }
}

uint32_t FileSize(File file, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Read, file);
  OpenFile& open_file = Handle(file, where);
  host::Entry info;
  Check(host::Facts(open_file.host, info), Op::Read, where);
  return static_cast<uint32_t>(std::min<uint64_t>(info.size_bytes, UINT32_MAX));
}

uint32_t FilePos(File file, const Where& where) {
  WriteHeldLines(file, where);
  OpenFile& open_file = Handle(file, where);
  int64_t host_position = open_file.host_position.value_or(0);
  if (!open_file.host_position) {
    Check(host::Seek(open_file.host, 0, host::From::Current, host_position), Op::Seek, where);
    open_file.host_position = host_position;
  }
  // The text read ahead is not yet the program's.
  return static_cast<uint32_t>(host_position -
                               static_cast<int64_t>(open_file.buffer_len - open_file.buffer_pos));
}

// --- Text lines ---

std::string ReadLine(File file, const Where& where) {
  return std::string(ReadLineView(file, where));
}

std::string_view ReadLineView(File file, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Read, file);
  CountCall(Op::Read, where);
  OpenFile& open_file = Handle(file, where);
  NeedRead(open_file, where);
  // Most lines lie whole in what was read ahead, their end (and a CR's LF) included: the
  // view is into the buffer.
  if (Fill(open_file, where)) {
    const char* start = open_file.buffer.data() + open_file.buffer_pos;
    const char* end = open_file.buffer.data() + open_file.buffer_len;
    const char* stop = text::FindLineBreak(start, end);
    const size_t length = static_cast<size_t>(stop - start);
    const bool whole = stop != end && (*stop != '\r' || stop + 1 != end);
    if (whole) {
      open_file.buffer_pos += length;
      if (*stop != kCtrlZ) {  // the end of the text stays for the next reads
        ++open_file.buffer_pos;
        if (*stop == '\r' && stop[1] == '\n') ++open_file.buffer_pos;
      }
      return std::string_view(start, std::min(length, kLineCapacity));
    }
  }
  std::string& line = open_file.line;
  line.clear();
  while (Fill(open_file, where)) {
    const char* start = open_file.buffer.data() + open_file.buffer_pos;
    const char* end = open_file.buffer.data() + open_file.buffer_len;
    const char* stop = text::FindLineBreak(start, end);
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

size_t ReadLineViews(File file, size_t most, std::vector<std::string_view>& lines,
                     const Where& where) {
  std::string_view text;
  return ReadLineViews(file, most, lines, text, where);
}

size_t ReadLineViews(File file, size_t most, std::vector<std::string_view>& lines,
                     std::string_view& text, const Where& where) {
  lines.clear();
  text = {};
  if (most == 0) return 0;
  const std::string_view first = ReadLineView(file, where);
  lines.push_back(first);
  OpenFile& open_file = Handle(file, where);
  // The text stays whole while each line is in the read-ahead, as WriteLine writes it.
  const char* data_start = open_file.buffer.data();
  const bool in_buffer =
      first.data() >= data_start && first.data() < data_start + open_file.buffer_len;
  // A line that lay across two reads comes alone: the next call starts in the new read.
  if (!in_buffer) return 1;
  bool as_written = first.data() + first.size() + 2 == data_start + open_file.buffer_pos &&
                    first.data()[first.size()] == '\r';
  const size_t allowed = std::min(most - 1, CallsBeforeFault(Op::Read));
  const char* data = open_file.buffer.data();
  size_t taken = 0;
  // As ReadLineView's view into the read-ahead, line after line, while each lies there
  // whole (a CR at its very end might still have its LF to come).
  while (taken < allowed && open_file.buffer_pos < open_file.buffer_len) {
    const char* start = data + open_file.buffer_pos;
    const char* end = data + open_file.buffer_len;
    if (*start == kCtrlZ) break;  // the end of the text
    const char* stop = text::FindLineBreak(start, end);
    if (stop == end || (*stop == '\r' && stop + 1 == end)) break;
    const size_t length = static_cast<size_t>(stop - start);
    open_file.buffer_pos += length;
    if (*stop != kCtrlZ) {
      ++open_file.buffer_pos;
      if (*stop == '\r' && stop[1] == '\n') {
        ++open_file.buffer_pos;
      } else {
        as_written = false;
      }
    } else {
      as_written = false;
    }
    if (length > kLineCapacity) as_written = false;
    lines.emplace_back(start, std::min(length, kLineCapacity));
    ++taken;
  }
  CountCalls(Op::Read, taken);
  if (as_written) {
    text = std::string_view(first.data(),
                            static_cast<size_t>(data + open_file.buffer_pos - first.data()));
  }
  return lines.size();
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
void WriteLine(File file, std::string_view text, const Where& where) {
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

void WriteLines(File file, const std::vector<std::string_view>& lines, std::string_view text,
                const Where& where) {
  if (text.empty() || CallsBeforeFault(Op::Write) < lines.size() || text.size() > kTextBlockBytes) {
    WriteLines(file, lines, where);
    return;
  }
  NoteCall(Op::Write, file);
  OpenFile& open_file = Handle(file, where);
  NeedWrite(open_file, where);
  Unbuffer(open_file, where);
  // Whole lines, one block at most: held with the lines before them while they fit, else
  // written on with them (one block and the end of a line across two reads) or alone.
  std::string& block = open_file.held_text;
  if (block.size() + text.size() > kTextBlockBytes) {
    block += text;
    WriteHeldText(open_file, where);
  } else if (block.empty()) {
    open_file.host_position.reset();
    const host::Error error = host::WriteAll(open_file.host, text.data(), text.size());
    if (error != host::Error::None) RunError(DosError(error, Op::Write), where);
  } else {
    block += text;
  }
  CountCalls(Op::Write, lines.size());
}

void WriteLines(File file, const std::vector<std::string_view>& lines, const Where& where) {
  size_t done = 0;
  while (done < lines.size()) {
    const size_t run = std::min(lines.size() - done, CallsBeforeFault(Op::Write));
    if (run == 0) {  // the faulted line, alone
      WriteLine(file, lines[done], where);
      ++done;
      continue;
    }
    NoteCall(Op::Write, file);
    OpenFile& open_file = Handle(file, where);
    NeedWrite(open_file, where);
    Unbuffer(open_file, where);
    std::string& block = open_file.held_text;
    if (block.capacity() < kTextBlockBytes) block.reserve(kTextBlockBytes);
    for (size_t k = done; k < done + run; ++k) {
      const std::string_view line = lines[k];
      if (block.size() + line.size() + 2 > kTextBlockBytes) WriteHeldText(open_file, where);
      block += line;
      block += "\r\n";
      if (block.size() >= kTextBlockBytes) WriteHeldText(open_file, where);
    }
    CountCalls(Op::Write, run);
    done += run;
  }
}

// The file's content goes to the disk now, not when the host gets round to it (DOS commit
// file): a rename that follows can then never leave an empty or partial file under the
// new name after a power loss.
void Commit(File file, const Where& where) {
  NoteCall(Op::Commit, file);
  CountCall(Op::Commit, where);
  OpenFile& open_file = Handle(file, where);
  NeedWrite(open_file, where);
  // The text lines still held go to the host first; the sync then takes everything from
  // the host's cache to the disk.
  WriteHeldText(open_file, where);
  Check(host::Sync(open_file.host), Op::Commit, where);
}

// --- Date and time ---

uint32_t PackTime(int64_t host_seconds) {
  const std::optional<host::LocalTime> local = host::ToLocalTime(host_seconds);
  if (!local) return (1u << 5 | 1u) << 16;
  const int year = local->year;
  // DOS counts years from 1980 in seven bits; a time outside that range is held at
  // the nearest end.
  if (year < 1980) return (1u << 5 | 1u) << 16;
  if (year > 2107) return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
  uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | local->month << 5 | local->day);
  uint32_t time = static_cast<uint32_t>(local->hour << 11 | local->minute << 5 | local->second / 2);
  return date << 16 | time;
}

int64_t UnpackTime(uint32_t packed) {
  const uint16_t date = static_cast<uint16_t>(packed >> 16);
  const uint16_t time = static_cast<uint16_t>(packed & 0xFFFF);
  host::LocalTime local;
  local.year = 1980 + (date >> 9);
  local.month = (date >> 5) & 0x0F;
  local.day = date & 0x1F;
  local.hour = time >> 11;
  local.minute = (time >> 5) & 0x3F;
  local.second = (time & 0x1F) * 2;
  return host::FromLocalTime(local);
}

uint32_t GetFileTime(File file, const Where& where) {
  NoteCall(Op::Read, file);
  OpenFile& open_file = Handle(file, where);
  if (open_file.stamp) return *open_file.stamp;
  host::Entry info;
  Check(host::Facts(open_file.host, info), Op::Read, where);
  return PackTime(info.modified_s);
}

void SetFileTime(File file, uint32_t packed, const Where& where) {
  NoteCall(Op::Setftime, file);
  CountCall(Op::Setftime, where);
  OpenFile& open_file = Handle(file, where);
  open_file.stamp = packed;
  const host::Error error = ApplyStamp(open_file);
  if (error != host::Error::None) {
    open_file.stamp.reset();
    RunError(DosError(error, Op::Setftime), where);
  }
}

// --- Names ---

void Delete(const std::string& name, const Where& where) {
  NoteCall(Op::Delete, name);
  CountCall(Op::Delete, where);
  Resolved resolved = ResolveForWriting(name, where);
  // The link goes, wherever it points (inside the drive, outside it, or nowhere); what it
  // points to stays untouched.
  if (resolved.own_link && resolved.refusal.empty()) {
    Check(host::RemoveFile(resolved.own_host), Op::Delete, where);
    return;
  }
  if (resolved.error != 0) RunError(resolved.error, where);
  if (!resolved.exists) RunError(2, where);
  if (!IsFile(resolved.info) || resolved.info.read_only) RunError(5, where);
  Check(Changed(resolved.host, false, host::RemoveFile(resolved.host)), Op::Delete, where);
}

EntryKind EntryAt(const std::string& name) {
  const Resolved resolved = Resolve(name);
  if (!resolved.own_kind || !resolved.refusal.empty()) return EntryKind::None;
  switch (*resolved.own_kind) {
    case host::Kind::File:
      return EntryKind::File;
    case host::Kind::Directory:
      return EntryKind::Directory;
    case host::Kind::Link:
      return EntryKind::Link;
    case host::Kind::Fifo:
      return EntryKind::Fifo;
    case host::Kind::Device:
      return EntryKind::Device;
    case host::Kind::Other:
      break;
  }
  return EntryKind::Other;
}

std::string EntryWords(EntryKind kind) {
  switch (kind) {
    case EntryKind::Directory:
      return "a directory";
    case EntryKind::Link:
      return "a link";
    case EntryKind::Fifo:
      return "a FIFO (named pipe)";
    case EntryKind::Device:
      return "a device";
    case EntryKind::Other:
      return "a special entry (a socket)";
    case EntryKind::None:
    case EntryKind::File:
      break;
  }
  return "";
}

namespace {

// Renames; the host directories that were changed, for a sync of them.
std::pair<std::string, std::string> RenameEntry(const std::string& from, const std::string& to,
                                                const Where& where) {
  // A refused rename is about its target, a missing source about the source.
  NoteCall(Op::Rename, to);
  CountCall(Op::Rename, where);
  Resolved source = Resolve(from);
  if (source.error != 0 || !source.exists) {
    NoteCall(Op::Rename, from);
    RunError(source.error != 0 ? source.error : 2, where);
  }
  Resolved target = ResolveForWriting(to, where);
  if (target.error != 0) RunError(target.error, where);
  if (target.unnamed) RunError(5, where);
  // Replacing a file stands for deleting it first, which DOS refuses for a read-only one.
  if (target.exists && (!IsFile(target.info) || target.info.read_only)) RunError(5, where);
  // The host replaces the target in one step: there is no moment without a file of that
  // name, whatever fails.
  const host::Error renamed = host::Rename(source.host, target.host);
  Changed(source.host, false, renamed);
  Check(Changed(target.host, true, renamed), Op::Rename, where);
  return {host::Parent(source.host), host::Parent(target.host)};
}

}  // namespace

void Rename(const std::string& from, const std::string& to, const Where& where) {
  const auto [source_dir, target_dir] = RenameEntry(from, to, where);
  // DOS writes a directory entry through to the disk at once; the host keeps the rename in
  // its cache until the directory itself is synced, and a power loss before that could
  // bring back the old name. A host that cannot sync a directory leaves it to its cache:
  // the rename has happened either way.
  host::SyncDirectory(target_dir);
  if (!host::SamePath(source_dir, target_dir)) host::SyncDirectory(source_dir);
}

void RenameCached(const std::string& from, const std::string& to, const Where& where) {
  RenameEntry(from, to, where);
}

void WriteThroughDirectory(const std::string& path) {
  const Resolved resolved = Resolve(path);
  if (resolved.error != 0 || !resolved.exists || resolved.info.kind != host::Kind::Directory) {
    return;
  }
  host::SyncDirectory(resolved.host);
}

// --- Between programs ---

bool TakeLock(const std::string& name, unsigned wait_ms, Lock& lock, const Where& where) {
  constexpr unsigned kStepMs = 50;
  NoteCall(Op::Lock, name);
  CountCall(Op::Lock, where);
  Resolved resolved = ResolveForWriting(name, where);
  if (resolved.error != 0) RunError(resolved.error, where);
  if (resolved.unnamed || resolved.own_link) RunError(5, where);
  if (resolved.exists && !IsFile(resolved.info)) RunError(5, where);
  host::Lock held;
  unsigned waited = 0;
  while (true) {
    const host::Error error = Changed(resolved.host, true, host::TryLock(resolved.host, held));
    if (error == host::Error::None) break;
    if (error != host::Error::Locked) RunError(DosError(error, Op::Create), where);
    if (waited >= wait_ms) return false;
    host::Nap(kStepMs);
    waited += kStepMs;
  }
  State& state = S();
  size_t slot = 0;  // a slot given up before is taken again
  while (slot < state.locks.size() && state.locks[slot].id != -1) ++slot;
  if (slot == state.locks.size()) state.locks.emplace_back();
  state.locks[slot] = held;
  lock.id = static_cast<int>(slot) + 1;
  return true;
}

void ReleaseLock(Lock& lock) {
  State& state = S();
  if (lock.id >= 1 && static_cast<size_t>(lock.id) <= state.locks.size()) {
    host::Unlock(state.locks[lock.id - 1]);
  }
  lock.id = 0;
}

std::optional<FileVersion> VersionOf(const std::string& name) {
  const Resolved resolved = Resolve(name);
  if (resolved.error != 0 || !resolved.exists) return std::nullopt;
  const std::optional<host::Version> version = host::VersionOf(resolved.host);
  if (!version) return std::nullopt;
  return FileVersion{version->identity.volume, version->identity.file, version->size_bytes,
                     version->modified_ns};
}

// --- A file read again and again ---

void Rest(File file, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Close, file);
  CountCall(Op::Close, where);
  OpenFile& open_file = Handle(file, where);
  if (open_file.resting || !host::OpenFilesBlockReplacing()) return;
  if (!open_file.host_position) FilePos(file, where);  // kept for Resume
  if (open_file.stamp) ApplyStamp(open_file);
  host::Close(open_file.host);
  open_file.host = host::File{};
  open_file.resting = true;
}

bool Resume(File file, const std::optional<FileVersion>& seen, const Where& where) {
  WriteHeldLines(file, where);
  NoteCall(Op::Open, file);
  CountCall(Op::Open, where);
  OpenFile& open_file = Handle(file, where);
  const std::optional<host::Version> now = host::VersionOf(open_file.host_path);
  if (!now || !seen ||
      FileVersion{now->identity.volume, now->identity.file, now->size_bytes, now->modified_ns} !=
          *seen) {
    return false;
  }
  if (!open_file.resting) return true;
  host::File host_file;
  Check(host::Open(open_file.host_path, HostAccess(open_file.access), host::Opening::Existing,
                   host_file),
        Op::Open, where);
  open_file.host = host_file;
  open_file.resting = false;
  int64_t position = 0;
  const int64_t at = open_file.host_position.value_or(0);
  open_file.host_position.reset();
  Check(host::Seek(open_file.host, at, host::From::Start, position), Op::Seek, where);
  open_file.host_position = position;
  return true;
}

bool OpenFilesBlockReplacing() {
  return host::OpenFilesBlockReplacing();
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
