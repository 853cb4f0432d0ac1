#include "platform/backend/backend.h"

#include <cstdlib>
#include <string>

namespace platform::backend {

namespace {

std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> current = MakeHeadless();
  return current;
}

BackendMaker window_backend = nullptr;

}  // namespace

Backend& Current() { return *Slot(); }

void RegisterWindowBackend(BackendMaker make) { window_backend = make; }

void Select(std::unique_ptr<Backend> backend) { Slot() = std::move(backend); }

std::unique_ptr<Backend> FromEnvironment() {
  const char* video = std::getenv("VIQ_VIDEO");
  const std::string wanted = video ? video : "";
  if (wanted != "headless" && window_backend) {
    if (std::unique_ptr<Backend> window = window_backend()) return window;
  }
  return MakeHeadless();
}

}  // namespace platform::backend
