#include "platform/machine/mouse.h"

#include "platform/backend/backend.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/script.h"
#include "platform/program/platform_state.h"

namespace platform {

namespace {

constexpr mouse::MouseDriver& driver = platform_state.mouse;

}  // namespace

void input::Apply(const script::Event& event) {
  using Kind = script::Event::Kind;
  switch (event.kind) {
    case Kind::Move:
      driver.state.x = static_cast<uint16_t>(event.x);
      driver.state.y = static_cast<uint16_t>(event.y);
      break;
    case Kind::Down:
      driver.state.buttons |= event.button;
      break;
    case Kind::Up:
      driver.state.buttons = 0;
      break;
    case Kind::Key:
      keyboard::Type(event.ascii, event.scan);
      break;
    case Kind::Idle:
    case Kind::Shot:
    case Kind::Pause:
      break;
  }
}

namespace mouse {

void Show() {
  if (driver.counter < 0) ++driver.counter;
}

void Hide() {
  --driver.counter;
}

// A read takes the next script event when it is a mouse event; a key that stands next is
// typed into the key buffer and the state stays as it was.
State Read() {
  backend::Current().Pump(true);
  if (script::Active()) {
    script::BeforeRead();
    input::Apply(script::Take());
  } else {
    driver.state = backend::Current().HostMouse();
  }
  return driver.state;
}

int VisibilityCounter() {
  return driver.counter;
}
bool Visible() {
  return driver.counter == 0;
}
State Last() {
  return driver.state;
}

}  // namespace mouse
}  // namespace platform
