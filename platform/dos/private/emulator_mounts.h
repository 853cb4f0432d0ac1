// The drives of the user's DOS emulator, read from the mount lines of its own
// configuration ([autoexec] section): the programs then see C: where the emulator shows
// C:. Only platform/dos/*.cpp include this header.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::dos::detail {

// One mount line that maps a drive letter to a host folder.
struct Mount {
  int drive = 0;            // 0 A:, 2 C:, ...
  std::string host_folder;  // as the host names it ("~" put in); not yet checked to exist
  std::string origin;       // "FILE:LINE", for the drive table and the words
};

struct MountReading {
  std::vector<Mount> mounts;          // in the order the emulator applies them
  std::vector<std::string> problems;  // one line each: a mount line not understood
};

// The mount lines of the [autoexec] section of a configuration `text` read from `file`.
// A line the emulator would mount from but that cannot be followed here (a relative
// folder, an overlay, an unknown option) is a problem, never a guess; an unmount (-u)
// takes back an earlier mount of the same text. Every other line is ignored.
MountReading ReadMountLines(std::string_view text, const std::string& file);

// The mounts of the user's emulator: VIQ_DOS_CONF's file when it is set (none when it
// is empty), else those of the first configuration at the host's default places that
// mounts any drive. A file that cannot be read is a problem when VIQ_DOS_CONF names it.
MountReading EmulatorMounts();

}  // namespace platform::dos::detail
