#include "config/association_pages.h"

#include <optional>

#include "config/association_buttons.h"
#include "config/program_state.h"
#include "config/seen_versions.h"
#include "platform/machine/graphics.h"
#include "product/association_list.h"
#include "product/list_lock.h"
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
  NoteAssociationListSeen();  // before the reading: a change after it is a change
  program.Visit.List = dos::Open(ProgramFile(product::kAssociationListName), dos::Access::Read);
  program.Visit.ListOpen = true;
  program.Visit.PageStarts.assign(1, 0);
}

// After a page is drawn: where the next page begins, whether lines follow, and the list
// left to rest while the user looks at the page, so that another program's rewrite can
// replace it (a host that keeps open files from being replaced, Windows, lets it go).
void PageDrawn() {
  program.Visit.More = !dos::EndOfFile(program.Visit.List);
  program.Visit.NextPageAt = dos::FilePos(program.Visit.List);
  dos::Rest(program.Visit.List);
}

// Takes the list up again for another page at `position`: one look at the file the pages
// were read from, no name resolved. False when it is no longer the version the pages were
// read from (the caller then shows it again from its first page).
bool ReopenAt(uint32_t position) {
  if (!dos::Resume(program.Visit.List, program.AssociationListSeen)) return false;
  dos::Seek(program.Visit.List, position);
  return true;
}

// A page is read without the installation's lock, except where an open file keeps others
// from replacing it (Windows): there a rewrite by another program waits for the page.
void TakePageLock(std::optional<product::ListLock>& lock) {
  if (dos::OpenFilesBlockReplacing()) {
    lock.emplace(program.ProgramDir, ProgramFile(product::kAssociationListName));
  }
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
  button::kAdd.Draw();
  button::kDelete.Draw();
  button::kBack.Draw();
  gfx::SetColour(15);
  gfx::OutTextXY(35, 60, "Current Associations :");

  {
    // A page is read under the installation's lock: a rewrite by another program waits
    // for it (a host that keeps open files from being replaced would refuse the rename).
    const product::ListLock lock(program.ProgramDir, ProgramFile(product::kAssociationListName));
    OpenList();
    DrawFirstPage();
    PageDrawn();
  }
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
  bool as_seen = false;
  {
    std::optional<product::ListLock> lock;
    TakePageLock(lock);
    as_seen = ReopenAt(program.Visit.NextPageAt);
    if (as_seen) {
      ui::HidePointer();
      program.Visit.PageStart += kLinesPerPage;
      std::vector<uint32_t>& starts = program.Visit.PageStarts;
      if (starts.size() == PageIndex()) starts.push_back(program.Visit.NextPageAt);
      ClearPageArea();
      program.Visit.RowsShown = 0;
      DrawRows(kPageTopY);
      PageDrawn();
    }
  }
  if (!as_seen) {
    // The lock is given up before the user is asked to read the message.
    DrawAssociationEditor();
    TellListChanged();
    return;
  }
  if (MoreAssociationLines()) button::kPgDn.Draw();
  button::kPgUp.Draw();
  ui::ShowPointer();
}

void PreviousAssociationPage() {
  button::kPgUp.Press();
  bool as_seen = false;
  {
    std::optional<product::ListLock> lock;
    TakePageLock(lock);
    const size_t start = program.Visit.PageStart - kLinesPerPage;
    as_seen = ReopenAt(program.Visit.PageStarts[(start - 1) / kLinesPerPage]);
    if (as_seen) {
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
    }
  }
  if (!as_seen) {
    DrawAssociationEditor();
    TellListChanged();
    return;
  }
  if (MoreAssociationLines()) button::kPgDn.Draw();
  if (program.Visit.PageStart > 1) button::kPgUp.Draw();
  ui::ShowPointer();
}

}  // namespace config
