// The main menu: eight rows of square buttons with their texts and "Current : " lines,
// and the two quit buttons. Everything here is done with the mouse.
#pragma once

#include "config/menu_setting.h"
#include "ui/button.h"

namespace config {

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

// Draws the whole menu; the pointer is left hidden (one HidePointer more than before).
void DrawMenu();
// Draws one row: its square button, its text and its "Current : " line, in text colour
// 14 (which the button leaves set).
void DrawMenuRow(const MenuRow& row);

// The menu loop, until a quit button is clicked.
void MenuLoop();

}  // namespace config
