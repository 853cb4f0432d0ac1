#include "platform/backend/backend.h"

#include <cstdlib>
#include <string>

#include "platform/program/platform_state.h"

namespace platform::backend {

Backend& Current() {
  return *platform_state.backend;
}

void RegisterWindowBackend(BackendMaker make) {
  platform_state.wiring.window_backend = make;
}

void Select(std::unique_ptr<Backend> backend) {
  platform_state.backend = std::move(backend);
}

std::unique_ptr<Backend> FromEnvironment() {
  const char* video = std::getenv("VIQ_VIDEO");
  const std::string wanted = video ? video : "";
  if (BackendMaker window_backend = platform_state.wiring.window_backend;
      wanted != "headless" && window_backend) {
    if (std::unique_ptr<Backend> window = window_backend()) return window;
  }
  return MakeHeadless();
}

}  // namespace platform::backend
