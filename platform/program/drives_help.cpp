#include "platform/program/drives_help.h"

#include "platform/host/dos_emulator_places.h"
#include "platform/host/host_paths.h"

namespace platform::program {

std::string DrivesHelp() {
  std::string text =
      "\n"
      "Drives: VIQ_DRIVE_X=FOLDER maps drive X. A letter that no variable names is the\n"
      "folder your DOS emulator mounts as it: the mount lines of the [autoexec] section\n"
      "of VIQ_DOS_CONF=FILE (empty: none is read), else of the file your installed\n"
      "emulator reads at its start, by its own rules, from these places:\n";
  for (const std::string& place : host::DosEmulatorConfigurationPlaces()) {
    text += "  " + place + "\n";
  }
  text +=
      "A mount line that cannot be followed is named and skipped; a configuration that\n"
      "gives no usable C: stops the program (exit code 2). Only without any emulator\n"
      "configuration and any variable, " +
      host::DefaultDrivesInWords() +
      ".\n"
      "`viq-loader --drives` shows the drives and where each came from.\n";
  return text;
}

}  // namespace platform::program
