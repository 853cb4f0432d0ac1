// viq-loader's `check`: the installation read as the file manager reads it, and what of it
// would make the file manager fail or run the wrong program, one finding a line.
//
// What is looked for:
// - the slots: VIQ.COM's loader path and VIQ.PRG's install directory must name the
//   installation's own directory (a moved installation names the old one; a distribution
//   names none), and each other (a VIQ.COM and a VIQ.PRG of different distributions or
//   installations name different directories, or one of them none);
// - the extension table and VIQ_ARCH.DAT out of step, as product/archiver_pair.h proves it;
// - an unfinished redo record VIQ_ARCH.RDO (the pair may be between two states);
// - programs of VIQ_VIEW.DAT and VIQ_ARCH.DAT named by a full DOS name (C:\ARC\ARJ.EXE)
//   that no mapped drive holds (a bare name is looked for on DOS's PATH, which only the
//   running DOS knows, and is not judged);
// - a directory that no drive of the user's reaches (its letter made up here): DOS cannot
//   start the file manager there at all.
// Nothing is changed; every file is opened for reading only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace file_manager {

struct Finding {
  std::string kind;     // "not installed", "moved", "mixed", "out of step", "unfinished
                        // change", "program not found", "no drive", "unreadable"
  std::string words;    // one line for people (code page 437 text already in UTF-8)
  std::string command;  // the command that mends it, when there is one
};

struct InstallationCheck {
  std::string directory;    // the DOS name read (ends in '\')
  std::string host_folder;  // the host folder given
  std::vector<Finding> findings;
};

// Checks the installation in `program_dir` (a DOS name ending in '\'), the host folder
// `host_folder`. `own_letter`: program_dir's drive letter was given here, no drive of the
// user's reaches the folder. `repoint_command` is the command that runs the installer in
// the folder, for the moved installation's line.
InstallationCheck CheckInstallation(const std::string& program_dir, const std::string& host_folder,
                                    bool own_letter, const std::string& repoint_command);

// One line a finding, or one "all well" line.
std::string CheckText(const InstallationCheck& check);
nlohmann::ordered_json CheckJson(const InstallationCheck& check);

}  // namespace file_manager
