#include "platform/machine/keyboard.h"

#include <deque>

#include "platform/backend/backend.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"
#include "platform/program/platform_state.h"

namespace platform::keyboard {

namespace {

constexpr uint8_t kInsertState = 0x80;

constexpr KeyboardState& keys = platform_state.keyboard;

}  // namespace

bool KeyAvailable() {
  backend::Current().Pump(false);
  return !keys.buffer.empty();
}

uint8_t ReadKey() {
  for (;;) {
    if (!keys.buffer.empty()) {
      const uint8_t byte = keys.buffer.front();
      keys.buffer.pop_front();
      return byte;
    }
    // A key read takes keys from the buffer, else the next event: a mouse event is
    // applied (nobody looks) and the read goes on.
    backend::Current().Pump(!script::Active());
    if (script::Active()) {
      script::BeforeRead();
      input::Apply(script::Take());
    }
  }
}

uint8_t ShiftFlags() {
  return keys.shift_flags;
}

void Type(uint8_t ascii, uint8_t scan) {
  keys.buffer.push_back(ascii);
  if (ascii == 0) {
    keys.buffer.push_back(scan);
    // The keyboard's own Insert state flips as the key goes down, read or not.
    if (scan == scan::kIns) keys.shift_flags ^= kInsertState;
  }
}

}  // namespace platform::keyboard
