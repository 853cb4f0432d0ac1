/*
 * Builds the drives part of a help text as description source rather than finished text: Parse in
 * help_text.cpp puts these lines where an @drives line stands, then picks the @if branch for its
 * host and wraps the paragraphs.
 */
#include "platform/program/drives_help.h"

#include "platform/host/dos_emulator_places.h"
#include "platform/host/host_paths.h"

namespace platform::program {

std::string DrivesHelp() {
  std::string text =
      "= DRIVES | Drives\n"
      "VIQ_DRIVE_X=FOLDER maps drive X. A letter that no variable names is the folder\n"
      "your DOS emulator mounts as it: the mount lines of the [autoexec] section of\n"
      "VIQ_DOS_CONF=FILE (empty: none is read), else of the file your installed\n"
      "emulator reads at its start, by its own rules, from these places:\n"
      "\n";
  for (const std::string& place : host::DosEmulatorConfigurationPlaces()) {
    // The two leading blanks make each place a line shown as it stands, so it is neither joined to
    // its neighbours nor searched for * and _ markers.
    text += "  " + place + "\n";
  }
  text +=
      "\n"
      "A mount line that cannot be followed is named and skipped; a configuration that\n"
      "gives no usable C: stops the program (exit code 2). Only where no emulator\n"
      "configuration exists at all and no variable maps a drive:\n"
      "\n"
      "  " +
      host::DefaultDrivesInWords() +
      "\n"
      "\n"
      "@if windows\n"
      "VIQ-LOADER.EXE --drives shows the emulator configuration read, the drives and\n"
      "where each came from.\n"
      "@else\n"
      "viq-loader --drives shows the emulator configuration read, the drives and where\n"
      "each came from.\n"
      "@end\n";
  return text;
}

}  // namespace platform::program
