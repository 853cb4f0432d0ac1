// The console's own editing of a typed line at a terminal that hands on each key (a
// POSIX terminal; a Windows console edits lines itself). What reaches the line is text:
// editing keys move and delete, and no escape sequence or control code is ever part of it.
//
// Key rules (bytes as terminals send them):
//   text (ASCII from blank to ~, a UTF-8 character) inserted at the cursor, while the
//                         line has room on the screen
//   Left, Right           ESC [ D, ESC [ C (ESC O D, ESC O C; with modifiers too); Ctrl-B, Ctrl-F
//   Home, End             ESC [ H, ESC [ F, ESC [ 1 ~ / 7 ~, ESC [ 4 ~ / 8 ~, ESC O H, ESC O F;
//                         Ctrl-A, Ctrl-E
//   Delete                ESC [ 3 ~ (the character under the cursor)
//   Backspace             DEL or Ctrl-H (the character before the cursor)
//   Ctrl-U                empties the line
//   Enter                 CR or LF: the line is done
//   Ctrl-D                on an empty line: the end of the input
//   any other sequence    (Up, Down, F1, Alt+key, ...) and any other control code: nothing
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::console {

// One line being edited.
struct LineEdit {
  size_t room = 255;                    // characters the line may hold
  std::vector<std::string> characters;  // each the bytes of one typed character
  size_t cursor = 0;                    // before characters[cursor]
  std::string pending;                  // an escape sequence or a character still coming
  bool done = false;                    // Enter was typed
  bool ended = false;                   // the input ended before the line began
};

// Takes one typed byte; gives what to write to the terminal so that it shows the line
// and the cursor where they are (relative moves only, the line on one screen row).
std::string TypeKey(LineEdit& edit, char byte);

// The bytes of the line's characters.
std::string LineText(const LineEdit& edit);

// A typed line as it came.
struct TypedLine {
  std::string bytes;   // in the terminal's character set
  bool ended = false;  // the input ended before any of the line came
};

// Reads one line with the keys above, when standard input and output are a terminal that
// hands on keys; `column` is where the cursor stands on its row. Nothing otherwise
// (nothing read: the caller reads the line as it comes).
std::optional<TypedLine> ReadEditedLine(int column);

}  // namespace platform::console
