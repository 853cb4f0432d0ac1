// The DOS emulators' configuration on POSIX hosts: the classic emulator's versioned files
// in ~/.dosbox, the newer families' under the XDG configuration folder (and a Flatpak's
// own), each found by the name its emulator gives it.
#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/host/dos_emulator_places.h"
#include "platform/host/environment.h"
#include "platform/host/host_files.h"

namespace platform::host {

namespace {

struct Place {
  std::string folder;  // below the home folder unless absolute
  std::string prefix;  // the file name: prefix, anything, ".conf"
};

std::string Home() {
  const std::optional<std::string> home = environment::Get("HOME");
  return home ? *home : "";
}

std::string ConfigHome() {
  const std::optional<std::string> xdg = environment::Get("XDG_CONFIG_HOME");
  if (xdg && !xdg->empty() && xdg->front() == '/') return *xdg;
  return Home() + "/.config";
}

std::vector<Place> Places() {
  return {
      {Home() + "/.dosbox", "dosbox-"},
      {ConfigHome() + "/dosbox", "dosbox-staging"},
      {Home() + "/.var/app/io.github.dosbox-staging/config/dosbox", "dosbox-staging"},
      {ConfigHome() + "/dosbox-x", "dosbox-x"},
  };
}

bool Matches(std::string_view name, const std::string& prefix) {
  constexpr std::string_view kSuffix = ".conf";
  return name.size() >= prefix.size() + kSuffix.size() && name.substr(0, prefix.size()) == prefix &&
         name.substr(name.size() - kSuffix.size()) == kSuffix;
}

// Versioned names ("dosbox-0.74.conf", "dosbox-0.74-3.conf") by their stems, so that a
// version with a further part comes before the one it extends: the newest file first.
bool NewerFirst(const std::string& a, const std::string& b) {
  return a.substr(0, a.size() - 5) > b.substr(0, b.size() - 5);
}

}  // namespace

std::vector<std::string> DosEmulatorConfigurationPlaces() {
  return {"~/.dosbox/dosbox-*.conf", "$XDG_CONFIG_HOME/dosbox/dosbox-staging*.conf",
          "~/.var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging*.conf",
          "$XDG_CONFIG_HOME/dosbox-x/dosbox-x*.conf (XDG_CONFIG_HOME: ~/.config when unset)"};
}

std::vector<std::string> DosEmulatorConfigurations() {
  std::vector<std::string> found;
  if (Home().empty()) return found;
  for (const Place& place : Places()) {
    std::vector<std::string> names;
    ListDirectory(place.folder, [&](std::string_view name) {
      if (Matches(name, place.prefix)) names.emplace_back(name);
    });
    std::sort(names.begin(), names.end(), NewerFirst);
    for (const std::string& name : names) {
      const std::string path = place.folder + "/" + name;
      const std::optional<Entry> entry = Status(path, Links::Follow);
      if (entry && entry->kind == Kind::File) found.push_back(path);
    }
  }
  return found;
}

std::optional<std::string> EmulatorMountFolder(const std::string& written) {
  if (written == "~" || written.starts_with("~/")) {
    const std::string home = Home();
    if (home.empty()) return std::nullopt;
    return home + written.substr(1);
  }
  if (!written.starts_with("/")) return std::nullopt;
  return written;
}

}  // namespace platform::host
