// The lists of an earlier installation, kept before a new installation writes its own:
// VIQ_VIEW.DAT as VIQ_VIEW.BAK and VIQ_ARCH.DAT as VIQ_ARCH.BAK, the DOS habit of keeping
// the old version of a file beside the new one.
#pragma once

#include <string>

namespace install {

// The backup name of list file `name` (VIQ_VIEW.DAT: VIQ_VIEW.BAK).
std::string BackupName(const std::string& name);

// Copies the list TargetDir + `name`, when there is one, to TargetDir + BackupName(name)
// with its date, and notes it in State.KeptLists. False when the copy could not be made:
// the failure is reported ("   Error writing VIQ_VIEW.BAK", one BEL) and the old list must
// then stay as it is.
bool KeepOldList(const std::string& name);

// After the installer's last page: one line on standard error naming the kept lists.
void TellKeptLists();

}  // namespace install
