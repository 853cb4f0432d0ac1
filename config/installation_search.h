// Which installation VIQCFG opens when it is started with no directory at all (from a
// desktop menu, a double-click, a shell in some folder): only an installation, a
// directory whose VIQ.COM and VIQ.PRG slots name that directory itself
// (product/installation_slots.h); a distribution, which holds the same two files, never.
//
// The places looked at are one list of candidate directories, in a fixed order that is
// the same on every host:
//   1. the current directory;
//   2. each drive the user mapped (VIQ_DRIVE_X, the DOS emulator's mounts), in letter
//      order: its root, then the folders one level below it, then those two levels below
//      it (C:\UTILS\VIQ\), each level in the order of the DOS names, whatever order the
//      host lists them in;
//   3. the folders of the DOS emulator's [autoexec] PATH, in its order.
// The host's own drives are not searched: a DOS emulator does not show them. A further
// source of candidates is one more Add... call in CandidateList.
#pragma once

#include <string>
#include <vector>

namespace config {

// The source of the candidate that is the current directory.
inline constexpr char kCurrentDirectorySource[] = "the current directory";

// A directory looked at, and why it was: kCurrentDirectorySource, "drive C:".
struct Candidate {
  std::string dir;  // DOS name ending in a backslash: "C:\UTILS\VIQ\"
  std::string source;
};

struct InstallationSearch {
  std::vector<Candidate> found;  // the installations, in search order, each once
  // The current directory when it holds the file manager's files but is no installation
  // (a distribution, or an installation moved there); "" otherwise.
  std::string current_distribution;
  std::vector<std::string> searched;  // the drives looked at ("C:"), in order
};

// Looks at every candidate and keeps the installations among them.
InstallationSearch FindInstallation();

}  // namespace config
