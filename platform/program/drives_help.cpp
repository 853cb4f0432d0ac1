#include "platform/program/drives_help.h"

#include "platform/host/dos_emulator_places.h"
#include "platform/host/host_paths.h"

namespace platform::program {

std::string DrivesHelp() {
  std::string text =
      "\n"
      "Drives: VIQ_DRIVE_X=FOLDER maps drive X. A letter that no variable names is the\n"
      "folder your DOS emulator mounts as it: the mount lines of the [autoexec] section\n"
      "of VIQ_DOS_CONF=FILE (empty: none is read), else of the first of these that\n"
      "mounts a drive:\n";
  for (const std::string& place : host::DosEmulatorConfigurationPlaces()) {
    text += "  " + place + "\n";
  }
  text += "A mount line that cannot be followed is named and skipped. Without any mapping,\n" +
          host::DefaultDrivesInWords() +
          ".\n"
          "`viq-loader --drives` shows the drives and where each came from.\n";
  return text;
}

}  // namespace platform::program
