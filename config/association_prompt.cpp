#include "config/association_prompt.h"

#include <optional>
#include <string>

#include "config/association_pages.h"
#include "config/program_state.h"
#include "config/stale_view.h"
#include "config/text_lines.h"
#include "platform/dos/dos.h"
#include "platform/machine/graphics.h"
#include "platform/program/process.h"
#include "product/association_list.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;

namespace {

// What the file manager does with a stored command, told in the user's words: the file's
// name goes last unless FILE marks its place, and WAIT keeps the program's output on screen.
constexpr TextLine kHelpLines[] = {
    {45, "Below you must enter the entire path of the program you want to"},
    {57, "associate with the new extension."},
    {69, "If the program needs parameters then you must specify these as"},
    {81, "well. After you click the right mouse button on a file with this"},
    {93, "extension this filename will be passed last on the command line."},
    {110, "Ex. : Suppose you want to associate the extension PCX with the"},
    {122, "      program 'display.exe', which is in your C:\\UTILS directory."},
    {134, "      Then below you enter :"},
    {146, "        c:\\utils\\display.exe"},
    {158, "      Now if you click the right button on,say FISH.PCX, then"},
    {170, "      'c:\\utils\\display.exe FISH.PCX' wil be executed. If"},
    {182, "      display.exe needs parameters BEFORE the filename then enter :"},
    {194, "        c:\\utils\\display.exe /a /r   (these are example parameters)"},
    {206, "      Then 'c:\\utils\\display.exe /a /r FISH.PCX' is executed."},
    {223, "So, the filename will always be last on the command line. If the"},
    {235, "program however needs parameters AFTER the filename, you must use"},
    {247, "the word FILE (!!All Capitals!!) to let associate know where the"},
    {259, "filename should be placed."},
    {271, "Ex. : Enter 'c:\\utils\\display.exe FILE /a /r' and after clicking on"},
    {283, "      FISH.PCX 'c:\\utils\\display.exe FISH.PCX /a /r' is executed."},
    {298, "Sometimes programs leave information behind on the screen that you"},
    {310, "want to read before returning to VIQ. If you specify the word WAIT"},
    {322, "(!!All Capitals!!) as LAST on the line, you tell VIQ to leave the"},
    {334, "information on the screen until a button is pressed."},
    {346, "Ex. : Entering 'c:\\arc\\pkunzip.exe -v WAIT' results in waiting for"},
    {358, "a buttonpress before re-entering VIQ so you can view the ZIP-file's"},
    {370, "contents. Without WAIT VIQ will be re-entered immediately without"},
    {382, "giving you opportunity to view the contents of the ZIP-file."},
};

// Matches capitals exactly and anywhere in the text, not just whole words: "WAIT" is found in
// "c:\arc\pkunzip.exe -v WAIT", but "wait" is not.
bool Holds(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

void DrawHelpPanel() {
  ui::HidePointer();
  ui::Panel(40, 30, 600, 402, 6);
  gfx::SetColour(1);
  DrawTextLines(55, kHelpLines);
  ui::ShowPointer();
}

// The new line 1 for a typed 4DOSLIST, or nothing when COMSPEC does not name 4DOS (the
// refusal is shown). Only the wait request is taken from the typed text.
std::optional<std::string> FourDosDefault(const std::string& command) {
  const std::string comspec = platform::process::GetEnv("COMSPEC").value_or("");
  if (!Holds(comspec, "4DOS")) {
    ui::ErrorBox(100, 200, 550, 250, "4DOS is not your command processor, try again");
    return std::nullopt;
  }
  return product::FourDosViewer(comspec, Holds(command, "WAIT"));
}

// The stored command for an accepted entry, or nothing after a refusal (shown).
std::optional<std::string> CheckedCommand(const std::string& command,
                                          const std::string& extension) {
  // Tested before the disk is looked at, so an entry such as "display" is told about its missing
  // extension rather than that the file was not found.
  if (!Holds(command, ".")) {
    ui::ErrorBox(100, 200, 500, 250, "Extension not specified, try again");
    return std::nullopt;
  }
  // Only the program part is looked up, since the whole entry may carry parameters, FILE or WAIT.
  if (!platform::dos::FileExists(product::ProgramPart(command))) {
    ui::ErrorBox(100, 200, 510, 250,
                 "File to associate " + extension + " with not found, try again");
    return std::nullopt;
  }
  // Only the returned copy is encoded; visit.Command keeps the text as typed.
  return product::EncodeCommand(command);
}

}  // namespace

void AssociationProgramPrompt() {
  AssociationVisit& visit = program.Visit;
  DrawHelpPanel();
  const std::string prompt = "Enter the program to associate " + visit.Extension + " with :";
  std::optional<std::string> line;
  // A refusal leaves the line unset and so asks again; the help panel is drawn once, before the
  // first try.
  while (!line) {
    // Command is both the starting text and the result, so a refused entry comes back for
    // correction. The entry opens at height 404, just under the help panel's lower edge at 402.
    ui::LineEditor(50, 404, 500, prompt, visit.Command, visit.Command);
    if (ui::toolkit.EscapePressed || visit.Command.empty()) break;
    // 4DOSLIST has a meaning only for the default viewer. When adding, the same word goes to
    // CheckedCommand and is refused for having no period.
    if (visit.ChangeMode && Holds(visit.Command, "4DOSLIST")) {
      line = FourDosDefault(visit.Command);
    } else {
      line = CheckedCommand(visit.Command, visit.Extension);
    }
  }
  if (line) {
    // The visit may still hold the list open for paging, and on some hosts an open file cannot be
    // replaced.
    CloseAssociationList();
    const bool made = ChangeAssociationList([&] {
      if (visit.ChangeMode) {
        product::ReplaceLineOne(program.ProgramDir, *line);
      } else {
        product::AppendLine(program.ProgramDir, product::AssociationLine(visit.Extension, *line));
      }
    });
    // When the change was not made, the function leaves without a redraw of its own.
    if (!made) return;
  }
  // Cancelling comes here too, because the help panel still covers the editor.
  DrawAssociationEditor();
}

}  // namespace config
