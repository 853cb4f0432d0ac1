// Where the user's DOS emulators keep their own configuration on this host, and how a
// folder named in an emulator's mount line becomes a host path. The programs read the
// emulator's mount lines so that drive C: is the folder the emulator shows as C:.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::host {

// The places looked at, in the order they are read, in words for people
// ("~/.dosbox/dosbox-*.conf"); for --help and the README.
std::vector<std::string> DosEmulatorConfigurationPlaces();

// The emulators' configuration files that exist at those places, in that order (within
// one place the newest version's file first).
std::vector<std::string> DosEmulatorConfigurations();

// The host path of a folder as a mount line writes it: a leading "~" stands for the
// user's home folder, as the emulators read it. Nothing for a relative folder: the
// emulator takes it from the folder it was started in, which no other program knows.
std::optional<std::string> EmulatorMountFolder(const std::string& written);

}  // namespace platform::host
