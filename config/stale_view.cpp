#include "config/stale_view.h"

#include "config/archiver_screen.h"
#include "config/association_pages.h"
#include "config/program_state.h"
#include "config/seen_versions.h"
#include "platform/dos/dos.h"
#include "product/archiver_list.h"
#include "product/association_list.h"
#include "product/list_lock.h"

namespace config {

namespace dos = platform::dos;

bool ChangeAssociationList(const std::function<void()>& change) {
  const std::string list = ProgramFile(product::kAssociationListName);
  const dos::KeptNames names;  // the check and the change: one operation for the names
  bool as_seen = false;
  {
    // The check and the change under one hold: nobody can change the list in between.
    const product::ListLock lock(program.ProgramDir, list);
    as_seen = dos::VersionOf(list) == program.AssociationListSeen;
    if (as_seen) change();
  }
  if (as_seen) return true;
  // The lock is given up before the user is asked to read the message.
  DrawAssociationEditor();
  TellListChanged();
  return false;
}

bool ChangeArchiverPair(const std::function<void()>& change) {
  const std::string list = ProgramFile(product::kArchiverListName);
  const dos::KeptNames names;
  bool as_seen = false;
  {
    const product::ListLock lock(program.ProgramDir, list);
    as_seen =
        dos::VersionOf(list) == program.ArchiverListSeen &&
        product::ReadExtensionTable(ProgramFile(product::kProgramFileName), program.MarkerPosition)
                .bytes == program.ArchiverTable.bytes;
    if (as_seen) change();
  }
  if (as_seen) return true;
  DrawArchiverEditor();
  TellListChanged();
  return false;
}

}  // namespace config
