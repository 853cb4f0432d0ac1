// The archiver editor of menu row 5: the archivers of the extension table and
// VIQ_ARCH.DAT, adding and deleting them. Every change is in both files at once, whatever
// the user chooses in the main menu afterwards.
#pragma once

namespace config {

// The editor until "Back to Main"; returns with the mouse buttons up, the pointer visible
// and RedrawMenu set.
void ArchiverEditor();

}  // namespace config
