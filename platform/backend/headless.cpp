// The headless backend: no window, virtual time, input from the script only. It is a
// real backend (the frame is drawn and can be written as a screenshot), not a mock.
#include "platform/backend/backend.h"

namespace platform::backend {

namespace {

class Headless final : public Backend {
 public:
  bool Register() override { return true; }
  bool DisplayIsVga() override { return true; }
  std::string OpenScreen(const Picture&) override { return ""; }
  Status Pump(const Picture&, InputSink&, bool) override { return Status::Open; }
  void Sound(unsigned) override {}
  void NoSound() override {}
  Status Sleep(const Picture&, unsigned) override { return Status::Open; }
  bool IsHeadless() const override { return true; }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadless(const WindowOptions&) {
  return std::make_unique<Headless>();
}

}  // namespace platform::backend
