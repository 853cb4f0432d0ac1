// The program's own file on Linux: the link /proc/self/exe.
#include <stdexcept>
#include <system_error>

#include "platform/host/host_places.h"

namespace platform::host {

namespace fs = std::filesystem;

fs::path OwnExecutable() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot find the program's own file: " + error.message());
  return self;
}

}  // namespace platform::host
