// Host paths on a POSIX host: names as bytes, the canonical form, the drives (joining and
// splitting under the one root "/" are in slash_paths_posix.cpp).
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/host/host_paths.h"

namespace platform::host {

// The names are bytes on both sides: a DOS program's code page 437 letters reach the
// host's directories as they are.
std::string HostSpelling(const std::string& dos_name) {
  return dos_name;
}

std::optional<std::string> DosSpelling(const std::string& host_name) {
  return host_name;
}

bool CanHold(const std::string&) {
  return true;
}

std::optional<std::string> RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

std::string CurrentDirectory() {
  char text[PATH_MAX];
  std::optional<std::string> current;
  if (getcwd(text, sizeof text) != nullptr) current = RealPath(text);
  return current.value_or("/");
}

std::string MakeWritableWords(const std::string& path) {
  std::string quoted = "'";
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return "chmod u+w " + quoted + "'";
}

std::vector<std::pair<int, std::string>> DefaultDrives() {
  return {{2, "/"}};  // the whole host is drive C:
}

std::string DefaultDrivesInWords() {
  return "C: is / (the whole host)";
}

}  // namespace platform::host
