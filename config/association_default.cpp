/*
 * Asks whether the default entry, line one of the association list, is to be deleted or changed,
 * and carries out the answer. Deleting is finished here: the list is closed, its first line
 * replaced and the editor redrawn. Changing only prepares program.Visit and then passes control to
 * AssociationProgramPrompt.
 */
#include "config/association_default.h"

#include <iterator>

#include "config/association_pages.h"
#include "config/association_prompt.h"
#include "config/program_state.h"
#include "config/stale_view.h"
#include "config/text_lines.h"
#include "platform/machine/graphics.h"
#include "product/association_list.h"
#include "ui/button.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;

namespace {

constexpr int kQuestionTextX = 115;
constexpr TextLine kQuestion[] = {
    {112, "Do you want to delete this"},
    {124, "one, or do you want to"},
    {136, "change it?"},
};

// The 4DOS command processor runs its LIST command from a command line of its own; the
// user asks for it with a keyword, and the editor builds the line from COMSPEC.
constexpr TextLine kFourDosHint[] = {
    {212, "If 4DOS is your command processor"}, {225, "and you want to use its internal"},
    {238, "LIST command here, just enter the"}, {251, "word 4DOSLIST (!!All Capitals!!)"},
    {264, "in the window on the next page."},
};

constexpr ui::LabelledButton kDelete = {115, 150, 220, 170, "Delete"};
constexpr ui::LabelledButton kChange = {230, 150, 335, 170, "Change"};

void DrawQuestion() {
  ui::HidePointer();
  ui::Panel(100, 100, 350, 180, 13);
  gfx::SetColour(1);
  DrawTextLines(kQuestionTextX, kQuestion);
  kDelete.Draw();
  kChange.Draw();
  ui::ShowPointer();
}

void ShowFourDosHint() {
  ui::HidePointer();
  ui::Panel(100, 200, 400, 300, 6);
  gfx::SetColour(1);
  DrawTextLines(115, kFourDosHint);
  gfx::OutTextXY(185, 280, "Press any button");
  ui::ShowPointer();
  // Waits for the release as well, so that this click is over before the next prompt starts.
  ui::WaitForPress();
  ui::WaitForRelease();
}

}  // namespace

void DeleteOrChangeDefault() {
  DrawQuestion();
  ui::WaitForPress();
  const ui::PointerRecord& pointer = ui::toolkit.PointerState;
  // Only a press on Delete is tested; a press anywhere else, even outside the panel, goes on as
  // Change.
  if (kDelete.Contains(pointer.x, pointer.y)) {
    kDelete.Press();
    CloseAssociationList();
    // Line one is overwritten with kNoViewer instead of being taken out, so the associations after
    // it keep their line numbers.
    if (!ChangeAssociationList(
            [] { product::ReplaceLineOne(program.ProgramDir, product::kNoViewer); })) {
      // On false the function leaves without redrawing the editor.
      return;
    }
    DrawAssociationEditor();
    return;
  }
  kChange.Press();
  ShowFourDosHint();
  AssociationVisit& visit = program.Visit;
  // The prompt takes no arguments, so the mode has to be in program.Visit before the call;
  // clearing both strings keeps an earlier visit's entries out of this one.
  visit.ChangeMode = true;
  visit.Extension.clear();
  visit.Command.clear();
  AssociationProgramPrompt();
}

}  // namespace config
