#include "config/association_editor.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/association_buttons.h"
#include "config/association_default.h"
#include "config/association_pages.h"
#include "config/association_prompt.h"
#include "config/program_state.h"
#include "config/stale_view.h"
#include "platform/core/text.h"
#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "product/association_list.h"
#include "ui/button.h"
#include "ui/line_editor.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;

namespace {

namespace button = association_buttons;

// Where a delete click picks a row: the text columns of the list, 13 pixels a row from 85.
constexpr int kRowPickX1 = 40, kRowPickX2 = 250, kRowPickY = 85, kRowStep = 13;

constexpr size_t kExtensionCapacity = 3;

// What ended the wait of the click loop.
enum class Input { Click, PageDownKey, PageUpKey };

// Waits for a mouse button like WaitForPress; the PgDn and PgUp keys typed meanwhile stand
// for the two page buttons. Every other key is read and ignored.
Input WaitForClickOrPageKey() {
  namespace keyboard = platform::keyboard;
  ui::PointerRecord& pointer = ui::toolkit.PointerState;
  while (pointer.buttons == 0) {
    ui::ReadPointer(pointer.x, pointer.y, pointer.buttons);
    while (pointer.buttons == 0 && keyboard::KeyAvailable()) {
      if (keyboard::ReadKey() != 0) continue;
      const uint8_t scan = keyboard::ReadKey();
      if (scan == keyboard::scan::kPgDn) return Input::PageDownKey;
      if (scan == keyboard::scan::kPgUp) return Input::PageUpKey;
    }
  }
  return Input::Click;
}

// "Add an Association": the extension first, then the program prompt. Cancelling the
// extension leaves the screen as it was, without a redraw.
void AddAssociation() {
  button::kAdd.Press();
  ui::toolkit.EscapePressed = false;
  std::string extension;
  while (true) {
    ui::LineEditor(100, 100, 300, "Enter the new extension", "", extension);
    if (extension.empty() || ui::toolkit.EscapePressed) {
      ui::toolkit.EscapePressed = false;
      return;
    }
    if (extension.size() <= kExtensionCapacity) break;
  }
  AssociationVisit& visit = program.Visit;
  visit.Extension = platform::text::AsciiUpper(extension);
  visit.Command.clear();
  visit.ChangeMode = false;
  AssociationProgramPrompt();
}

// "Delete Association": the next click picks a row of the page; on the first page its
// first row is `DefaultViewer`, which is asked about instead of being deleted.
void DeleteAssociation() {
  button::kDelete.Press();
  ui::HidePointer();
  ui::Panel(450, 200, 610, 300, 13);
  gfx::SetColour(1);
  gfx::OutTextXY(465, 215, "Click on the");
  gfx::OutTextXY(465, 230, "association you");
  gfx::OutTextXY(465, 245, "want to delete,");
  gfx::OutTextXY(465, 260, "anywhere else to");
  gfx::OutTextXY(465, 275, "abort operation.");
  ui::ShowPointer();
  ui::WaitForPress();
  ui::WaitForRelease();

  const ui::PointerRecord& pointer = ui::toolkit.PointerState;
  AssociationVisit& visit = program.Visit;
  const bool in_columns = pointer.x >= kRowPickX1 && pointer.x <= kRowPickX2;
  const bool in_rows = pointer.y >= kRowPickY &&
                       static_cast<size_t>((pointer.y - kRowPickY) / kRowStep) < visit.RowsShown;
  if (!in_columns || !in_rows) {
    DrawAssociationEditor();
    return;
  }
  const size_t line = visit.PageStart + (pointer.y - kRowPickY) / kRowStep;
  if (line == 1) {
    DeleteOrChangeDefault();
    return;
  }
  CloseAssociationList();
  if (!ChangeAssociationList([&] { product::DeleteLine(program.ProgramDir, line); })) return;
  DrawAssociationEditor();
}

void BackToMain() {
  button::kBack.Press();
  CloseAssociationList();
  program.RedrawMenu = true;
}

}  // namespace

void AssociationEditor() {
  StartAssociationVisit();
  DrawAssociationEditor();
  const ui::PointerRecord& pointer = ui::toolkit.PointerState;
  while (true) {
    const Input input = WaitForClickOrPageKey();
    if (input == Input::PageDownKey) {
      if (MoreAssociationLines()) NextAssociationPage();
      continue;
    }
    if (input == Input::PageUpKey) {
      if (program.Visit.PageStart > 1) PreviousAssociationPage();
      continue;
    }
    const uint16_t x = pointer.x, y = pointer.y;
    if (button::kAdd.Contains(x, y)) {
      AddAssociation();
    } else if (button::kDelete.Contains(x, y)) {
      DeleteAssociation();
    } else if (button::kBack.Contains(x, y)) {
      BackToMain();
      return;
    } else if (button::kPgDn.Contains(x, y) && MoreAssociationLines()) {
      NextAssociationPage();
    } else if (button::kPgUp.Contains(x, y) && program.Visit.PageStart > 1) {
      PreviousAssociationPage();
    } else {
      // Beside the buttons or anywhere else: the click is waited out and the editor
      // shows its first page again.
      ui::WaitForRelease();
      DrawAssociationEditor();
    }
  }
}

}  // namespace config
