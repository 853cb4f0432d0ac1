#include "install/target_directory.h"

#include <optional>

#include "install/installation_flow.h"
#include "install/installer_state.h"
#include "platform/core/text.h"
#include "platform/dos/dos.h"
#include "platform/program/process.h"

namespace install {

namespace {

namespace dos = platform::dos;

constexpr size_t kLongestPath = 35;  // the slots hold the full path and its backslash
constexpr int64_t kNeededFreeBytes = 225000;

std::string Upper(std::string text) {
  return platform::text::AsciiUpper(std::move(text));
}

std::string WithBackslash(std::string path) {
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

int DriveNumber(const std::string& path) {
  const char letter = path.empty() ? '?' : Upper(path.substr(0, 1))[0];
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : -1;
}

std::string DriveName(const std::string& path) {
  return path.size() >= 2 ? path.substr(0, 2) : path;
}

// Where drive `number` (1 A:, 2 B:, ...) came from here, or nothing for no drive.
std::optional<dos::DriveOrigin> OriginOf(int number) {
  for (const dos::DriveMapping& drive : dos::DriveTable()) {
    if (drive.letter - 'A' + 1 == number) return drive.origin;
  }
  return std::nullopt;
}

std::string HowToMap(const std::string& drive) {
  return "map it to a folder with VIQ_DRIVE_" + drive.substr(0, 1) +
         "=FOLDER or your DOS emulator's mount line (see " + platform::process::ProgramName() +
         " --help)";
}

// The directory that holds the bare path `path` ("C:\" for a directory in the root).
std::string Parent(const std::string& path) {
  const size_t last = path.find_last_of('\\');
  if (last == std::string::npos) return path;
  return last <= 2 ? path.substr(0, 3) : path.substr(0, last);
}

// A name's text in UTF-8, as the terminal shows it (DOS text is code page 437).
std::string Shown(const std::string& dos_text) {
  return platform::text::Utf8FromCodePage437(dos_text);
}

// The notice for a target DOS cannot hold, or nothing: refused as any wrong input is,
// so that the user can type the name again.
std::optional<std::string> NameRefusal(const std::string& target) {
  const dos::NameFault fault = dos::WhyNoDosName(target);
  const std::string component = Shown(fault.component);
  switch (fault.kind) {
    case dos::NameFault::None:
      return std::nullopt;
    case dos::NameFault::Blank:
      return "   Path may not contain blanks, DOS names have none, <PRESS ENTER>";
    case dos::NameFault::Character:
      if (fault.character == ':') return "   Path may not contain : after its drive, <PRESS ENTER>";
      return "   Path may not contain " + Shown(std::string(1, fault.character)) +
             ", DOS names cannot hold it, <PRESS ENTER>";
    case dos::NameFault::Dots:
      return "   " + component + " is no DOS name (one dot at most, after a name), <PRESS ENTER>";
    case dos::NameFault::Device:
      return "   " + component + " is the name of a DOS device, not of a directory, <PRESS ENTER>";
    case dos::NameFault::HostKeeps:
      return "   " + component + " is a name this computer keeps for a device, <PRESS ENTER>";
    case dos::NameFault::Unreachable:
      return "   Path may not contain " + Shown(std::string(1, fault.character)) +
             ", DOS cannot reach a name with it, <PRESS ENTER>";
  }
  return std::nullopt;
}

}  // namespace

std::string ShownName(const std::string& dos_name) {
  return Shown(dos_name);
}

std::string TargetOfAnswer(const std::string& answer) {
  std::string path = answer;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  std::string drive;
  std::string rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    drive = Upper(path.substr(0, 2));
    rest = path.substr(2);
  } else {
    drive = std::string(1, static_cast<char>('A' + dos::CurrentDrive() - 1)) + ":";
  }
  const int number = DriveNumber(drive);
  if (number < 0) return Upper(WithBackslash(answer));  // no drive DOS knows: as typed
  if (rest.empty() || rest[0] != '\\') {
    // Relative to the current directory of its drive, as DOS takes it.
    rest = WithBackslash(dos::CurrentDirectory(number).substr(2)) + rest;
  }
  std::vector<std::string> parts;
  for (size_t at = 1; at <= rest.size();) {
    size_t end = rest.find('\\', at);
    if (end == std::string::npos) end = rest.size();
    const std::string part = rest.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string full = drive + "\\";
  for (const std::string& part : parts) full += part + "\\";
  return Upper(full);
}

std::vector<std::string> TargetRefusal(const std::string& target) {
  if (target.size() > kLongestPath + 1) return {"   Path too long, <PRESS ENTER>"};
  if (target.find("&&") != std::string::npos) return {"   Path may not contain &&, <PRESS ENTER>"};
  if (std::optional<std::string> refusal = NameRefusal(target)) return {*refusal};
  // A drive of its own: a folder no mapped drive held, given a letter here.
  if (OriginOf(DriveNumber(target)) == dos::DriveOrigin::OwnDrive) {
    const std::string drive = DriveName(target);
    return {"   " + drive + " is the distribution's folder here, not your DOS emulator's drive " +
                drive + ".",
            "   Map " + drive + " with VIQ_DRIVE_" + drive.substr(0, 1) + "=FOLDER (see " +
                platform::process::ProgramName() + " --help), <PRESS ENTER>"};
  }
  return {};
}

std::string WhyNoSpace() {
  const std::string drive = DriveName(State.TargetDir);
  const int number = DriveNumber(State.TargetDir);
  if (!OriginOf(number)) {
    return drive + " is no drive here; " + HowToMap(drive);
  }
  const int64_t free_bytes = dos::FreeSpace(number);
  if (free_bytes < 0) return "the free space of drive " + drive + " cannot be found out";
  return "drive " + drive + " has " + std::to_string(free_bytes / 1024) + " KB free (" +
         std::to_string(free_bytes) + " bytes); the installation needs " +
         std::to_string(kNeededFreeBytes) + " bytes";
}

std::string WhyNoDirectory(int error) {
  const std::string bare = BarePath();
  const std::string drive = DriveName(bare);
  // Refused in the words every program gives for the name (two host spellings of it, a
  // drive DOS never writes on).
  if (std::string words = dos::RefusalWords(bare); !words.empty()) return words;
  switch (dos::WhatStandsInTheWay(bare)) {
    case dos::DirectoryObstacle::NoDrive:
      return drive + " is no drive here; " + HowToMap(drive);
    case dos::DirectoryObstacle::ParentMissing:
      return "the parent folder " + Parent(bare) + " is missing; make it first, or name a " +
             "directory whose parent exists";
    case dos::DirectoryObstacle::LinkLeavesDrive:
      return "a link on the way to " + bare + " leads out of drive " + drive +
             ", where DOS cannot follow it; name a directory on the drive itself";
    case dos::DirectoryObstacle::NotAName:
      return bare + " is no name DOS can hold; name another directory";
    case dos::DirectoryObstacle::Exists:
      return "a file " + bare + " stands where the directory would be; name another directory";
    case dos::DirectoryObstacle::None:
      break;
  }
  if (error == 5) {
    return "no permission to make a directory in " + Parent(bare) +
           "; make it writable, or name another directory";
  }
  return bare + " could not be made (DOS error " + std::to_string(error) + ")";
}

}  // namespace install
