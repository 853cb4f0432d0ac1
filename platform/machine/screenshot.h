// Screenshots: indexed-colour PNG, 640 x 480, 8 bits per pixel, each pixel the colour
// index of the frame, the palette the 16 colours as the display shows them now.
// The mouse pointer is not in the picture.
#pragma once

#include <string>

namespace platform::screenshot {

// Writes the screen as it is now; false when the file cannot be written.
bool Write(const std::string& path);
// Writes the part of the screen `width_px` x `height_px` whose top-left corner is
// (x, y), which must lie on the screen; false when the file cannot be written.
bool WriteArea(const std::string& path, int x, int y, int width_px, int height_px);

}  // namespace platform::screenshot
