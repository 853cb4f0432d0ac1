// A window module that is not the one built with the programs: it says it is of another
// version (VIQ_STUB_VERSION), or names no version at all where that is not defined. A
// program must refuse it before anything else of it runs, so its backend entry point ends
// the process at once with a code of its own.
#include <cstdlib>

#ifdef VIQ_STUB_VERSION
extern "C" [[gnu::visibility("default")]] const char* viq_window_version() {
  return VIQ_STUB_VERSION;
}
#endif

extern "C" [[gnu::visibility("default")]] void* viq_window_backend(const void*) {
  std::_Exit(99);
}
