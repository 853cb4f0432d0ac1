// Whose installation a directory is: the two slots that install writes name the
// directory it installed into (the install-directory slot of VIQ.PRG holds it, the loader
// path slot of VIQ.COM holds it followed by VIQ.PRG). A distribution's slots name no
// directory, or another one; so do a moved installation's.
#pragma once

#include <string>

namespace product {

// What the two slots of the file manager's files in `dir` ("C:\VIQ\", ending in a
// backslash) hold, as far as they can be read: the texts up to their padding.
struct InstallationSlots {
  bool readable = false;          // both files there, VIQ.PRG with its "~~" pair
  std::string install_directory;  // "C:\VIQ\"; "" where install never wrote it
  std::string loader_path;        // "C:\VIQ\VIQ.PRG"; "" likewise
};

// Reads the slots without stopping: a file that is missing or cannot be read, or a
// VIQ.PRG without its pair, gives `readable` false.
InstallationSlots ReadInstallationSlots(const std::string& dir);

// Whether `dir` holds the file manager's two program files (whatever their slots hold).
bool HoldsProgramFiles(const std::string& dir);

// Whether `dir` is an installation: both slots name `dir` itself (in any spelling DOS
// takes for it).
bool IsInstallation(const std::string& dir);

}  // namespace product
