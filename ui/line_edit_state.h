// The editing state of one `LineEditor` call and its key rules, apart from the screen.
//
// A key changes the state and yields the display steps that bring the panel's text line
// up to date; line_editor.cpp carries the steps out in pixels. Keeping the rules here,
// free of drawing, lets them be checked key by key against their invariants:
//   1 <= F <= C <= N + 1,  C <= L + 1 (C = L + 1 only when C = N + 1),  L = F + V - 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

inline constexpr size_t kLineCapacity = 255;  // the longest line the editor holds

// One key as the DOS character input delivers it: a character code, or 0 and the scan
// code of an extended key.
struct EditKey {
  uint8_t ascii = 0;
  uint8_t scan = 0;
};

// The line being edited and its window. Positions are 1-based; position N + 1 is the
// place after the last character.
struct LineEditState {
  std::string text;         // the line, N = text.size() characters, never more than 255
  uint16_t C = 1;           // cursor: the position under the cursor mark
  uint16_t F = 1;           // position shown in the window's first column (column 0)
  uint16_t L = 1;           // position shown in the window's last column (column V - 1)
  int V = 1;                // columns of the window
  bool insert_mode = true;  // typed characters are inserted (else they overwrite)
  bool done = false;        // Enter or Escape was handled
};

// Which band of the text line an erase covers: the characters (y + 30 to y + 38), the
// cursor mark (y + 39 to y + 42) or both.
enum class Band { Text, Cursor, Full };

// One thing to draw. Columns are window columns (column k shows position F + k as F
// stood when the step was made); column V is just right of the window.
struct DisplayStep {
  enum class Kind {
    Erase,     // `band` from `column` to `last_column` (kRightEnd: to the text area's end)
    Text,      // `text` with its first character in `column`
    Cursor,    // the cursor mark under `column`
    ModeLine,  // the mode line anew, for the current insert mode
    Help,      // `KeyHelp`, then drawing colour 1 and fill colour 8 again
  };
  static constexpr int kRightEnd = -1;
  Kind kind = Kind::Erase;
  Band band = Band::Full;
  int column = 0;
  int last_column = 0;
  std::string text;
};

// Columns of the window of a panel `width` pixels wide: (width - 28) div 8.
int WindowColumns(int width);
// The state at the opening: `initial` cut to 255 characters, cursor and window at 1.
LineEditState OpenLineEdit(const std::string& initial, int width, bool insert_mode);
// The characters of positions `first` to `last` that exist.
std::string Positions(const LineEditState& state, int first, int last);
// Applies one key by the key rules; returns the display steps in the order to draw them.
std::vector<DisplayStep> ApplyKey(LineEditState& state, EditKey key);

}  // namespace ui
