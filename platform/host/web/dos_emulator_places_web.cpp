// The DOS emulator's configuration in the browser: the page cannot look at the user's
// files beyond the folder it was given, so no emulator configuration is read (no home folder, no
// user folders); the page's folder is drive C: (or VIQ_DRIVE_X where the page names one).
#include "platform/host/dos_emulator_places.h"

namespace platform::host {

std::vector<std::string> DosEmulatorConfigurationPlaces() {
  return {};
}

DosEmulatorFolders DosEmulatorUserFolders() {
  return {};
}

std::optional<std::string> DosEmulatorVersionWords(const std::string&) {
  return std::nullopt;
}

bool DosEmulatorOnSearchPath(const std::string&) {
  return false;
}

std::optional<std::string> EmulatorMountFolder(const std::string&) {
  return std::nullopt;
}

}  // namespace platform::host
