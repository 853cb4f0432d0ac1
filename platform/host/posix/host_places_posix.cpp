// Places on POSIX hosts: mkdtemp under $TMPDIR or /tmp (the program's own file is the
// host's own: host/linux/own_executable_linux.cpp; names and commands of programs:
// program_names_posix.cpp).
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

}  // namespace platform::host
