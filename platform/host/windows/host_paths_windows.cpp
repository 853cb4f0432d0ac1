// Host paths on Windows: a root is a drive ("C:\") or a share ("\\server\share\"), '\'
// lies between names ('/' is read as one too), and case does not count.
#include <windows.h>

#include <algorithm>

#include "platform/core/text.h"
#include "platform/host/host_paths.h"
#include "platform/host/windows/wide_text_windows.h"

namespace platform::host {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The path in capitals as Windows compares names, for comparisons only.
std::wstring Folded(const std::string& path) {
  std::wstring wide = Wide(path);
  if (!wide.empty()) CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return wide;
}

// The length of the root part of a canonical path: "C:\" 3, "\\server\share\" up to
// and with the separator after the share (or the whole path when there is none).
size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') {
    return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    size_t at = path.find_first_of("\\/", 2);
    if (at == std::string::npos) return path.size();
    at = path.find_first_of("\\/", at + 1);
    return at == std::string::npos ? path.size() : at + 1;
  }
  return path.empty() || !IsSeparator(path[0]) ? 0 : 1;
}

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && IsSeparator(path.back());
}

// The form GetFinalPathNameByHandleW gives ("\\?\C:\x", "\\?\UNC\server\share\x") as the
// user writes it ("C:\x", "\\server\share\x").
std::wstring WithoutLongPrefix(std::wstring path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

bool Ascii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// A DOS name's letters above 127 become the Unicode letters code page 437 shows for
// them ("\x82" is U+00E9), so that Explorer and the DOS emulator show the same name.
std::string HostSpelling(const std::string& dos_name) {
  if (Ascii(dos_name)) return dos_name;
  return text::Utf8FromCodePage437(dos_name);
}

std::optional<std::string> DosSpelling(const std::string& host_name) {
  if (Ascii(host_name)) return host_name;
  // A name that is not UTF-8 is code page 437 already (as Wide reads it).
  if (!text::IsUtf8(host_name)) return host_name;
  return text::CodePage437FromUtf8(host_name);
}

bool CanHold(const std::string& host_name) {
  if (host_name.empty() || host_name.back() == '.' || host_name.back() == ' ') return false;
  // The device names hold in every directory and with any extension; Windows compares
  // them in capitals and without the blanks before the dot.
  std::wstring base = Wide(host_name.substr(0, host_name.find('.')));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  CharUpperBuffW(base.data(), static_cast<DWORD>(base.size()));
  static constexpr const wchar_t* kDevices[] = {L"CON", L"PRN",    L"AUX",
                                                L"NUL", L"CONIN$", L"CONOUT$"};
  for (const wchar_t* device : kDevices) {
    if (base == device) return false;
  }
  if (base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0)) {
    const wchar_t number = base[3];
    // COM0-COM9, and the superscript digits one to three that Windows reads as digits.
    if ((number >= L'0' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' ||
        number == L'\u00B3')
      return false;
  }
  return true;
}

std::string Join(const std::string& dir, const std::string& name) {
  return EndsInSeparator(dir) ? dir + name : dir + "\\" + name;
}

bool Inside(const std::string& path, const std::string& root) {
  const std::wstring folded_path = Folded(path);
  std::wstring folded_root = Folded(root);
  if (folded_path == folded_root) return true;
  if (folded_root.empty()) return false;
  if (folded_root.back() != L'\\' && folded_root.back() != L'/') folded_root += L'\\';
  return folded_path.size() > folded_root.size() &&
         folded_path.compare(0, folded_root.size(), folded_root) == 0;
}

std::vector<std::string> ComponentsBelow(const std::string& path, const std::string& root) {
  std::vector<std::string> parts;
  size_t at = root.size() + (EndsInSeparator(root) ? 0 : 1);
  while (at < path.size()) {
    size_t end = path.find_first_of("\\/", at);
    if (end == std::string::npos) end = path.size();
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

std::string Parent(const std::string& path) {
  const size_t root = RootLength(path);
  std::string trimmed = path;
  while (trimmed.size() > root && EndsInSeparator(trimmed)) trimmed.pop_back();
  const size_t separator = trimmed.find_last_of("\\/");
  if (separator == std::string::npos || separator < root) return path.substr(0, root);
  if (separator + 1 == root) return trimmed.substr(0, root);
  return trimmed.substr(0, separator);
}

bool SamePath(const std::string& a, const std::string& b) {
  return Folded(a) == Folded(b);
}

std::optional<std::string> RealPath(const std::string& path) {
  const std::wstring wide = Wide(path);
  DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return std::nullopt;
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  full.resize(length);
  // The name on the disk, links resolved: through a handle on what the path names.
  const HANDLE handle = CreateFileW(full.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring final_name(MAX_PATH, L'\0');
  DWORD got = GetFinalPathNameByHandleW(handle, final_name.data(),
                                        static_cast<DWORD>(final_name.size()), 0);
  if (got >= final_name.size()) {
    final_name.resize(got + 1);
    got = GetFinalPathNameByHandleW(handle, final_name.data(),
                                    static_cast<DWORD>(final_name.size()), 0);
  }
  CloseHandle(handle);
  if (got == 0 || got >= final_name.size()) {
    // No final name to be had (some network file systems): the full name stands.
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    return Narrow(full);
  }
  final_name.resize(got);
  std::string result = Narrow(WithoutLongPrefix(final_name));
  while (result.size() > RootLength(result) && EndsInSeparator(result)) result.pop_back();
  return result;
}

std::string CurrentDirectory() {
  DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::optional<std::string> current;
  if (length != 0) {
    std::wstring text(length, L'\0');
    length = GetCurrentDirectoryW(length, text.data());
    text.resize(length);
    current = RealPath(Narrow(text));
  }
  return current.value_or("C:\\");
}

std::vector<std::pair<int, std::string>> DefaultDrives() {
  // Windows' own drive letters, each at its root.
  std::vector<std::pair<int, std::string>> drives;
  const DWORD present = GetLogicalDrives();
  for (int d = 0; d < 26; ++d) {
    if (present & (1u << d))
      drives.emplace_back(d, std::string(1, static_cast<char>('A' + d)) + ":\\");
  }
  if (drives.empty()) drives.emplace_back(2, "C:\\");
  return drives;
}

std::string DefaultDrivesInWords() {
  return "the drives are Windows' own (C: is C:\\, D: is D:\\, ...)";
}

std::string MakeWritableWords(const std::string& path) {
  return "clear Read-only in the Properties of " + path + " (or attrib -r \"" + path +
         "\" at a command prompt)";
}

}  // namespace platform::host
