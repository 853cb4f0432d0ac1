#include "config/main_menu.h"

#include "config/archiver_editor.h"
#include "config/association_editor.h"
#include "config/explode_dialog.h"
#include "config/menu_setting.h"
#include "config/option_dialogs.h"
#include "config/program_state.h"
#include "platform/machine/graphics.h"
#include "product/settings_bytes.h"
#include "ui/button.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;

// The rows, top to bottom. A row's texts stand right of its button at x = 90: with a
// "Current : " line, the text 5 and the line 16 pixels below the button's top; without,
// the single text 12 pixels below it.
const MenuRow kMenuRows[kRowCount] = {
    {50, 80, 80, 110, "Add or delete an association of an extension with a program", 92,
     MenuSetting::None, 0, AssociationEditor},
    {50, 120, 80, 150, "Set startup number of columns to display (1 or 2)", 125,
     MenuSetting::Columns, 136, ColumnsDialog},
    {50, 160, 80, 190, "Set Date format European(DD-MM-YY) or American(MM-DD-YY)", 165,
     MenuSetting::DateFormat, 176, DateFormatDialog},
    {50, 200, 80, 230, "Set Date-Time-window present at startup (Yes or No)", 205,
     MenuSetting::DateTimeWindow, 216, DateTimeWindowDialog},
    {50, 240, 80, 270, "Add or Delete Archivers", 252, MenuSetting::None, 0, ArchiverEditor},
    {50, 280, 80, 310, "Set Sort order at startup", 285, MenuSetting::SortOrder, 296,
     SortOrderDialog},
    {50, 320, 80, 350, "Set mouse jumps (Yes or No)", 325, MenuSetting::MouseJumps, 336,
     MouseJumpDialog},
    {50, 360, 80, 390, "Set Exploding Windows (Yes or No)", 365, MenuSetting::ExplodingWindows, 376,
     ExplodeDialog},
};

namespace {

constexpr int kTextX = 90;

constexpr ui::LabelledButton kQuitAndSave = {100, 420, 250, 450, "Quit and Save"};
constexpr ui::LabelledButton kQuitWithoutSave = {300, 420, 450, 450, "Quit without Save"};

void QuitAndSave() {
  kQuitAndSave.Press();
  program.Quit = true;
  product::WriteSettingsBytes(ProgramFile("VIQ.COM"),
                              {program.DisplayFlags, program.BehaviourFlags});
  if (program.DelayChanged) {
    product::WriteDelay(ProgramFile("VIQ.PRG"), program.DelayPosition, program.NewDelay);
  }
}

void QuitWithoutSave() {
  kQuitWithoutSave.Press();
  program.Quit = true;
}

// A click on a row's square: the button is animated, then the row's dialog or editor.
void OpenRow(const MenuRow& row) {
  row.Square().Press();
  if (row.open) row.open();
}

// Every comparison is on the unsigned pointer coordinates, both ends included; a click
// outside every button is waited out.
void HitTest(uint16_t x, uint16_t y) {
  for (const MenuRow& row : kMenuRows) {
    if (row.Square().Contains(x, y)) return OpenRow(row);
  }
  if (kQuitAndSave.Contains(x, y)) return QuitAndSave();
  if (kQuitWithoutSave.Contains(x, y)) return QuitWithoutSave();
  ui::WaitForRelease();
}

}  // namespace

void DrawMenuRow(const MenuRow& row) {
  row.Square().Draw();
  // Button leaves its text colour, 14, set for the texts.
  gfx::OutTextXY(kTextX, row.text_y, row.text);
  if (row.current != MenuSetting::None) {
    gfx::OutTextXY(kTextX, row.current_y, CurrentLine(row.current));
  }
}

void DrawMenu() {
  ui::HidePointer();
  gfx::SetFillSolid(4);
  gfx::Bar(10, 10, 630, 470);  // the inside of the full-screen panel; its frame stays
  gfx::SetColour(15);
  gfx::OutTextXY(50, 30, "Welcome to the VIQ configuration program");
  gfx::OutTextXY(50, 50, "Options :");
  for (const MenuRow& row : kMenuRows) DrawMenuRow(row);
  kQuitAndSave.Draw();
  kQuitWithoutSave.Draw();
}

void MenuLoop() {
  // A reference, not a copy, so the position read after WaitForPress is the current one.
  ui::PointerRecord& pointer = ui::toolkit.PointerState;
  while (!program.Quit) {
    if (program.RedrawMenu) DrawMenu();
    // Cleared before HitTest, so a redraw requested while a row is open is still seen on the next
    // pass.
    program.RedrawMenu = false;
    ui::ShowPointer();
    ui::WaitForPress();
    HitTest(pointer.x, pointer.y);
  }
}

}  // namespace config
