// The installer's text console.
//
// On a terminal: ANSI colours of the 16-colour text palette, clear screen in the current
// background. NO_COLOR set: no colours. Not a terminal: no escape sequences at all, and
// clearing the screen writes a form feed. Line input drops CR and LF; end of input reads
// as an empty line, so a scripted run can never hang (ReadAnswer tells the end apart).
//
// The terminal is given back as the program found it however the program ends: the
// process's end (RestoreTerminal) and Ctrl-C, SIGTERM and SIGHUP (after Reset) put the
// terminal's own colours and attributes back when the program had set colours of its own,
// so that the shell's prompt never inherits white on blue.
#pragma once

#include <cstdint>
#include <string>

namespace platform::console {

void SetTextColour(uint8_t colour);      // 0-15
void SetTextBackground(uint8_t colour);  // 0-7
void ClearScreen();
void RestoreStartupColours();
void Write(const std::string& text);
void WriteLine(const std::string& text = "");
void Bell();  // one BEL character
std::string ReadLine();

// One answer typed at the console: read in the terminal's character set and turned into
// DOS text (code page 437). At a terminal the line is edited with the arrow, Home, End,
// Delete and Backspace keys (line_editing.h); from a pipe or a file it is read as it
// comes.
struct Answer {
  std::string text;       // the line as DOS text; CR and LF dropped
  std::string foreign;    // the first character typed that code page 437 lacks (UTF-8)
  bool not_text = false;  // bytes that are no text in the terminal's character set
  bool ended = false;     // the input ended before any of the line came
};
Answer ReadAnswer();

// Forgets the colours set by an earlier run and takes Ctrl-C, SIGTERM and SIGHUP so that
// they give the terminal back before the program ends by them, as it would have.
void Reset();
// Gives the terminal its own colours and attributes back when the program's are in force;
// the program's colours are not forgotten (what stands on the screen stays as it is).
void RestoreTerminal();

}  // namespace platform::console
