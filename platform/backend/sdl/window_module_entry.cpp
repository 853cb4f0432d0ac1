// The entry points of the window module: the program finds them by name after opening
// the module, asks the first what the module is, and takes the backend the second makes.
#include <string>

#include "platform/backend/window_module.h"

extern "C" [[gnu::visibility("default")]] const char* viq_window_version() {
  static const std::string version = platform::backend::WindowModuleVersion();
  return version.c_str();
}

extern "C" [[gnu::visibility("default")]] platform::backend::Backend* viq_window_backend(
    const platform::backend::WindowOptions* options) {
  return platform::backend::MakeSdl(*options).release();
}
