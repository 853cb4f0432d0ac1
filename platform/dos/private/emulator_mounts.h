// The drives of the user's DOS emulator, read from the mount lines of its own
// configuration ([autoexec] section): the programs then see C: where the emulator shows
// C:. Only platform/dos/*.cpp include this header.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos::detail {

// What a mount line makes of its letter in the emulator.
enum class MountKind {
  Folder,  // a host folder, read and written
  CdRom,   // a host folder shown as a CD-ROM drive: DOS cannot write on it
  Floppy,  // a host folder shown as a floppy drive, which DOS writes on as on a folder
  Image    // a disk or CD image (imgmount, -t iso): no host folder to write into
};

// "a CD-ROM drive", "a floppy drive", "a disk image", "a folder".
std::string MountKindWords(MountKind kind);

// One mount line that gave a drive letter.
struct Mount {
  int drive = 0;            // 0 A:, 2 C:, ...
  std::string host_folder;  // as the host names it ("~" put in); empty for an image
  std::string origin;       // "FILE:LINE", for the drive table and the words
  MountKind kind = MountKind::Folder;
};

struct MountReading {
  std::vector<Mount> mounts;          // in the order the emulator applies them
  std::vector<std::string> problems;  // one line each: a mount line not followed
  // Per letter, the last line that meant to mount it and could not be followed, for the
  // words when that letter stays unmapped.
  std::array<std::string, 26> not_followed;
  // The folders of the PATH the [autoexec] lines set (PATH, SET PATH=), as DOS names, in
  // order; the emulator's own Z:\ left out.
  std::vector<std::string> path_folders;
  bool configured = false;  // an emulator configuration was found (and is the one read)
  std::string rule;         // which file was read and why, in words
};

// The mount lines of the [autoexec] section of a configuration `text` read from `file`,
// as the emulator runs them: words apart by blanks only (a tab is none: such a line
// mounts nothing), words after the folder ignored, a mount of a letter already mounted
// fails and the first stays, `mount -u` takes a letter back, a folder that does not exist
// mounts nothing. A line that cannot be followed here (a relative folder, an overlay, an
// unknown option) is a problem, never a guess. Every other line is ignored. Reads on from
// what `reading` already holds (an emulator that reads two files runs both).
void ReadMountLines(std::string_view text, const std::string& file, MountReading& reading);
MountReading ReadMountLines(std::string_view text, const std::string& file);

// The mounts of the user's emulator: VIQ_DOS_CONF's file when it is set (none when it
// is empty), else those of the configuration the installed emulator reads
// (host::ChosenDosEmulatorConfiguration).
MountReading EmulatorMounts();

}  // namespace platform::dos::detail
