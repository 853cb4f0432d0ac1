// The start-up option dialogs of menu rows 2, 3, 4, 6 and 7. Each changes the settings
// bytes in memory only, puts back what it covered, rewrites its own "Current : " line
// of the menu and clears RedrawMenu.
//
// Four of them are one family, `OptionDialog`: an explanation and two buttons, one for
// each value of a single bit, described by one row of a table. The exploding-window
// dialog (explode_dialog.h) opens with the same pattern and shares its steps.
#pragma once

#include <array>
#include <cstdint>

#include "config/menu_setting.h"
#include "config/program_state.h"
#include "ui/save_under.h"

namespace config {

void ColumnsDialog();         // row 2, bit 5 of DisplayFlags
void DateFormatDialog();      // row 3, bit 3 of DisplayFlags
void DateTimeWindowDialog();  // row 4, bit 4 of DisplayFlags
void SortOrderDialog();       // row 6, bits 0-2 of DisplayFlags
void MouseJumpDialog();       // row 7, bit 0 of BehaviourFlags

struct OptionText {
  int y = 0;
  const char* text = nullptr;  // nullptr: no more lines
};

enum class OptionSide { Left, Right };

// One member of the family. The left button spans x 65-165, the right one x 180-280,
// both over the button row's y range, fill 11 and text colour 0.
struct OptionRow {
  int x1, y1, x2, y2;  // the save-under and the Panel in colour 3
  int text_x;          // the text lines are drawn at (text_x, y) in colour 1
  std::array<OptionText, 6> lines;
  int button_y1, button_y2;
  const char* left_label;
  const char* right_label;
  uint8_t ProgramState::*flags;  // DisplayFlags or BehaviourFlags
  uint8_t bit;
  OptionSide sets;           // the button that sets the bit; the other clears it
  MenuSetting current;       // whose "Current : " line of the menu it rewrites
  int current_x, current_y;  // where that line is written
  int clear_x2, clear_y2;    // the bar (current_x, current_y)-(clear_x2, clear_y2)
};

// The whole dialog of one row: open, wait for one of the two buttons, set or clear the
// bit, close. Entered and left with the pointer visible and every mouse button up.
void OptionDialog(const OptionRow& row);

// Steps of the pattern, for the dialogs that go on differently after a choice.
// Hides the pointer, saves the rectangle, draws the panel, texts and buttons, shows it.
ui::SavedRectangle OpenOptionDialog(const OptionRow& row);
// Waits for a click on one of the two buttons; clicks elsewhere are waited out. The
// button is not animated yet.
OptionSide WaitForOption(const OptionRow& row);
// PressButton on that side's button.
void PressOption(const OptionRow& row, OptionSide side);
// Sets or clears the row's bit as `side` says; no other bit changes.
void ApplyOption(const OptionRow& row, OptionSide side);
// Puts back what the dialog covered, rewrites the row's "Current : " line from the bytes
// in memory (fill 4, colour 14), shows the pointer, gives the buffer back and clears
// RedrawMenu.
void CloseOptionDialog(const OptionRow& row, ui::SavedRectangle& saved);

}  // namespace config
