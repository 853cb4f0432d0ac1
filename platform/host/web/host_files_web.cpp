// Host files and directories in the browser: the calls of host_files.js, awaited. A call
// that touches the folder (a look-up, a listing, an open, a close, a commit, a rename, a
// removal) yields to the page until the browser has done it, so what a program reports
// as written is in the user's folder. Reads, writes and seeks work on the open file's
// copy in memory.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "platform/host/host_files.h"

// clang-format off
EM_ASYNC_JS(int, viq_status, (const char* path, double* facts), {
  const status = await viqHost.status(UTF8ToString(path));
  if (!status) return -1;
  HEAPF64[facts >> 3] = status.size;
  HEAPF64[(facts >> 3) + 1] = status.modified;
  return status.directory ? 1 : 0;
});

EM_ASYNC_JS(char*, viq_list, (const char* path), {
  const names = await viqHost.list(UTF8ToString(path));
  if (!names) return 0;
  const text = names.join('/');
  const size = lengthBytesUTF8(text) + 1;
  const bytes = _malloc(size);
  stringToUTF8(text, bytes, size);
  return bytes;
});

EM_ASYNC_JS(int, viq_remove, (const char* path), {
  return await viqHost.remove(UTF8ToString(path));
});

EM_ASYNC_JS(int, viq_make_directory, (const char* path), {
  return await viqHost.makeDirectory(UTF8ToString(path));
});

EM_ASYNC_JS(int, viq_rename, (const char* from, const char* to), {
  return await viqHost.rename(UTF8ToString(from), UTF8ToString(to));
});

EM_ASYNC_JS(int, viq_open, (const char* path, int access, int opening), {
  return await viqHost.open(UTF8ToString(path), access, opening);
});

EM_ASYNC_JS(int, viq_close, (int id), {
  return await viqHost.close(id);
});

EM_ASYNC_JS(int, viq_commit, (int id), {
  return await viqHost.commit(id);
});

EM_ASYNC_JS(double, viq_free_space, (), {
  if (!navigator.storage || !navigator.storage.estimate) return -1;
  try {
    const estimate = await navigator.storage.estimate();
    return Math.max(0, estimate.quota - estimate.usage);
  } catch (problem) {
    return -1;
  }
});

EM_JS(int, viq_read_at, (int id, char* bytes, int count, double offset, int move), {
  const opened = viqHost.files.get(id);
  if (!opened) return -viqHost.error.BadHandle;
  if (!opened.readable) return -viqHost.error.Denied;
  const start = move ? opened.position : offset;
  const got = Math.max(0, Math.min(count, opened.size - start));
  HEAPU8.set(opened.bytes.subarray(start, start + got), bytes);
  if (move) opened.position += got;
  return got;
});

EM_JS(int, viq_write, (int id, const char* bytes, int count), {
  const opened = viqHost.files.get(id);
  if (!opened) return viqHost.error.BadHandle;
  if (!opened.writable) return viqHost.error.Denied;
  const end = opened.position + count;
  viqHost.reserve(opened, end);
  opened.bytes.set(HEAPU8.subarray(bytes, bytes + count), opened.position);
  opened.position = end;
  opened.size = Math.max(opened.size, end);
  opened.changed = true;
  opened.modified = Math.floor(Date.now() / 1000);
  return viqHost.error.None;
});

EM_JS(double, viq_seek, (int id, double offset, int from), {
  const opened = viqHost.files.get(id);
  if (!opened) return -viqHost.error.BadHandle;
  const base = from === 0 ? 0 : from === 1 ? opened.position : opened.size;
  if (base + offset < 0) return -viqHost.error.Other;
  opened.position = base + offset;
  return opened.position;
});

EM_JS(int, viq_set_size, (int id, double size), {
  const opened = viqHost.files.get(id);
  if (!opened) return viqHost.error.BadHandle;
  if (!opened.writable) return viqHost.error.Denied;
  viqHost.reserve(opened, size);
  if (size > opened.size) opened.bytes.fill(0, opened.size, size);
  opened.size = size;
  opened.changed = true;
  return viqHost.error.None;
});

EM_JS(int, viq_facts, (int id, double* facts), {
  const opened = viqHost.files.get(id);
  if (!opened) return viqHost.error.BadHandle;
  HEAPF64[facts >> 3] = opened.size;
  HEAPF64[(facts >> 3) + 1] = opened.modified;
  return viqHost.error.None;
});

EM_JS(int, viq_set_modified, (int id, double modified), {
  const opened = viqHost.files.get(id);
  if (!opened) return viqHost.error.BadHandle;
  opened.modified = modified;
  return viqHost.error.None;
});
// clang-format on

namespace platform::host {

namespace {

Error ErrorOf(int number) {
  return number >= 0 && number <= static_cast<int>(Error::Other) ? static_cast<Error>(number)
                                                                 : Error::Other;
}

int Id(File file) {
  return static_cast<int>(file.id);
}

}  // namespace

std::optional<Entry> Status(const std::string& path, Links) {
  double facts[2] = {};
  const int kind = viq_status(path.c_str(), facts);
  if (kind < 0) return std::nullopt;
  Entry entry;
  entry.kind = kind == 1 ? Kind::Directory : Kind::File;
  entry.size_bytes = static_cast<uint64_t>(facts[0]);
  entry.modified_s = static_cast<int64_t>(facts[1]);
  return entry;
}

bool ListDirectory(const std::string& path, const std::function<void(std::string_view)>& visit) {
  char* names = viq_list(path.c_str());
  if (names == nullptr) return false;
  std::string_view rest(names);
  while (true) {
    const size_t slash = rest.find('/');
    visit(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  std::free(names);
  return true;
}

// A folder the page opens has no hard links and no second mounts: each file has one name,
// and the DOS side compares those names itself. No identity beyond the name is told.
std::optional<Identity> IdentityOf(const std::string&) {
  return std::nullopt;
}

// The room the browser gives the page (its storage estimate: quota less usage), which
// Chromium takes from the free space of the disk; nothing where it tells none.
std::optional<int64_t> FreeSpace(const std::string&) {
  const double bytes = viq_free_space();
  if (bytes < 0) return std::nullopt;
  return static_cast<int64_t>(bytes);
}

Error RemoveFile(const std::string& path) {
  return ErrorOf(viq_remove(path.c_str()));
}

Error Rename(const std::string& from, const std::string& to) {
  return ErrorOf(viq_rename(from.c_str(), to.c_str()));
}

Error MakeDirectory(const std::string& path) {
  return ErrorOf(viq_make_directory(path.c_str()));
}

// Every change of a directory is done when its call returns.
void SyncDirectory(const std::string&) {}

Error Open(const std::string& path, Access access, Opening opening, File& file) {
  const int access_number = access == Access::Read ? 0 : access == Access::Write ? 1 : 2;
  const int opening_number = opening == Opening::Existing   ? 0
                             : opening == Opening::Truncate ? 1
                                                            : 2;
  const int id = viq_open(path.c_str(), access_number, opening_number);
  if (id < 0) return ErrorOf(-id);
  file.id = id;
  return Error::None;
}

bool CopyInKernel(File, File, uint64_t, uint64_t& copied, Error& error) {
  // The open files are copies in memory: the caller's own copy is the copy.
  copied = 0;
  error = Error::None;
  return false;
}

bool OpenFilesBlockReplacing() {
  // The browser's file system replaces an open file as POSIX does.
  return false;
}

Error Close(File file) {
  return ErrorOf(viq_close(Id(file)));
}

Error Read(File file, void* bytes, size_t count, size_t& got) {
  const int result =
      viq_read_at(Id(file), static_cast<char*>(bytes), static_cast<int>(count), 0, 1);
  if (result < 0) return ErrorOf(-result);
  got = static_cast<size_t>(result);
  return Error::None;
}

Error ReadAt(File file, void* bytes, size_t count, int64_t offset, size_t& got) {
  const int result = viq_read_at(Id(file), static_cast<char*>(bytes), static_cast<int>(count),
                                 static_cast<double>(offset), 0);
  if (result < 0) return ErrorOf(-result);
  got = static_cast<size_t>(result);
  return Error::None;
}

Error WriteAll(File file, const void* bytes, size_t count) {
  return ErrorOf(viq_write(Id(file), static_cast<const char*>(bytes), static_cast<int>(count)));
}

Error Seek(File file, int64_t offset, From from, int64_t& position) {
  const int whence = from == From::Start ? 0 : from == From::Current ? 1 : 2;
  const double result = viq_seek(Id(file), static_cast<double>(offset), whence);
  if (result < 0) return ErrorOf(static_cast<int>(-result));
  position = static_cast<int64_t>(result);
  return Error::None;
}

Error SetSize(File file, int64_t size_bytes) {
  return ErrorOf(viq_set_size(Id(file), static_cast<double>(size_bytes)));
}

Error Facts(File file, Entry& entry) {
  double facts[2] = {};
  if (const int result = viq_facts(Id(file), facts); result != 0) return ErrorOf(result);
  entry = Entry{};
  entry.kind = Kind::File;
  entry.size_bytes = static_cast<uint64_t>(facts[0]);
  entry.modified_s = static_cast<int64_t>(facts[1]);
  return Error::None;
}

// The browser sets a file's time itself when it is written; the time given is what the
// open file reports until it is closed.
Error SetModified(File file, int64_t modified_s) {
  return ErrorOf(viq_set_modified(Id(file), static_cast<double>(modified_s)));
}

Error Sync(File file) {
  return ErrorOf(viq_commit(Id(file)));
}

}  // namespace platform::host
