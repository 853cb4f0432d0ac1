// The archiver editor's two help pages, shown behind the command prompts: how to write
// the extract command (ARCH and DEST) and the create command (ARCH, and a list file or
// FILE), with ARJ, PKZIP and PAK as the examples.
#pragma once

#include <string>

namespace config {

// The panel (60, 60)-(580, 330) with the help on the extract command for `extension`
// (three characters, as it goes into the table).
void DrawExtractPage(const std::string& extension);

// The panel (60, 60)-(580, 410) with the help on the create command for `extension`.
void DrawCreatePage(const std::string& extension);

}  // namespace config
