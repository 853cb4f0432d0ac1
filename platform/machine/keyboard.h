// The keyboard: a DOS-style key buffer and the BIOS Insert state.
//
// A plain key is one byte, its character code. An extended key is two bytes in the
// buffer: 0, then its scan code, and a read without echo delivers them one at a time.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/backend/backend.h"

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
// A host key that brings no text (platform/machine/display.h), typed as the PC keyboard's
// BIOS gives it: its character code (0 for an extended key) and scan code, the Ctrl
// variant where there is one, Shift-Tab as extended key 15. A held Ins repeats nothing.
void PressHostKey(const backend::KeyPress& press);
// The host's text (UTF-8): each character that code page 437 has, typed as a key.
void TypeHostText(std::string_view utf8);

// Empties the buffer and turns the Insert state off. Part of platform::Reset
// (platform/program/platform.h).
void Reset();

}  // namespace platform::keyboard
