#include "config/association_pages.h"

#include "config/program_state.h"
#include "config/stale_view.h"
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

// The editor's buttons, as the click loop tests them.
struct PageButton {
  int x1, y1, x2, y2;
  const char* label;
};
constexpr PageButton kPgDn = {550, 100, 600, 125, "PgDn"};
constexpr PageButton kPgUp = {550, 75, 600, 100, "PgUp"};

void DrawButton(const PageButton& button) {
  ui::Button(button.x1, button.y1, button.x2, button.y2, button.label, 11, 0);
}

void OpenList() {
  NoteAssociationListSeen();  // before the reading: a change after it is a change
  program.Visit.List = dos::Open(ProgramFile(product::kAssociationListName), dos::Access::Read);
  program.Visit.ListOpen = true;
  program.Visit.PageStarts.assign(1, 0);
}

// After a page is drawn: where the next page begins, whether lines follow, and the list
// closed again. It stays closed while the user looks at the page, so that another
// program's rewrite can replace it (a host that keeps open files from being replaced,
// Windows, would refuse that rename).
void PageDrawn() {
  program.Visit.More = !dos::EndOfFile(program.Visit.List);
  program.Visit.NextPageAt = dos::FilePos(program.Visit.List);
  CloseAssociationList();
}

// Opens the list again for another page at `position`; false when it is no longer the list
// the pages were read from: then the editor shows the list again from its first page and
// says so.
bool ReopenAt(uint32_t position) {
  const std::string name = ProgramFile(product::kAssociationListName);
  if (dos::VersionOf(name) != program.AssociationListSeen) {
    DrawAssociationEditor();
    TellListChanged();
    return false;
  }
  program.Visit.List = dos::Open(name, dos::Access::Read);
  program.Visit.ListOpen = true;
  dos::Seek(program.Visit.List, position);
  return true;
}

// Whether the open list has a line after the last one read.
bool MoreInFile() {
  return !dos::EndOfFile(program.Visit.List);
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
  while (y < kRowsEnd && MoreInFile()) {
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
  return program.Visit.More;
}

void DrawAssociationEditor() {
  CloseAssociationList();
  ui::HidePointer();
  gfx::SetTextJustify(gfx::Horizontal::Left, gfx::Vertical::Top);
  ui::Panel(20, 20, 620, 460, 3);
  ui::Button(35, 30, 235, 50, "Add an Association", 11, 0);
  ui::Button(245, 30, 445, 50, "Delete Association", 11, 0);
  ui::Button(490, 30, 605, 50, "Back to Main", 11, 0);
  gfx::SetColour(15);
  gfx::OutTextXY(35, 60, "Current Associations :");

  OpenList();
  DrawFirstPage();
  PageDrawn();
  if (MoreAssociationLines()) DrawButton(kPgDn);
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
  ui::PressButton(kPgDn.x1, kPgDn.y1, kPgDn.x2, kPgDn.y2, kPgDn.label, 11, 0);
  if (!ReopenAt(program.Visit.NextPageAt)) return;
  ui::HidePointer();
  program.Visit.PageStart += kLinesPerPage;
  std::vector<uint32_t>& starts = program.Visit.PageStarts;
  if (starts.size() == PageIndex()) starts.push_back(program.Visit.NextPageAt);
  ClearPageArea();
  program.Visit.RowsShown = 0;
  DrawRows(kPageTopY);
  PageDrawn();
  if (MoreAssociationLines()) DrawButton(kPgDn);
  DrawButton(kPgUp);
  ui::ShowPointer();
}

void PreviousAssociationPage() {
  ui::PressButton(kPgUp.x1, kPgUp.y1, kPgUp.x2, kPgUp.y2, kPgUp.label, 11, 0);
  const size_t start = program.Visit.PageStart - kLinesPerPage;
  if (!ReopenAt(program.Visit.PageStarts[(start - 1) / kLinesPerPage])) return;
  ui::HidePointer();
  ClearPageArea();
  program.Visit.PageStart = start;
  if (program.Visit.PageStart == 1) {
    DrawFirstPage();
  } else {
    program.Visit.RowsShown = 0;
    DrawRows(kPageTopY);
  }
  PageDrawn();
  if (MoreAssociationLines()) DrawButton(kPgDn);
  if (program.Visit.PageStart > 1) DrawButton(kPgUp);
  ui::ShowPointer();
}

}  // namespace config
