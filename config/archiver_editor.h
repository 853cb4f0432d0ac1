// The archiver editor of menu row 5: the archivers of the extension table and
// VIQ_ARCH.DAT, adding and deleting them. Every change is in both files at once, whatever
// the user chooses in the main menu afterwards.
#pragma once

#include "product/extension_table.h"

namespace config {

// The editor until "Back to Main"; returns with the mouse buttons up, the pointer visible
// and RedrawMenu set.
void ArchiverEditor();

// The table as the list last showed it, read afresh from VIQ.PRG at every drawing of the
// list; nothing of it is kept from one visit to the next.
extern product::ExtensionTable archiver_table;

// The whole editor: its panel, the heading and the list (which reads the table again).
void DrawArchiverEditor();

}  // namespace config
