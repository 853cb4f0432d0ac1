// Host paths in the browser: the folder the page was given is the root "/", '/' between
// names, case counts (the browser's names are Unicode text: a DOS name's letters above
// 127 reach it as UTF-8 of code page 437, as on Windows). No name is a link. The current
// directory is the one the page names.
#include <emscripten.h>

#include <cstdlib>

#include "platform/core/text.h"
#include "platform/host/host_files.h"
#include "platform/host/host_paths.h"

// clang-format off
EM_JS(char*, viq_current_directory, (), {
  const text = viqHost.cwd || '/';
  const size = lengthBytesUTF8(text) + 1;
  const bytes = _malloc(size);
  stringToUTF8(text, bytes, size);
  return bytes;
});
// clang-format on

namespace platform::host {

namespace {

bool Ascii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string HostSpelling(const std::string& dos_name) {
  if (Ascii(dos_name)) return dos_name;
  return text::Utf8FromCodePage437(dos_name);
}

std::optional<std::string> DosSpelling(const std::string& host_name) {
  if (Ascii(host_name)) return host_name;
  return text::CodePage437FromUtf8(host_name);
}

bool CanHold(const std::string& host_name) {
  return !host_name.empty() && host_name != "." && host_name != "..";
}

std::optional<std::string> RealPath(const std::string& path) {
  std::vector<std::string> names;
  const std::string absolute =
      !path.empty() && path[0] == '/' ? path : Join(CurrentDirectory(), path);
  for (const std::string& name : ComponentsBelow(absolute, "/")) {
    if (name == ".") continue;
    if (name == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(name);
  }
  std::string real = "/";
  for (const std::string& name : names) real = Join(real, name);
  if (!Status(real, Links::Follow)) return std::nullopt;
  return real;
}

// The page's choice (viqHost.cwd), "/" unless it says otherwise.
std::string CurrentDirectory() {
  char* text = viq_current_directory();
  std::string current = text != nullptr ? text : "/";
  std::free(text);
  return current.empty() || current[0] != '/' ? "/" : current;
}

// The browser reports no file of the page's folder read-only; one the user's own system
// keeps read-only is made writable there.
std::string MakeWritableWords(const std::string& path) {
  return "make " + path + " writable in your own system's file manager, then open the folder again";
}

std::vector<std::pair<int, std::string>> DefaultDrives() {
  return {{2, "/"}};  // the page's folder is drive C:
}

std::string DefaultDrivesInWords() {
  return "C: is the folder the page opened";
}

}  // namespace platform::host
