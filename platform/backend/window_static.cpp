// Built where the sdl backend is linked into the program (a static build): the window
// backend is at hand without loading anything.
#include "platform/backend/backend.h"

namespace platform::backend {

std::unique_ptr<Backend> MakeSdl(const WindowOptions& options) {
  return MakeSdlWindow(options);
}

}  // namespace platform::backend
