// Host paths on a POSIX host: one root "/", '/' between names, case counts.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/host/host_paths.h"

namespace platform::host {

std::string Join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

bool Inside(const std::string& path, const std::string& root) {
  return root == "/" || path == root ||
         (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
          path[root.size()] == '/');
}

std::vector<std::string> ComponentsBelow(const std::string& path, const std::string& root) {
  std::vector<std::string> parts;
  size_t at = root == "/" ? 1 : root.size() + 1;
  while (at < path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

std::string Parent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

bool SamePath(const std::string& a, const std::string& b) {
  return a == b;
}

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
