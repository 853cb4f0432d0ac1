// The main menu: eight rows of square buttons with their texts and "Current : " lines,
// and the two quit buttons. Everything here is done with the mouse.
#pragma once

#include <cstdint>
#include <string>

#include "ui/button.h"

namespace config {

// The setting a row's "Current : " line shows. A row and the dialog that rewrites its
// line name the setting, never the row's place in the menu.
enum class MenuSetting {
  None,  // the row has no "Current : " line
  Columns,
  DateFormat,
  DateTimeWindow,
  SortOrder,
  MouseJumps,
  ExplodingWindows,
};

struct MenuRow {
  int x1, y1, x2, y2;  // the row's square button; also where a click counts
  const char* text;
  int text_y;
  MenuSetting current;  // what the row's "Current : " line shows
  int current_y;        // where that line stands (0 for MenuSetting::None)
  void (*open)();       // the row's dialog or editor

  // The square, without a label, text colour 14 (left set for the row's texts).
  ui::LabelledButton Square() const { return {x1, y1, x2, y2, "", 11, 14}; }
};

inline constexpr int kRowCount = 8;
extern const MenuRow kMenuRows[kRowCount];

// The "Current : " line of `setting` built from the settings bytes in memory; "" for
// MenuSetting::None.
std::string CurrentLine(MenuSetting setting);
// The name of a sort code on the menu: 1 "Name" ... 5 "Not sorted", else "Unknown".
std::string SortCodeName(uint8_t sort_code);

// Draws the whole menu; the pointer is left hidden (one HidePointer more than before).
void DrawMenu();
// Draws one row: its square button, its text and its "Current : " line, in text colour
// 14 (which the button leaves set).
void DrawMenuRow(const MenuRow& row);

// The menu loop, until a quit button is clicked.
void MenuLoop();

}  // namespace config
