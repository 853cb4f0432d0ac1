// The association editor's program prompt: the help panel, the entry of a command, the
// refusals that offer the entry again, and the write of the new line.
#pragma once

namespace config {

// Asks for the program (with the help panel behind the entry) until the command is
// accepted or cancelled. Adding (ChangeMode false): appends Extension and the encoded
// command as the new last line of VIQ_VIEW.DAT. Changing (ChangeMode true): puts the
// encoded command, or the 4DOS LIST form for "4DOSLIST", in place of line 1. An empty
// entry or Escape writes nothing. Ends with the full redraw of the editor either way.
void AssociationProgramPrompt();

}  // namespace config
