#include "platform/machine/keyboard.h"

#include <deque>
#include <optional>

#include "platform/core/text.h"
#include "platform/machine/display.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"

namespace platform::keyboard {

namespace {

constexpr uint8_t kInsertState = 0x80;

// The key buffer and the shift flags: the service's state, set back by Reset.
struct KeyboardState {
  std::deque<uint8_t> buffer;  // extended keys stand as 0 and their scan code
  uint8_t shift_flags = 0;
};

KeyboardState keys;

// The host keys that bring no text as the BIOS gives them: the character code (0 for an
// extended key), the scan code, and the scan code with Ctrl held where that differs.
struct KeyRow {
  backend::Key key;
  uint8_t ascii;
  uint8_t scan;
  uint8_t ctrl_scan;
};
using backend::Key;
using namespace scan;
// clang-format off
constexpr KeyRow kKeys[] = {
    {Key::Escape, 27, 1, 0},       {Key::Enter, 13, 28, 0},
    {Key::Backspace, 8, 14, 0},    {Key::Tab, 9, 15, 0},
    {Key::Home, 0, kHome, 0},      {Key::Up, 0, kUp, 0},         {Key::PageUp, 0, kPgUp, 0},
    {Key::Left, 0, kLeft, kCtrlLeft}, {Key::Right, 0, kRight, kCtrlRight},
    {Key::End, 0, kEnd, kCtrlEnd}, {Key::Down, 0, kDown, 0},     {Key::PageDown, 0, kPgDn, 0},
    {Key::Insert, 0, kIns, 0},     {Key::Delete, 0, kDel, 0},
    {Key::F1, 0, kF1, 0},          {Key::F2, 0, kF1 + 1, 0},     {Key::F3, 0, kF1 + 2, 0},
    {Key::F4, 0, kF1 + 3, 0},      {Key::F5, 0, kF1 + 4, 0},     {Key::F6, 0, kF1 + 5, 0},
    {Key::F7, 0, kF1 + 6, 0},      {Key::F8, 0, kF1 + 7, 0},     {Key::F9, 0, kF1 + 8, 0},
    {Key::F10, 0, kF10, 0},        {Key::F11, 0, kF11, 0},       {Key::F12, 0, kF12, 0},
};
// clang-format on

}  // namespace

bool KeyAvailable() {
  display::Pump(false);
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
    display::Pump(!script::Active());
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

void PressHostKey(const backend::KeyPress& press) {
  if (press.key == Key::Tab && press.shift) {
    Type(0, 15);  // Shift-Tab
    return;
  }
  for (const KeyRow& row : kKeys) {
    if (row.key != press.key) continue;
    const uint8_t code = press.ctrl && row.ctrl_scan != 0 ? row.ctrl_scan : row.scan;
    // The PC keyboard's BIOS ignores a held Ins: only its press toggles the Insert state
    // and types the key, its repeats do nothing.
    if (row.ascii == 0 && code == kIns && press.repeat) return;
    Type(row.ascii, code);
    return;
  }
}

void TypeHostText(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> c = text::NextUtf8(utf8, at);
    // Control codes are no text a key types (Enter and Tab come as keys).
    if (!c || *c < 0x20 || *c == 0x7F) continue;
    if (const std::optional<uint8_t> byte = text::CodePage437Byte(*c)) Type(*byte);
  }
}

void Reset() {
  keys = KeyboardState{};
}

}  // namespace platform::keyboard
