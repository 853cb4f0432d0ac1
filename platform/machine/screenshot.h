// Screenshots: indexed-colour PNG, 640 x 480, 8 bits per pixel, each pixel the colour
// index of the frame, the palette the 16 colours as the display shows them now.
// The mouse pointer is not in the picture.
//
// A screenshot is an observation, never part of the program's work: one that cannot be
// written is said on standard error by its caller, and the run goes on (and ends with the
// exit code its work gives).
#pragma once

#include <string>

namespace platform::screenshot {

// Writes the screen as it is now. Returns what kept the file from being written, in
// words ("cannot create the file: No such file or directory"); empty when it was
// written. The path is only ever opened for writing, never removed: it may name a
// device, or a file that was there before.
[[nodiscard]] std::string Write(const std::string& path);
// The same for the part of the screen `width_px` x `height_px` whose top-left corner is
// (x, y), which must lie on the screen.
[[nodiscard]] std::string WriteArea(const std::string& path, int x, int y, int width_px,
                                    int height_px);

// The line for standard error about a screenshot that was not written: "cannot write
// the screenshot PATH: WHY".
std::string FailureLine(const std::string& path, const std::string& why);

}  // namespace platform::screenshot
