// The DOS emulators' configuration on Windows: each family's files in its folder under
// the user's local application data (%LOCALAPPDATA%\DOSBox, %LOCALAPPDATA%\DOSBox-X).
// A mount line's "~" is the user's profile folder; "~name" names no folder here.
#include <cctype>

#include "platform/host/dos_emulator_places.h"
#include "platform/host/environment.h"

namespace platform::host {

namespace {

std::string LocalAppData() {
  const std::optional<std::string> folder = environment::Get("LOCALAPPDATA");
  return folder ? *folder : "";
}

std::string Home() {
  const std::optional<std::string> profile = environment::Get("USERPROFILE");
  return profile ? *profile : "";
}

bool IsAbsolute(const std::string& path) {
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                     path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool share = path.starts_with("\\\\") || path.starts_with("//");
  return drive || share;
}

}  // namespace

std::vector<std::string> DosEmulatorConfigurationPlaces() {
  return {"dosbox.conf in the current folder or the home folder (dosbox, dosbox-staging)",
          "%LOCALAPPDATA%\\DOSBox\\dosbox-VERSION.conf (the newest version)",
          "%LOCALAPPDATA%\\DOSBox\\dosbox-staging.conf",
          "dosbox-x.conf in the current folder, %LOCALAPPDATA%\\DOSBox-X\\dosbox-x-VERSION.conf"};
}

DosEmulatorFolders DosEmulatorUserFolders() {
  DosEmulatorFolders folders;
  folders.home = Home();
  const std::string base = LocalAppData();
  if (base.empty()) return folders;
  folders.classic = base + "\\DOSBox";
  folders.staging = {base + "\\DOSBox"};
  folders.x = base + "\\DOSBox-X";
  return folders;
}

// The emulators installed on Windows are not asked here: the newest user file is read.
std::optional<std::string> DosEmulatorVersionWords(const std::string&) {
  return std::nullopt;
}

bool DosEmulatorOnSearchPath(const std::string&) {
  return false;
}

std::optional<std::string> EmulatorMountFolder(const std::string& written) {
  if (written == "~" || written.starts_with("~\\") || written.starts_with("~/")) {
    const std::string home = Home();
    if (home.empty()) return std::nullopt;
    return home + written.substr(1);
  }
  if (!IsAbsolute(written)) return std::nullopt;
  return written;
}

}  // namespace platform::host
