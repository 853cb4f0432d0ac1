// The entry point of the window module: the program finds it by name after opening the
// module, and takes the backend it makes.
#include "platform/backend/window_module.h"

extern "C" [[gnu::visibility("default")]] platform::backend::Backend* viq_window_backend() {
  return platform::backend::MakeSdlWindow().release();
}
