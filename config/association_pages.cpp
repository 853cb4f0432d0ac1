#include "config/association_pages.h"

#include "config/association_buttons.h"
#include "config/program_state.h"
#include "platform/machine/graphics.h"
#include "product/association_list.h"
#include "ui/button.h"
#include "ui/message_box.h"
#include "ui/panel.h"
#include "ui/pointer.h"

namespace config {

namespace dos = platform::dos;
namespace gfx = platform::graphics;

namespace {

constexpr int kRowsEnd = 445;  // no row starts at or below this height
constexpr int kRowStep = 13;
constexpr int kFirstRowY = 101;  // first page: the row after `DefaultViewer`
constexpr int kPageTopY = 88;    // further pages: their first row; first page: line 1
constexpr size_t kLinesPerPage = 28;

namespace button = association_buttons;

void OpenList() {
  program.Visit.List = dos::Open(ProgramFile(product::kAssociationListName), dos::Access::Read);
  program.Visit.ListOpen = true;
  program.Visit.PageStarts.assign(1, 0);
}

// The page that `PageStart` shows, counted from 0.
size_t PageIndex() {
  return (program.Visit.PageStart - 1) / kLinesPerPage;
}

// The header and line 1, `DefaultViewer`, whole: its markers show as their glyphs.
void DrawDefaultViewer() {
  const std::string line = dos::ReadLine(program.Visit.List);
  gfx::SetColour(1);
  gfx::OutTextXY(40, 75, "All non-associated extensions are associated with :");
  gfx::OutTextXY(80, kPageTopY, line);
}

// Rows from height `y` on while they fit and the list has lines; each counts as shown.
void DrawRows(int y) {
  gfx::SetColour(1);
  while (y < kRowsEnd && MoreAssociationLines()) {
    const std::string line = dos::ReadLine(program.Visit.List);
    gfx::OutTextXY(40, y, product::DisplayedExtension(line));
    gfx::OutTextXY(80, y, product::DisplayedProgram(line));
    y += kRowStep;
    ++program.Visit.RowsShown;
  }
}

// The first page from the start of the open list file.
void DrawFirstPage() {
  program.Visit.PageStart = 1;
  DrawDefaultViewer();
  program.Visit.RowsShown = 1;
  DrawRows(kFirstRowY);
}

void ClearPageArea() {
  gfx::SetFillSolid(3);
  gfx::Bar(40, 75, 610, 455);
}

}  // namespace

void StartAssociationVisit() {
  // A visit always ends with the list closed ("Back to Main"), or the program ends.
  program.Visit = AssociationVisit{};
}

void CloseAssociationList() {
  if (!program.Visit.ListOpen) return;
  dos::Close(program.Visit.List);
  program.Visit.ListOpen = false;
}

bool MoreAssociationLines() {
  return !dos::EndOfFile(program.Visit.List);
}

void DrawAssociationEditor() {
  CloseAssociationList();
  ui::HidePointer();
  gfx::SetTextJustify(gfx::Horizontal::Left, gfx::Vertical::Top);
  ui::Panel(20, 20, 620, 460, 3);
  button::kAdd.Draw();
  button::kDelete.Draw();
  button::kBack.Draw();
  gfx::SetColour(15);
  gfx::OutTextXY(35, 60, "Current Associations :");

  OpenList();
  DrawFirstPage();
  if (MoreAssociationLines()) button::kPgDn.Draw();
  ui::ShowPointer();

  if (program.Visit.NoticePending) {
    program.Visit.NoticePending = false;
    // The editor writes every change at once, unlike the option dialogs whose changes
    // wait for "Quit and Save"; the user is told so on every visit.
    ui::ErrorBox(100, 100, 440, 182,
                 "All changes made here will immediately#take effect, even if you choose#"
                 "'Quit without Save' later on");
  }
}

void NextAssociationPage() {
  button::kPgDn.Press();
  ui::HidePointer();
  program.Visit.PageStart += kLinesPerPage;
  std::vector<uint32_t>& starts = program.Visit.PageStarts;
  if (starts.size() == PageIndex()) starts.push_back(dos::FilePos(program.Visit.List));
  ClearPageArea();
  program.Visit.RowsShown = 0;
  DrawRows(kPageTopY);
  if (MoreAssociationLines()) button::kPgDn.Draw();
  button::kPgUp.Draw();
  ui::ShowPointer();
}

void PreviousAssociationPage() {
  button::kPgUp.Press();
  ui::HidePointer();
  ClearPageArea();
  program.Visit.PageStart -= kLinesPerPage;
  dos::Seek(program.Visit.List, program.Visit.PageStarts[PageIndex()]);
  if (program.Visit.PageStart == 1) {
    DrawFirstPage();
  } else {
    program.Visit.RowsShown = 0;
    DrawRows(kPageTopY);
  }
  if (MoreAssociationLines()) button::kPgDn.Draw();
  if (program.Visit.PageStart > 1) button::kPgUp.Draw();
  ui::ShowPointer();
}

}  // namespace config
