// The DOS emulators' configuration on Windows: each family's files in its folder under
// the user's local application data (%LOCALAPPDATA%\DOSBox, %LOCALAPPDATA%\DOSBox-X).
#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>

#include "platform/core/text.h"
#include "platform/host/dos_emulator_places.h"
#include "platform/host/environment.h"
#include "platform/host/host_files.h"

namespace platform::host {

namespace {

struct Place {
  std::string folder;
  std::string prefix;  // the file name: prefix, anything, ".conf" (any case)
};

std::string LocalAppData() {
  const std::optional<std::string> folder = environment::Get("LOCALAPPDATA");
  return folder ? *folder : "";
}

bool Matches(std::string_view name, const std::string& prefix) {
  const std::string lower = text::AsciiLower(std::string(name));
  return lower.size() >= prefix.size() + 5 && lower.starts_with(prefix) && lower.ends_with(".conf");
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

// Versioned names ("dosbox-0.74.conf", "dosbox-0.74-3.conf") by their stems, so that a
// version with a further part comes before the one it extends: the newest file first.
bool NewerFirst(const std::string& a, const std::string& b) {
  return a.substr(0, a.size() - 5) > b.substr(0, b.size() - 5);
}

}  // namespace

std::vector<std::string> DosEmulatorConfigurationPlaces() {
  return {"%LOCALAPPDATA%\\DOSBox\\dosbox-*.conf", "%LOCALAPPDATA%\\DOSBox-X\\dosbox-x*.conf"};
}

std::vector<std::string> DosEmulatorConfigurations() {
  std::vector<std::string> found;
  const std::string base = LocalAppData();
  if (base.empty()) return found;
  const std::vector<Place> places = {{base + "\\DOSBox", "dosbox-"},
                                     {base + "\\DOSBox-X", "dosbox-x"}};
  for (const Place& place : places) {
    std::vector<std::string> names;
    ListDirectory(place.folder, [&](std::string_view name) {
      if (Matches(name, place.prefix)) names.emplace_back(name);
    });
    std::sort(names.begin(), names.end(), NewerFirst);
    for (const std::string& name : names) {
      const std::string path = place.folder + "\\" + name;
      const std::optional<Entry> entry = Status(path, Links::Follow);
      if (entry && entry->kind == Kind::File) found.push_back(path);
    }
  }
  return found;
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
