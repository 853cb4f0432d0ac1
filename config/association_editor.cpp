#include "config/association_editor.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/association_default.h"
#include "config/association_pages.h"
#include "config/association_prompt.h"
#include "config/program_state.h"
#include "config/stale_view.h"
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

// The click loop's regions, tested in this order; every bound is inclusive and compared
// with the unsigned pointer coordinates.
struct Region {
  int x1, y1, x2, y2;
};
constexpr Region kAdd = {35, 30, 235, 50};
constexpr Region kDelete = {245, 30, 445, 50};
constexpr Region kBack = {490, 30, 605, 50};
constexpr Region kPgDn = {550, 100, 600, 125};
constexpr Region kPgUp = {550, 75, 600, 100};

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

bool Inside(const Region& region, uint16_t x, uint16_t y) {
  return x >= region.x1 && x <= region.x2 && y >= region.y1 && y <= region.y2;
}

std::string Capitals(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// "Add an Association": the extension first, then the program prompt. Cancelling the
// extension leaves the screen as it was, without a redraw.
void AddAssociation() {
  ui::PressButton(kAdd.x1, kAdd.y1, kAdd.x2, kAdd.y2, "Add an Association", 11, 0);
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
  visit.Extension = Capitals(extension);
  visit.Command.clear();
  visit.ChangeMode = false;
  AssociationProgramPrompt();
}

// "Delete Association": the next click picks a row of the page; on the first page its
// first row is `DefaultViewer`, which is asked about instead of being deleted.
void DeleteAssociation() {
  ui::PressButton(kDelete.x1, kDelete.y1, kDelete.x2, kDelete.y2, "Delete Association", 11, 0);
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
  ui::PressButton(kBack.x1, kBack.y1, kBack.x2, kBack.y2, "Back to Main", 11, 0);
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
    if (Inside(kAdd, x, y)) {
      AddAssociation();
    } else if (Inside(kDelete, x, y)) {
      DeleteAssociation();
    } else if (Inside(kBack, x, y)) {
      BackToMain();
      return;
    } else if (Inside(kPgDn, x, y) && MoreAssociationLines()) {
      NextAssociationPage();
    } else if (Inside(kPgUp, x, y) && program.Visit.PageStart > 1) {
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
