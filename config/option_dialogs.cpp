#include "config/option_dialogs.h"

#include <string>

#include "platform/machine/graphics.h"
#include "product/settings_bytes.h"
#include "ui/button.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;

namespace {

constexpr int kLeftX1 = 65, kLeftX2 = 165;
constexpr int kRightX1 = 180, kRightX2 = 280;

// The four members of the family. Columns and the date-time window have the value of
// the set bit on the left, the date format and the mouse jumps on the right.
// clang-format off
const OptionRow kColumnsRow = {
    50, 85, 590, 200, 65,
    {{{100, "Click on the number of columns to be on screen at startup."},
      {112, "With 2 columns only Filename, Extension and Size are displayed,"},
      {124, "with 1 column all filedata are displayed."},
      {136, "NOTE : this option can be toggled under the 'Disp'-button"}}},
    160, 185, "1 column", "2 columns",
    &ProgramState::DisplayFlags, product::kOneColumnBit, OptionSide::Left,
    MenuSetting::Columns, 90, 136, 300, 144};

const OptionRow kDateFormatRow = {
    50, 165, 590, 250, 65,
    {{{180, "Do you want the date displayed in American format (MM-DD-YY) or"},
      {192, "in European format (DD-MM-YY)"}}},
    210, 235, "American", "European",
    &ProgramState::DisplayFlags, product::kEuropeanDateBit, OptionSide::Right,
    MenuSetting::DateFormat, 90, 176, 300, 184};

const OptionRow kDateTimeWindowRow = {
    50, 235, 590, 350, 65,
    {{{250, "Click on 'Yes' if you want a window on the screen at startup"},
      {262, "displaying the Date and Time. Click on 'No' if not."},
      {286, "NOTE : this option can be toggled under the 'Disp'-button"}}},
    310, 335, "Yes", "No",
    &ProgramState::DisplayFlags, product::kDateTimeWindowBit, OptionSide::Left,
    MenuSetting::DateTimeWindow, 90, 216, 300, 224};

const OptionRow kMouseJumpRow = {
    50, 270, 590, 400, 65,
    {{{282, "Sometimes when you press a button, a window pops up with options"},
      {293, "to click on."},
      {304, "Your mouse cursor will jump to a place inside this window."},
      {315, "If you want to drag your mouse cursor to the window yourself"},
      {326, "then you can turn this 'jumping' off."},
      {337, "Click 'No' for No Jumping, click 'Yes' for Yes."}}},
    360, 385, "No Jumps", "Yes Jumps",
    &ProgramState::BehaviourFlags, product::kMouseJumpsBit, OptionSide::Right,
    MenuSetting::MouseJumps, 90, 336, 300, 344};
// clang-format on

// The sort-order dialog lists the five orders as text rows; the row clicked is taken.
constexpr int kSortX1 = 40, kSortY1 = 270, kSortX2 = 590, kSortY2 = 420;
constexpr MenuSetting kSortSetting = MenuSetting::SortOrder;
constexpr int kSortCurrentX = 90, kSortCurrentY = 296;
// Wider than the other dialogs clear: "Current : Sort by Not sorted" ends at x = 305.
constexpr int kSortClearX2 = 350, kSortClearY2 = 304;
struct SortText {
  int x, y;
  const char* text;
  uint8_t colour;
};
constexpr SortText kSortTexts[] = {
    {55, 282, "The files in a directory will be displayed in a sorted order.", 1},
    {55, 294, "Choose the order in which to sort the files at startup.", 1},
    {75, 320, "Sorted by Name", 1},
    {75, 332, "Sorted by Extension", 1},
    {75, 344, "Sorted by Size", 1},
    {75, 356, "Sorted by Time", 1},
    {75, 368, "Not Sorted, i.e. in the order they were written onto disk", 1},
    {55, 395, "Click on the sort order you want to use", 15},
};
// The bands of y that pick a code are 12 pixels high and begin 2 pixels above their row.
constexpr uint16_t kSortBandTop = 318, kSortBandHeight = 12;

ui::LabelledButton LeftButton(const OptionRow& row) {
  return {kLeftX1, row.button_y1, kLeftX2, row.button_y2, row.left_label};
}

ui::LabelledButton RightButton(const OptionRow& row) {
  return {kRightX1, row.button_y1, kRightX2, row.button_y2, row.right_label};
}

void RewriteCurrentLine(MenuSetting setting, int x, int y, int clear_x2, int clear_y2) {
  gfx::SetFillSolid(4);
  gfx::Bar(x, y, clear_x2, clear_y2);
  gfx::SetColour(14);
  gfx::OutTextXY(x, y, CurrentLine(setting));
}

}  // namespace

ui::SavedRectangle OpenOptionDialog(const OptionRow& row) {
  ui::HidePointer();
  ui::SavedRectangle saved = ui::SaveRectangle(row.x1, row.y1, row.x2, row.y2);
  ui::Panel(row.x1, row.y1, row.x2, row.y2, 3);
  for (const OptionText& line : row.lines) {  // in colour 1, which Panel leaves set
    if (line.text) gfx::OutTextXY(row.text_x, line.y, line.text);
  }
  LeftButton(row).Draw();
  RightButton(row).Draw();
  ui::ShowPointer();
  return saved;
}

OptionSide WaitForOption(const OptionRow& row) {
  const ui::PointerRecord& pointer = ui::toolkit.PointerState;
  for (;;) {
    ui::WaitForPress();
    if (LeftButton(row).Contains(pointer.x, pointer.y)) return OptionSide::Left;
    if (RightButton(row).Contains(pointer.x, pointer.y)) return OptionSide::Right;
    // Clicking the value that is already set is the way to leave it unchanged; there
    // is no other way out.
    ui::WaitForRelease();
  }
}

void PressOption(const OptionRow& row, OptionSide side) {
  (side == OptionSide::Left ? LeftButton(row) : RightButton(row)).Press();
}

void ApplyOption(const OptionRow& row, OptionSide side) {
  uint8_t& flags = program.*row.flags;
  flags = product::WithBit(flags, row.bit, side == row.sets);
}

void CloseOptionDialog(const OptionRow& row, ui::SavedRectangle& saved) {
  ui::HidePointer();
  ui::RestoreRectangle(saved);  // also gives the buffer back
  RewriteCurrentLine(row.current, row.current_x, row.current_y, row.clear_x2, row.clear_y2);
  ui::ShowPointer();
  program.RedrawMenu = false;
}

void OptionDialog(const OptionRow& row) {
  ui::SavedRectangle saved = OpenOptionDialog(row);
  const OptionSide side = WaitForOption(row);
  PressOption(row, side);
  ApplyOption(row, side);
  CloseOptionDialog(row, saved);
}

void ColumnsDialog() {
  OptionDialog(kColumnsRow);
}
void DateFormatDialog() {
  OptionDialog(kDateFormatRow);
}
void DateTimeWindowDialog() {
  OptionDialog(kDateTimeWindowRow);
}
void MouseJumpDialog() {
  OptionDialog(kMouseJumpRow);
}

void SortOrderDialog() {
  ui::HidePointer();
  ui::SavedRectangle saved = ui::SaveRectangle(kSortX1, kSortY1, kSortX2, kSortY2);
  ui::Panel(kSortX1, kSortY1, kSortX2, kSortY2, 3);
  for (const SortText& text : kSortTexts) {
    gfx::SetColour(text.colour);
    gfx::OutTextXY(text.x, text.y, text.text);
  }
  ui::ShowPointer();

  // One whole click, wherever it falls; only its y is looked at.
  ui::WaitForPress();
  ui::WaitForRelease();
  // On unsigned 16-bit values, as the program always compared pointer positions: a y
  // above the first band wraps round to a code far above 5 and changes nothing.
  const uint16_t offset = static_cast<uint16_t>(ui::toolkit.PointerState.y - kSortBandTop);
  const uint16_t code = static_cast<uint16_t>(offset / kSortBandHeight + 1);
  if (code >= 1 && code <= 5) {
    program.DisplayFlags = product::WithSortCode(program.DisplayFlags, static_cast<uint8_t>(code));
  }

  ui::HidePointer();
  ui::RestoreRectangle(saved);
  RewriteCurrentLine(kSortSetting, kSortCurrentX, kSortCurrentY, kSortClearX2, kSortClearY2);
  ui::ShowPointer();
  program.RedrawMenu = false;
}

}  // namespace config
