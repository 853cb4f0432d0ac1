// The main menu: eight rows of square buttons with their texts and "Current : " lines,
// and the two quit buttons. Everything here is done with the mouse.
#pragma once

#include <cstdint>
#include <string>

namespace config {

struct MenuRow {
  int x1, y1, x2, y2;  // the row's square button; also where a click counts
  const char* text;
  int text_y;
  int current_y;             // 0: the row has no "Current : " line
  void (*open)();            // the row's dialog or editor
};

inline constexpr int kRowCount = 8;
extern const MenuRow kMenuRows[kRowCount];

// The "Current : " line of row `row` (0-7) built from the settings bytes in memory;
// "" for a row without one.
std::string CurrentLine(int row);
// The name of a sort code on the menu: 1 "Name" ... 5 "Not sorted", else "Unknown".
std::string SortCodeName(uint8_t sort_code);

// Draws the whole menu; the pointer is left hidden (one HidePointer more than before).
void DrawMenu();

// The menu loop, until a quit button is clicked.
void MenuLoop();

}  // namespace config
