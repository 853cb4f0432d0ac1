// Where VIQCFG finds the file manager when it is started with no directory at all (from
// a desktop menu, a double-click): the current directory, else the drives the user
// mapped (VIQ_DRIVE_X, the DOS emulator's mounts), each drive's root and the folders one
// below it, in drive order. The host's own drives are not searched: a DOS emulator does
// not show them.
#pragma once

#include <string>
#include <vector>

namespace config {

struct InstallationSearch {
  std::string found;                  // "C:\VIQ\", "" when nothing was found or needed
  std::vector<std::string> searched;  // the drives looked at ("C:"), in order
};

// Looks for a directory holding both VIQ.COM and VIQ.PRG; "" as `found` when the current
// directory holds VIQ.COM (it is used as it is) or nothing was found.
InstallationSearch FindInstallation();

}  // namespace config
