/*
 * Copies an old list to a .BAK file beside it. KeepOldList notes each finished backup in
 * State.KeptLists and reports a failed one. TellKeptLists joins the noted names into one hint, so
 * it belongs after the last backup.
 */
#include "install/list_backups.h"

#include "install/distribution_copy.h"
#include "install/installer_state.h"
#include "platform/dos/dos.h"
#include "platform/program/process.h"

namespace install {

namespace dos = platform::dos;

std::string BackupName(const std::string& name) {
  return name.substr(0, name.find('.')) + ".BAK";
}

bool KeepOldList(const std::string& name) {
  const std::string list_name = State.TargetDir + name;
  if (!dos::FileExists(list_name)) return true;
  const std::string backup_name = State.TargetDir + BackupName(name);
  dos::File list;
  dos::File backup;
  bool kept = dos::Try([&] { list = dos::Open(list_name, dos::Access::Read); }) == 0;
  // Made new: a link standing at the backup's name is removed, never written through.
  if (kept && dos::Try([&] { backup = dos::CreateNew(backup_name); }) != 0) {
    TellWhatStandsThere(backup_name);
    kept = false;
  }
  if (kept) {
    kept = CopyBlocks(list, backup);
    uint32_t stamp = 0;
    // A date that cannot be read or set does not spoil the backup; a failing close does, since
    // data may still be unwritten then.
    if (dos::Try([&] { stamp = dos::GetFileTime(list); }) == 0) {
      dos::Try([&] { dos::SetFileTime(backup, stamp); });
    }
    if (dos::Try([&] { dos::Close(backup); }) != 0) kept = false;
  }
  // A negative handle means the open failed and there is nothing to close.
  if (list.handle >= 0) dos::Try([&] { dos::Close(list); });
  if (!kept) {
    ReportFailure("   Error writing " + BackupName(name));
    return false;
  }
  State.KeptLists.push_back(backup_name);
  return true;
}

void TellKeptLists() {
  if (State.KeptLists.empty()) return;
  std::string names = State.KeptLists[0];
  for (size_t i = 1; i < State.KeptLists.size(); ++i) names += " and " + State.KeptLists[i];
  platform::process::WriteHint("the lists of the earlier installation are kept as " + names);
}

}  // namespace install
