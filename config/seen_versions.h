// What the editors last read of their lists: the version of each list (dos::VersionOf),
// noted before it is read for a page, and the message that another program changed it.
// The check that uses them before a change is config/stale_view.h.
#pragma once

namespace config {

// The message box: another program changed the list, it is shown again, nothing changed.
void TellListChanged();

// Notes the version of VIQ_VIEW.DAT, before the association editor reads it.
void NoteAssociationListSeen();

// Notes the version of VIQ_ARCH.DAT, before the archiver editor reads the table.
void NoteArchiverListSeen();

}  // namespace config
