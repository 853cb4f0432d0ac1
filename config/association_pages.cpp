#include "config/association_pages.h"

#include "config/program_state.h"
#include "platform/graphics.h"
#include "product/association_list.h"
#include "ui/button.h"
#include "ui/message_box.h"
#include "ui/panel.h"
#include "ui/pointer.h"

namespace config {

namespace dos = platform::dos;
namespace gfx = platform::graphics;

AssociationVisit association_visit;

namespace {

constexpr int kRowsEnd = 445;        // no row starts at or below this height
constexpr int kRowStep = 13;
constexpr int kFirstRowY = 101;      // first page: the row after `DefaultViewer`
constexpr int kPageTopY = 88;        // further pages: their first row; first page: line 1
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
  association_visit.List = dos::Open(ProgramFile(product::kAssociationListName), dos::Access::Read);
  association_visit.ListOpen = true;
  association_visit.PageStarts.assign(1, 0);
}

// The page that `PageStart` shows, counted from 0.
size_t PageIndex() { return (association_visit.PageStart - 1) / kLinesPerPage; }

// The header and line 1, `DefaultViewer`, whole: its markers show as their glyphs.
void DrawDefaultViewer() {
  const std::string line = dos::ReadLine(association_visit.List);
  gfx::SetColour(1);
  gfx::OutTextXY(40, 75, "All non-associated extensions are associated with :");
  gfx::OutTextXY(80, kPageTopY, line);
}

// Rows from height `y` on while they fit and the list has lines; each counts as shown.
void DrawRows(int y) {
  gfx::SetColour(1);
  while (y < kRowsEnd && MoreAssociationLines()) {
    const std::string line = dos::ReadLine(association_visit.List);
    gfx::OutTextXY(40, y, product::DisplayedExtension(line));
    gfx::OutTextXY(80, y, product::DisplayedProgram(line));
    y += kRowStep;
    ++association_visit.RowsShown;
  }
}

// The first page from the start of the open list file.
void DrawFirstPage() {
  association_visit.PageStart = 1;
  DrawDefaultViewer();
  association_visit.RowsShown = 1;
  DrawRows(kFirstRowY);
}

void ClearPageArea() {
  gfx::SetFillSolid(3);
  gfx::Bar(40, 75, 610, 455);
}

}  // namespace

void StartAssociationVisit() {
  // A visit always ends with the list closed ("Back to Main"), or the program ends.
  association_visit = AssociationVisit{};
}

void CloseAssociationList() {
  if (!association_visit.ListOpen) return;
  dos::Close(association_visit.List);
  association_visit.ListOpen = false;
}

bool MoreAssociationLines() { return !dos::EndOfFile(association_visit.List); }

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
  if (MoreAssociationLines()) DrawButton(kPgDn);
  ui::ShowPointer();

  if (association_visit.NoticePending) {
    association_visit.NoticePending = false;
    // The editor writes every change at once, unlike the option dialogs whose changes
    // wait for "Quit and Save"; the user is told so on every visit.
    ui::ErrorBox(100, 100, 440, 182,
                 "All changes made here will immediately#take effect, even if you choose#"
                 "'Quit without Save' later on");
  }
}

void NextAssociationPage() {
  ui::PressButton(kPgDn.x1, kPgDn.y1, kPgDn.x2, kPgDn.y2, kPgDn.label, 11, 0);
  ui::HidePointer();
  association_visit.PageStart += kLinesPerPage;
  std::vector<uint32_t>& starts = association_visit.PageStarts;
  if (starts.size() == PageIndex()) starts.push_back(dos::FilePos(association_visit.List));
  ClearPageArea();
  association_visit.RowsShown = 0;
  DrawRows(kPageTopY);
  if (MoreAssociationLines()) DrawButton(kPgDn);
  DrawButton(kPgUp);
  ui::ShowPointer();
}

void PreviousAssociationPage() {
  ui::PressButton(kPgUp.x1, kPgUp.y1, kPgUp.x2, kPgUp.y2, kPgUp.label, 11, 0);
  ui::HidePointer();
  ClearPageArea();
  association_visit.PageStart -= kLinesPerPage;
  dos::Seek(association_visit.List, association_visit.PageStarts[PageIndex()]);
  if (association_visit.PageStart == 1) {
    DrawFirstPage();
  } else {
    association_visit.RowsShown = 0;
    DrawRows(kPageTopY);
  }
  if (MoreAssociationLines()) DrawButton(kPgDn);
  if (association_visit.PageStart > 1) DrawButton(kPgUp);
  ui::ShowPointer();
}

}  // namespace config
