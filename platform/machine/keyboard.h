// The keyboard: a DOS-style key buffer and the BIOS Insert state.
//
// A plain key is one byte, its character code. An extended key is two bytes in the
// buffer: 0, then its scan code, and a read without echo delivers them one at a time.
#pragma once

#include <cstdint>

namespace platform::keyboard {

// Scan codes of the extended keys the programs use.
namespace scan {
inline constexpr uint8_t kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                         kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
}  // namespace scan

// Key-available test: looks at the key buffer only (never takes a script event).
bool KeyAvailable();
// Read without echo: the next byte of the key buffer; waits for a key when it is empty.
uint8_t ReadKey();
// BIOS shift flags; bit 7 is the Insert state.
uint8_t ShiftFlags();

// A key typed by the user (host or script): into the buffer. ascii 0 is an extended key
// with scan code `scan`. The Ins key toggles the Insert state as it is typed.
void Type(uint8_t ascii, uint8_t scan = 0);
// platform::Reset (platform_state.h) empties the buffer and turns the Insert state off.

}  // namespace platform::keyboard
