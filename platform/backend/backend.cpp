#include "platform/backend/backend.h"

#include <cstdlib>
#include <string>

namespace platform::backend {

namespace {

std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> current = MakeHeadless();
  return current;
}

}  // namespace

Backend& Current() { return *Slot(); }

void Select(std::unique_ptr<Backend> backend) { Slot() = std::move(backend); }

std::unique_ptr<Backend> FromEnvironment() {
  const char* video = std::getenv("VIQ_VIDEO");
  const std::string wanted = video ? video : "";
  if (wanted != "headless") {
    if (std::unique_ptr<Backend> sdl = MakeSdl()) return sdl;
  }
  return MakeHeadless();
}

}  // namespace platform::backend
