// The archiver editor of menu row 5: the archivers of the extension table and
// VIQ_ARCH.DAT, adding and deleting them.
#pragma once

namespace config {

void ArchiverEditor();

}  // namespace config
