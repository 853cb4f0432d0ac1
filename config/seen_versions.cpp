/*
 * Records in the shared program state which version of each list an editor is about to read, and
 * tells the user when a list has changed since.
 */
#include "config/seen_versions.h"

#include "config/program_state.h"
#include "platform/dos/dos.h"
#include "product/archiver_list.h"
#include "product/association_list.h"
#include "ui/message_box.h"

namespace config {

namespace dos = platform::dos;

void TellListChanged() {
  ui::ErrorBox(150, 180, 490, 262,
               "The list was changed by another#program: it is shown again as it#is now. "
               "Nothing was changed.");
}

void NoteAssociationListSeen() {
  // Noted after the read, the version could already include a change the page does not show.
  program.AssociationListSeen = dos::VersionOf(ProgramFile(product::kAssociationListName));
}

void NoteArchiverListSeen() {
  program.ArchiverListSeen = dos::VersionOf(ProgramFile(product::kArchiverListName));
}

}  // namespace config
