// `MessageBox` and `ErrorBox`: a short text of one or more lines ("#" ends a line),
// centred in a pop-up panel, until a mouse button is clicked or Escape is pressed.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

inline constexpr size_t kErrorTextCapacity = 128;

// Saves the screen under the panel, says its lines (platform/machine/display.h) while it
// waits, restores it and leaves nothing said. Leaves: EscapePressed set when
// Escape ended it, clear when a mouse button did; x and y the position last read;
// justification left/top, fill solid 11, drawing colour `text_colour`.
void MessageBox(int x1, int y1, int x2, int y2, uint16_t panel_colour, uint16_t text_colour,
                const std::string& text, uint16_t& x, uint16_t& y);

// A 100 ms beep at 220 Hz, then the first 128 characters of `text` and the line
// "Press any Button" in a red panel with white letters. Leaves EscapePressed clear.
void ErrorBox(int x1, int y1, int x2, int y2, const std::string& text);
// The same box with the whole of `text`, for the program's own reports of a failure
// that ends it, whose advice must not be cut.
void WholeErrorBox(int x1, int y1, int x2, int y2, const std::string& text);

}  // namespace ui
