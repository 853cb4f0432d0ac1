// Places the host gives this process: its own program file, a fresh directory for
// temporary files, the host's name for a program file, and the command line.
#pragma once

#include <filesystem>
#include <string>

namespace platform::host {

// The absolute path of the running program's own file. Throws std::runtime_error when
// the host cannot tell.
std::filesystem::path OwnExecutable();

// A new, empty directory of this process's own under the host's folder for temporary
// files ($TMPDIR, else /tmp, on POSIX), named after `stem` and made unique; the path has
// no link in it. The caller removes it. Throws std::runtime_error when none can be made.
std::filesystem::path MakeTempDirectory(const std::string& stem);

// The file name of the program `name` on this host: `name` with the host's suffix for
// programs appended ("" on POSIX, ".exe" on Windows).
std::string ProgramFileName(const std::string& name);

// The command a user types at this host's shell to run `program` in `folder` ("cd
// '/dos/c/VIQ' && '/usr/bin/viq-install'" on POSIX; cd /d "..." && "..." on Windows),
// each quoted as that shell needs it.
std::string CommandInFolder(const std::filesystem::path& folder,
                            const std::filesystem::path& program);

// Whether the argument `argument` (UTF-8) is a switch as the host's programs write them
// and no folder: on Windows "/word" (a slash and no second one) that names no existing
// folder, which a Windows user types for an option ("/h", "/help"); on POSIX never, where
// "/h" is a path from the root.
bool IsHostSwitch(const std::string& argument);

// This run's command line in UTF-8, in place of `main`'s own `argv` (argc entries and a
// null after them): on POSIX `argv` itself; on Windows the command line as the host gave
// it in UTF-16, since `main`'s argv is in the ANSI code page and loses every character
// outside it. The strings live as long as the process.
char** ProgramArguments(int argc, char** argv);

}  // namespace platform::host
