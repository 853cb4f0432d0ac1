// Places on POSIX hosts: mkdtemp under $TMPDIR or /tmp, no suffix for programs (the
// program's own file is the host's own: host/linux/own_executable_linux.cpp).
#include <limits.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/host/environment.h"
#include "platform/host/host_places.h"

namespace platform::host {

namespace fs = std::filesystem;

fs::path MakeTempDirectory(const std::string& stem) {
  const std::optional<std::string> base = environment::Get("TMPDIR");
  const std::string folder = base && !base->empty() ? *base : "/tmp";
  std::string pattern = folder + "/" + stem + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory in " + folder + ": " +
                             std::strerror(errno));
  }
  std::error_code error;
  const fs::path real = fs::canonical(pattern, error);
  if (error) {
    fs::remove(pattern, error);
    throw std::runtime_error("cannot resolve the temporary directory " + pattern);
  }
  return real;
}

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

char** ProgramArguments(int, char** argv) {
  return argv;
}

}  // namespace platform::host
