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

}  // namespace platform::host
