// The association editor's question about `DefaultViewer`, line 1 of VIQ_VIEW.DAT: delete
// it (the file manager then runs nothing for unassociated extensions) or change it.
#pragma once

namespace config {

// Asks "Delete" or "Change". Delete puts "NOTHING" in place of line 1 and redraws the
// editor; any other click explains the 4DOS LIST form and opens the program prompt in
// change mode.
void DeleteOrChangeDefault();

}  // namespace config
