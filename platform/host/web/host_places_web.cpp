// Places in the browser: a program's own file is where the page put it in the program's
// memory file system (Module.programFile), when it put one there; no folder for
// temporary files on the user's disk; programs have no suffix.
#include <emscripten.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/host/host_places.h"

// clang-format off
EM_JS(char*, viq_program_file, (), {
  if (typeof Module.programFile !== 'string') return 0;
  const size = lengthBytesUTF8(Module.programFile) + 1;
  const bytes = _malloc(size);
  stringToUTF8(Module.programFile, bytes, size);
  return bytes;
});
// clang-format on

namespace platform::host {

namespace fs = std::filesystem;

fs::path OwnExecutable() {
  char* file = viq_program_file();
  if (file == nullptr)
    throw std::runtime_error("a program in a web page has no program file of its own");
  const fs::path own(file);
  std::free(file);
  return own;
}

fs::path MakeTempDirectory(const std::string& stem) {
  throw std::runtime_error("no temporary folder for " + stem + " in a web page");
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

// The page passes the arguments as UTF-8.
char** ProgramArguments(int, char** argv) {
  return argv;
}

}  // namespace platform::host
