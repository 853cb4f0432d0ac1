// Places the host gives this process: its own program file, a fresh directory for
// temporary files, and the host's name for a program file.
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

}  // namespace platform::host
