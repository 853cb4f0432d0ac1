/*
 * Draws the archiver editor in two layers: a panel with its heading, and on top of it the list,
 * buttons and note, which can be redrawn alone. Each redraw of the list also reloads
 * program.ArchiverTable, the copy that adding and deleting then work on.
 */
#include "config/archiver_screen.h"

#include <cstddef>
#include <string>
#include <vector>

#include "config/program_state.h"
#include "config/seen_versions.h"
#include "platform/machine/graphics.h"
#include "product/archiver_list.h"
#include "ui/panel.h"
#include "ui/pointer.h"

namespace config {

namespace gfx = platform::graphics;
using namespace archiver_screen;

void DrawArchiverList() {
  NoteArchiverListSeen();  // before the reading: a change after it is a change
  program.ArchiverTable =
      product::ReadExtensionTable(ProgramFile(product::kProgramFileName), program.MarkerPosition);
  ui::HidePointer();
  gfx::SetFillSolid(3);
  // Clears the old column first, so a shorter list leaves no rows behind. Entry k stands at 90 +
  // 12 * k, so a twentieth entry is at 318, still inside the cleared area.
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

void DrawArchiverEditor() {
  ui::HidePointer();
  ui::Panel(50, 50, 590, 430, 3);
  gfx::SetColour(15);
  gfx::OutTextXY(70, 70, "Current Extensions :");
  ui::ShowPointer();
  // Comes last because the panel would paint over the list.
  DrawArchiverList();
}

}  // namespace config
