// A window module that is not the one built with the programs: it says it is of another
// version (VIQ_STUB_VERSION), of this version and interface revision but with structures
// of other sizes (VIQ_STUB_OTHER_SIZES), or names no version at all. A
// program must refuse it before anything else of it runs, so its backend entry point ends
// the process at once with a code of its own.
#include <cstdlib>

#if defined(VIQ_STUB_VERSION)
extern "C" [[gnu::visibility("default")]] const char* viq_window_version() {
  return VIQ_STUB_VERSION;
}
#elif defined(VIQ_STUB_OTHER_SIZES)
#include <string>

#include "platform/backend/window_module.h"

extern "C" [[gnu::visibility("default")]] const char* viq_window_version() {
  static const std::string version = std::string(platform::kVersion) + ", window interface " +
                                     std::to_string(platform::backend::kInterfaceRevision) +
                                     " (Picture 1, Pointer 1, KeyPress 1, WindowOptions 1 bytes)";
  return version.c_str();
}
#endif

extern "C" [[gnu::visibility("default")]] void* viq_window_backend(const void*) {
  std::_Exit(99);
}
