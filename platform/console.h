// The installer's text console.
//
// On a terminal: ANSI colours of the 16-colour text palette, clear screen in the current
// background. NO_COLOR set: no colours. Not a terminal: no escape sequences at all, and
// clearing the screen writes a form feed. Line input drops CR and LF; end of input reads
// as an empty line, so a scripted run can never hang.
#pragma once

#include <cstdint>
#include <string>

namespace platform::console {

void SetTextColour(uint8_t colour);        // 0-15
void SetTextBackground(uint8_t colour);    // 0-7
void ClearScreen();
void RestoreStartupColours();
void Write(const std::string& text);
void WriteLine(const std::string& text = "");
void Bell();                               // one BEL character
std::string ReadLine();

}  // namespace platform::console
