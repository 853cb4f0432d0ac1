#include "platform/machine/mouse.h"

#include <optional>

#include "platform/machine/display.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/script.h"

namespace platform {

namespace {

// The driver's state: the service's state, set back by Reset.
struct MouseDriver {
  int counter = -1;  // after the driver's reset the pointer is hidden
  mouse::State state;
  std::optional<mouse::State> host;  // the host pointer, once the backend has reported it
};

MouseDriver driver;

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
  display::Pump(true);
  if (script::Active()) {
    script::BeforeRead();
    input::Apply(script::Take());
  } else if (driver.host) {
    driver.state = *driver.host;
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

void FollowHost(const State& host) {
  driver.host = host;
}

void Reset() {
  driver = MouseDriver{};
}

}  // namespace mouse
}  // namespace platform
