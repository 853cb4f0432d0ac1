// The display: between the machine's services and the backend of this run. It hands the
// backend what to show (the frame and its colours from graphics, the pointer from the
// mouse, whether a script drives) and takes the host input the backend reports (to the
// mouse and the keyboard). A window the user closes ends the program here, as a normal
// end: a platform::Halt with exit code 0, nothing written.
#pragma once

#include <string>

namespace platform::display {

// Opens the backend's screen showing the picture: "" on success, else the backend's
// error text.
std::string OpenScreen();
// The window's title from now on, in UTF-8 (where the backend has a window).
void SetTitle(const std::string& utf8);
// At every input read: the picture shown when it changed, host input taken. With `wait`
// the backend may wait a few milliseconds for host events.
void Pump(bool wait);
// Waits `delay_ms` of real time (headless: none), the picture still shown.
void Sleep(unsigned delay_ms);
// The words of what is shown now for a screen reader (code page 437, lines apart by
// "\n"; "" when it is gone), handed to the backend as UTF-8. Leaves them as Said().
void Say(const std::string& dos_text);
// What was last said since the last Reset ("" at first).
const std::string& Said();
// Part of platform::Reset.
void Reset();

}  // namespace platform::display
