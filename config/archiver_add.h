// "Add an Extension" in the archiver editor: the extension, then the extract command and
// the create command, each behind its help page, and the new archiver written to the
// extension table and VIQ_ARCH.DAT.
#pragma once

#include <string>

namespace config {

// Called on a click of the button, once the editor has pressed it. A full table (20 entries) is
// refused with an ErrorBox. Cancelling the extension leaves the editor on the screen as it was;
// once both commands are accepted the archiver is added (table first, then VIQ_ARCH.DAT), and
// cancelling a command prompt writes nothing; either way the editor is drawn anew from the files.
void AddAnExtension();

// Whether `command` passes the check of a typed extract or create command; when it does
// not, the ErrorBox that names the fault has been shown. In this order: it holds a full
// stop, its program part (up to the first blank) is an existing file, it holds "ARCH".
bool ArchiverCommandAccepted(const std::string& command);

}  // namespace config
