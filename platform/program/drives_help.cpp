#include "platform/program/drives_help.h"

#include "platform/host/dos_emulator_places.h"
#include "platform/host/host_paths.h"

namespace platform::program {

std::string DrivesHelp() {
  std::string text =
      "= DRIVES | Drives\n"
      "VIQ_DRIVE_X=FOLDER maps drive X. A letter that no variable names is the folder\n"
      "your DOS emulator mounts as it: the mount lines of the [autoexec] section of\n"
      "VIQ_DOS_CONF=FILE (empty: none is read), else of the first of these that mounts\n"
      "a drive:\n"
      "\n";
  for (const std::string& place : host::DosEmulatorConfigurationPlaces()) {
    text += "  " + place + "\n";
  }
  text +=
      "\n"
      "A mount line that cannot be followed is named and skipped. Where no variable and\n"
      "no mount line maps a drive:\n"
      "\n"
      "  " +
      host::DefaultDrivesInWords() +
      "\n"
      "\n"
      "@if windows\n"
      "VIQ-LOADER.EXE --drives shows the drives and where each came from.\n"
      "@else\n"
      "viq-loader --drives shows the drives and where each came from.\n"
      "@end\n";
  return text;
}

}  // namespace platform::program
