// The association editor's visit: what it keeps from entering the editor until "Back to
// Main" (its pages are config/association_pages.h). Part of the program's state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace config {

// The state of one visit of the association editor, from entering it until "Back to Main".
struct AssociationVisit {
  bool NoticePending = true;  // the notice is shown once a visit, at the first redraw
  size_t PageStart = 1;       // file line shown first on the page: 1, 29, 57, ...
  size_t RowsShown = 0;       // file lines on the page; on the first page line 1 counts
  platform::dos::File List;   // VIQ_VIEW.DAT, resting between pages (dos::Rest)
  bool ListOpen = false;
  uint32_t NextPageAt = 0;  // byte position of the line after the last one shown
  bool More = false;        // whether the list has a line after the last one shown
  // Where each page reached since the last full redraw begins in the list file: the
  // byte position of its first line (page 1: 0), in the version the pages came from.
  std::vector<uint32_t> PageStarts;
  std::string Extension;    // up to 3 characters; empty when the default is changed
  std::string Command;      // up to 255 characters, kept from one try to the next
  bool ChangeMode = false;  // the program prompt asks for a new `DefaultViewer`
};

}  // namespace config
