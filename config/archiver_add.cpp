#include "config/archiver_add.h"

#include <string>

#include "config/archiver_pages.h"
#include "config/archiver_screen.h"
#include "config/pair_words.h"
#include "config/program_state.h"
#include "config/stale_view.h"
#include "platform/dos/dos.h"
#include "platform/machine/graphics.h"
#include "product/archiver_list.h"
#include "product/association_list.h"
#include "product/extension_table.h"
#include "ui/button.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;

namespace {

// Where the notice of a refused extension stands while the prompt is open again.
constexpr int kNoticeX1 = 300, kNoticeY1 = 80, kNoticeX2 = 570, kNoticeY2 = 120;

bool Holds(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

void ShowExtensionNotice() {
  ui::HidePointer();
  ui::Panel(kNoticeX1, kNoticeY1, kNoticeX2, kNoticeY2, 13);
  gfx::SetColour(1);
  gfx::OutTextXY(315, 95, "Extension invalid, Try again");
  ui::ShowPointer();
}

void RemoveExtensionNotice() {
  ui::HidePointer();
  gfx::SetFillSolid(3);
  gfx::Bar(kNoticeX1, kNoticeY1, kNoticeX2, kNoticeY2);
  ui::ShowPointer();
}

// An extension that the file manager can find again in the table: at most three
// characters, and none of '~' (it would end the list at its own slot) or '&' (two of
// them side by side would be found as the delay marker of VIQ.PRG).
bool ExtensionFits(const std::string& extension) {
  return extension.size() <= product::kExtensionWidth && product::ExtensionAcceptable(extension);
}

// The extension prompt until an extension fits (true, `extension` then blank-filled in
// capitals as the table holds it) or it is left empty or cancelled (false).
bool EnterExtension(std::string& extension) {
  while (true) {
    ui::LineEditor(150, 150, 300, "Enter extension to be added :", "", extension);
    if (extension.empty() || ui::toolkit.EscapePressed) {
      ui::toolkit.EscapePressed = false;
      RemoveExtensionNotice();
      return false;
    }
    if (ExtensionFits(extension)) break;
    ShowExtensionNotice();
  }
  RemoveExtensionNotice();
  extension = product::ExtensionField(extension);
  return true;
}

// One command prompt until the command is accepted (true) or left empty or cancelled
// (false). A refused command is offered again for correction.
bool EnterCommand(int y, const std::string& prompt, std::string& command) {
  command.clear();
  while (true) {
    ui::LineEditor(50, y, 500, prompt, command, command);
    if (ui::toolkit.EscapePressed || command.empty()) {
      ui::toolkit.EscapePressed = false;
      return false;
    }
    if (ArchiverCommandAccepted(command)) return true;
  }
}

}  // namespace

bool ArchiverCommandAccepted(const std::string& command) {
  if (!Holds(command, ".")) {
    ui::ErrorBox(100, 200, 500, 250, "Extension not specified, try again");
    return false;
  }
  // The program part ends at the first blank, so that a full stop in a directory name
  // (c:\arc.dir\arj.exe) does not cut the name short.
  if (!platform::dos::FileExists(product::ProgramPart(command))) {
    ui::ErrorBox(100, 200, 510, 250, "archive program not found, try again");
    return false;
  }
  if (!Holds(command, "ARCH")) {
    ui::ErrorBox(100, 200, 510, 250, "word 'ARCH' not found, try again");
    return false;
  }
  return true;
}

void AddAnExtension() {
  if (product::EntryCount(program.ArchiverTable) == product::kExtensionSlots) {
    ui::ErrorBox(100, 200, 500, 250, "No room for more archivers");
    return;
  }
  std::string extension;
  if (!EnterExtension(extension)) return;

  // Nothing is written until both commands are in: a cancelled prompt leaves the table
  // and VIQ_ARCH.DAT as they were.
  std::string extract_command, create_command;
  DrawExtractPage(extension);
  if (!EnterCommand(
          340, "Enter the program for extracting " + extension + "-files :", extract_command)) {
    DrawArchiverEditor();
    return;
  }
  DrawCreatePage(extension);
  if (!EnterCommand(411,
                    "Enter the program for creating " + extension + "-files :", create_command)) {
    DrawArchiverEditor();
    return;
  }
  if (!ChangeArchiverPair([&] {
        TellingWhatChanged(program.ProgramDir, [&] {
          product::AddArchiver(program.ProgramDir, program.MarkerPosition, program.ArchiverTable,
                               extension, extract_command, create_command);
        });
      })) {
    return;
  }
  DrawArchiverEditor();
}

}  // namespace config
