// Built where SDL2 is missing: there is no sdl backend, and headless is used.
#include "platform/backend/backend.h"

namespace platform::backend {

std::unique_ptr<Backend> MakeSdl(const WindowOptions&) {
  return nullptr;
}

}  // namespace platform::backend
