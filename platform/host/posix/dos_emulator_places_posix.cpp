// The DOS emulators' configuration on POSIX hosts: the classic emulator's versioned files
// in ~/.dosbox, the newer families' under the XDG configuration folder (and a Flatpak's
// own); the installed emulator asked for its version on the search path.
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "platform/host/child_process.h"
#include "platform/host/dos_emulator_places.h"
#include "platform/host/environment.h"

namespace platform::host {

namespace {

// Finds where the DOS emulators keep their configuration for this user, asks an installed emulator
// for its version, and resolves folders written with a tilde. The folders derive from HOME and
// XDG_CONFIG_HOME, read afresh on each call, with an empty string standing for an unknown folder.
// The version question goes through the PATH search and then a child process with a time limit.
std::string Home() {
  const std::optional<std::string> home = environment::Get("HOME");
  return home ? *home : "";
}

std::string ConfigHome() {
  const std::optional<std::string> xdg = environment::Get("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over like an unset one, and ~/.config is used.
  if (xdg && !xdg->empty() && xdg->front() == '/') return *xdg;
  return Home().empty() ? "" : Home() + "/.config";
}

// The program file `name` in the search path, or "".
std::string OnSearchPath(const std::string& name) {
  const std::optional<std::string> path = environment::Get("PATH");
  if (!path) return "";
  size_t at = 0;
  // For "/usr/bin:/bin" (13 characters) the entries start at 0 and 9; the last one sets `at` to
  // 14, which ends the loop.
  while (at <= path->size()) {
    size_t end = path->find(':', at);
    if (end == std::string::npos) end = path->size();
    const std::string dir = path->substr(at, end - at);
    at = end + 1;
    if (dir.empty() || dir.front() != '/') continue;  // a relative entry names no one place
    const std::string file = dir + "/" + name;
    if (access(file.c_str(), X_OK) == 0) return file;
  }
  return "";
}

}  // namespace

std::vector<std::string> DosEmulatorConfigurationPlaces() {
  return {"dosbox.conf in the current folder or the home folder (dosbox, dosbox-staging)",
          "~/.dosbox/dosbox-VERSION.conf (the installed dosbox's version)",
          "$XDG_CONFIG_HOME/dosbox/dosbox-staging.conf",
          "~/.var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf",
          "dosbox-x.conf in the current folder, $XDG_CONFIG_HOME/dosbox-x/dosbox-x-VERSION.conf "
          "(XDG_CONFIG_HOME: ~/.config when unset)"};
}

DosEmulatorFolders DosEmulatorUserFolders() {
  DosEmulatorFolders folders;
  folders.home = Home();
  // Without a home the other folders stay as constructed. Past this point ConfigHome cannot be
  // empty, so no path such as "/dosbox" arises at the root.
  if (folders.home.empty()) return folders;
  folders.classic = folders.home + "/.dosbox";
  folders.staging = {ConfigHome() + "/dosbox",
                     folders.home + "/.var/app/io.github.dosbox-staging/config/dosbox"};
  folders.x = ConfigHome() + "/dosbox-x";
  return folders;
}

std::optional<std::string> DosEmulatorVersionWords(const std::string& program) {
  const std::string file = OnSearchPath(program);
  if (file.empty()) return std::nullopt;
  child_process::Command command;
  command.program = file;
  command.arguments = {"-version"};
  // No window and no sound device for the question; the rest of our environment as it is.
  for (const std::string& entry : environment::All()) {
    // The user's own values are dropped rather than followed by ours, since with two entries of
    // one name getenv commonly finds the first.
    if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=")) {
      command.environment.push_back(entry);
    }
  }
  command.environment.push_back("SDL_VIDEODRIVER=dummy");
  command.environment.push_back("SDL_AUDIODRIVER=dummy");
  // With an input set, the emulator reads a prepared file and not this process's standard input.
  command.input = "";
  command.capture = true;
  command.time_limit = std::chrono::milliseconds(5000);
  try {
    const child_process::Outcome outcome = child_process::Run(command);
    // Both streams are joined, so the words are found whichever one the emulator prints them to.
    return outcome.out + outcome.err;
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

bool DosEmulatorOnSearchPath(const std::string& program) {
  return !OnSearchPath(program).empty();
}

std::optional<std::string> EmulatorMountFolder(const std::string& written) {
  if (written.starts_with("~")) {
    const size_t slash = written.find('/');
    // "~bob/dos" has its slash at 4, giving user "bob" and rest "/dos". "~/dos" and "~" give an
    // empty user, which means HOME.
    const std::string user = written.substr(1, slash == std::string::npos ? slash : slash - 1);
    const std::string rest = slash == std::string::npos ? "" : written.substr(slash);
    std::string home;
    if (user.empty()) {
      home = Home();
    } else if (const passwd* entry = getpwnam(user.c_str()); entry && entry->pw_dir) {
      // Copied at once, as getpwnam's record may be overwritten by the next lookup.
      home = entry->pw_dir;
    }
    if (home.empty()) return std::nullopt;
    return home + rest;
  }
  // A relative folder has no fixed meaning here, so it gives nothing.
  if (!written.starts_with("/")) return std::nullopt;
  return written;
}

}  // namespace platform::host
