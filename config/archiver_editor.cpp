#include "config/archiver_editor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/archiver_add.h"
#include "config/archiver_screen.h"
#include "config/pair_words.h"
#include "config/program_state.h"
#include "config/stale_view.h"
#include "platform/machine/graphics.h"
#include "product/archiver_list.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;
namespace screen = archiver_screen;

namespace {

// A delete click picks a row by the height above the first row's top (88, two pixels
// above its letters), within the width of three characters and one pixel.
constexpr int kPickX1 = 100, kPickX2 = 124, kPickY = 88;

bool Within(uint16_t value, int low, int high) {
  return value >= low && value <= high;
}

// "Delete an Extension": the next click picks an entry of the list; a click anywhere
// else ends the operation without a change.
void DeleteAnExtension() {
  screen::kDelete.Press();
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
                      static_cast<size_t>((pointer.y - kPickY) / screen::kRowStep) < n;
  ui::HidePointer();
  gfx::SetFillSolid(3);
  gfx::Bar(200, 100, 580, 150);
  ui::ShowPointer();
  if (picked && !ChangeArchiverPair([&] {
        TellingWhatChanged(program.ProgramDir, [&] {
          product::DeleteArchiver(program.ProgramDir, program.MarkerPosition, program.ArchiverTable,
                                  (pointer.y - kPickY) / screen::kRowStep);
        });
      })) {
    return;
  }
  DrawArchiverList();
}

void BackToMain() {
  screen::kBack.Press();
  program.RedrawMenu = true;
}

}  // namespace

void ArchiverEditor() {
  DrawArchiverEditor();
  const ui::PointerRecord& pointer = ui::toolkit.PointerState;
  while (true) {
    ui::WaitForPress();
    const uint16_t x = pointer.x, y = pointer.y;
    if (screen::kDelete.Contains(x, y)) {
      DeleteAnExtension();
    } else if (screen::kAdd.Contains(x, y)) {
      screen::kAdd.Press();
      AddAnExtension();
    } else if (screen::kBack.Contains(x, y)) {
      BackToMain();
      return;
    } else {  // beside the buttons or between them
      ui::WaitForRelease();
      DrawArchiverList();
    }
  }
}

}  // namespace config
