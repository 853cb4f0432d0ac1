// Where the user's DOS emulators keep their own configuration on this host, which of
// their files the installed emulator reads at its start, and how a folder named in an
// emulator's mount line becomes a host path. The programs read the emulator's mount lines
// so that drive C: is the folder the emulator shows as C:.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::host {

// The places looked at, in words for people ("~/.dosbox/dosbox-VERSION.conf"); for
// --help and the README.
std::vector<std::string> DosEmulatorConfigurationPlaces();

// The folders where each emulator family keeps its user file on this host (empty where
// the host has none), and the user's home folder.
struct DosEmulatorFolders {
  std::string classic;               // dosbox 0.74: dosbox-VERSION.conf
  std::vector<std::string> staging;  // dosbox-staging.conf, in the order looked at
  std::string x;                     // dosbox-x: dosbox-x-VERSION.conf
  std::string home;
};
DosEmulatorFolders DosEmulatorUserFolders();

// What the emulator `program` ("dosbox", "dosbox-x") says of itself when asked for its
// version, when it is a program on the search path; nothing when it is not (or the host
// cannot ask).
std::optional<std::string> DosEmulatorVersionWords(const std::string& program);
// Whether the emulator `program` is a program on the search path (it is not started).
bool DosEmulatorOnSearchPath(const std::string& program);

// The configuration the user's emulator reads at its start: its files, read one after
// the other as one [autoexec] (an emulator that layers a local file over its user file
// reads both), and the rule that chose them, in words. `certain` is false where which
// emulator the user runs cannot be known here and a choice was made.
struct DosEmulatorConfiguration {
  std::vector<std::string> files;
  std::string rule;
  bool certain = true;
};
// Nothing when no emulator configuration exists at all.
std::optional<DosEmulatorConfiguration> ChosenDosEmulatorConfiguration();

// The host path of a folder as a mount line writes it: a leading "~" stands for the
// user's home folder and "~name" for the home folder of the user `name`, as the emulators
// read it. Nothing for a relative folder: the emulator takes it from the folder it was
// started in, which no other program knows.
std::optional<std::string> EmulatorMountFolder(const std::string& written);

}  // namespace platform::host
