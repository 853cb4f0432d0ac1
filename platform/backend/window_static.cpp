// Built where the sdl backend is linked into the program (a static build): the window
// backend is at hand without loading anything.
#include "platform/backend/window_module.h"

namespace platform::backend {

std::unique_ptr<Backend> MakeSdl() {
  return MakeSdlWindow();
}

}  // namespace platform::backend
