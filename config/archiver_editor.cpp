#include "config/archiver_editor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/archiver_add.h"
#include "config/program_state.h"
#include "config/stale_view.h"
#include "platform/machine/graphics.h"
#include "product/archiver_list.h"
#include "ui/button.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;

namespace {

// The three buttons, in one column.
constexpr ui::LabelledButton kDelete = {330, 275, 550, 300, "Delete an Extension"};
constexpr ui::LabelledButton kAdd = {330, 310, 550, 335, "Add an Extension"};
constexpr ui::LabelledButton kBack = {330, 345, 550, 370, "Back to Main"};

// The list: one entry a row, 12 pixels apart, in a column that is cleared before drawing.
constexpr int kListX = 100, kListY = 90, kRowStep = 12;
// A delete click picks a row by the height above the first row's top (88, two pixels
// above its letters), within the width of three characters and one pixel.
constexpr int kPickX1 = 100, kPickX2 = 124, kPickY = 88;

bool Within(uint16_t value, int low, int high) {
  return value >= low && value <= high;
}

// The list, the buttons and the NOTE: what every change and every stray click leaves.
void DrawArchiverList() {
  NoteArchiverListSeen();  // before the reading: a change after it is a change
  program.ArchiverTable =
      product::ReadExtensionTable(ProgramFile(product::kProgramFileName), program.MarkerPosition);
  ui::HidePointer();
  gfx::SetFillSolid(3);
  gfx::Bar(95, 89, 130, 350);
  gfx::SetColour(1);
  const std::vector<std::string> extensions = product::ListExtensions(program.ArchiverTable);
  for (size_t k = 0; k < extensions.size(); ++k) {
    gfx::OutTextXY(kListX, kListY + kRowStep * static_cast<int>(k), extensions[k]);
  }
  kDelete.Draw();
  kAdd.Draw();
  kBack.Draw();
  gfx::SetColour(15);
  gfx::OutTextXY(70, 380, "NOTE : any changes made here will immediately be saved,");
  gfx::OutTextXY(70, 393, "       even when you choose the option 'Quit without Save'");
  gfx::OutTextXY(70, 406, "       from the main menu later on.");
  ui::ShowPointer();
}

// "Delete an Extension": the next click picks an entry of the list; a click anywhere
// else ends the operation without a change.
void DeleteAnExtension() {
  kDelete.Press();
  ui::HidePointer();
  ui::Panel(200, 100, 580, 150, 13);
  gfx::SetColour(1);
  gfx::OutTextXY(215, 115, "Click on the extension you want to delete.");
  gfx::OutTextXY(215, 126, "Click anywhere else to quit this operation.");
  ui::ShowPointer();
  ui::WaitForPress();
  ui::WaitForRelease();

  const ui::PointerRecord& pointer = ui::toolkit.PointerState;
  const size_t n = product::EntryCount(program.ArchiverTable);
  const bool picked = Within(pointer.x, kPickX1, kPickX2) && pointer.y >= kPickY &&
                      static_cast<size_t>((pointer.y - kPickY) / kRowStep) < n;
  ui::HidePointer();
  gfx::SetFillSolid(3);
  gfx::Bar(200, 100, 580, 150);
  ui::ShowPointer();
  if (picked && !ChangeArchiverPair([&] {
        product::DeleteArchiver(program.ProgramDir, program.MarkerPosition, program.ArchiverTable,
                                (pointer.y - kPickY) / kRowStep);
      })) {
    return;
  }
  DrawArchiverList();
}

void BackToMain() {
  kBack.Press();
  program.RedrawMenu = true;
}

}  // namespace

void DrawArchiverEditor() {
  ui::HidePointer();
  ui::Panel(50, 50, 590, 430, 3);
  gfx::SetColour(15);
  gfx::OutTextXY(70, 70, "Current Extensions :");
  ui::ShowPointer();
  DrawArchiverList();
}

void ArchiverEditor() {
  DrawArchiverEditor();
  const ui::PointerRecord& pointer = ui::toolkit.PointerState;
  while (true) {
    ui::WaitForPress();
    const uint16_t x = pointer.x, y = pointer.y;
    if (kDelete.Contains(x, y)) {
      DeleteAnExtension();
    } else if (kAdd.Contains(x, y)) {
      kAdd.Press();
      AddAnExtension();
    } else if (kBack.Contains(x, y)) {
      BackToMain();
      return;
    } else {  // beside the buttons or between them
      ui::WaitForRelease();
      DrawArchiverList();
    }
  }
}

}  // namespace config
