// Programs as a POSIX host names and starts them, shared by the browser host, whose C
// library is a POSIX one: no suffix on a program's file, a command in a folder as a shell
// line, no switches that look like paths, and the arguments as the host gives them.
#include <string>

#include "platform/host/host_places.h"

namespace platform::host {

namespace {

// One word for a POSIX shell: in single quotes, a single quote as '\''.
std::string ShellWord(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string CommandInFolder(const std::filesystem::path& folder,
                            const std::filesystem::path& program) {
  return "cd " + ShellWord(folder.string()) + " && " + ShellWord(program.string());
}

bool IsHostSwitch(const std::string&) {
  return false;  // a leading '/' starts a path from the root
}

std::string ProgramFileName(const std::string& name) {
  return name;
}

// The arguments as the host gives them (the browser page passes them as UTF-8).
char** ProgramArguments(int, char** argv) {
  return argv;
}

}  // namespace platform::host
