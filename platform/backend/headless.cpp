// The headless backend: no window, virtual time, input from the script only. It is a
// real backend (the frame is drawn and can be written as a screenshot), not a mock.
#include "platform/backend/backend.h"

namespace platform::backend {

namespace {

class Headless final : public Backend {
 public:
  bool Register() override { return true; }
  bool DisplayIsVga() override { return true; }
  std::string OpenScreen() override { return ""; }
  void Pump(bool) override {}
  mouse::State HostMouse() override { return mouse::Last(); }
  void Sound(unsigned) override {}
  void NoSound() override {}
  void Sleep(unsigned) override {}
};

}  // namespace

std::unique_ptr<Backend> MakeHeadless() {
  return std::make_unique<Headless>();
}

bool IsHeadless(const Backend& backend) {
  return dynamic_cast<const Headless*>(&backend) != nullptr;
}

}  // namespace platform::backend
