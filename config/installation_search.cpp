#include "config/installation_search.h"

#include "platform/dos/dos.h"

namespace config {

namespace {

bool HoldsInstallation(const std::string& dir) {
  return platform::dos::FileExists(dir + "VIQ.COM") && platform::dos::FileExists(dir + "VIQ.PRG");
}

}  // namespace

InstallationSearch FindInstallation() {
  namespace dos = platform::dos;
  InstallationSearch search;
  if (dos::FileExists("VIQ.COM")) return search;
  for (const dos::DriveMapping& drive : dos::DriveTable()) {
    if (drive.origin != dos::DriveOrigin::Variable && drive.origin != dos::DriveOrigin::Mount) {
      continue;
    }
    const std::string root = std::string(1, drive.letter) + ":\\";
    search.searched.push_back(root.substr(0, 2));
    if (HoldsInstallation(root)) {
      search.found = root;
      return search;
    }
    for (const std::string& folder : dos::SubDirectories(root)) {
      if (HoldsInstallation(root + folder + "\\")) {
        search.found = root + folder + "\\";
        return search;
      }
    }
  }
  // The folders of the emulator's [autoexec] PATH, where DOS finds the programs it runs.
  for (std::string folder : dos::EmulatorPathFolders()) {
    if (!folder.ends_with('\\')) folder += '\\';
    if (HoldsInstallation(folder)) {
      search.found = folder;
      return search;
    }
  }
  return search;
}

}  // namespace config
