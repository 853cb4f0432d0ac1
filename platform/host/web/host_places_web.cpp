// Places in the browser: a program has no file of its own and no folder for temporary
// files on the user's disk; programs have no suffix.
#include <stdexcept>

#include "platform/host/host_places.h"

namespace platform::host {

namespace fs = std::filesystem;

fs::path OwnExecutable() {
  throw std::runtime_error("a program in a web page has no program file of its own");
}

fs::path MakeTempDirectory(const std::string& stem) {
  throw std::runtime_error("no temporary folder for " + stem + " in a web page");
}

std::string ProgramFileName(const std::string& name) {
  return name;
}

// The page passes the arguments as UTF-8.
char** ProgramArguments(int, char** argv) {
  return argv;
}

}  // namespace platform::host
