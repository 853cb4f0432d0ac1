// Screenshots: indexed-colour PNG, 640 x 480, 8 bits per pixel, each pixel the colour
// index of the frame, the palette the 16 colours as the display shows them now.
// The mouse pointer is not in the picture.
#pragma once

#include <string>

namespace platform::screenshot {

// Writes the screen as it is now; false when the file cannot be written.
bool Write(const std::string& path);

}  // namespace platform::screenshot
